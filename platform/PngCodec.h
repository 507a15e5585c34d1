#pragma once
// PNG pictures over libpng. Decoding gives RGB32 (palette, grey and 16-bit
// pictures expanded, alpha dropped); encoding writes 8-bit RGB. Every libpng
// error becomes an Exception; pictures larger than MaxDimension pixels on a
// side are refused before any pixel memory is taken.
#include <QImage>
#include <cstdint>
#include <vector>

class TStopToken;

class TPngCodec {
public:
    static constexpr int MaxDimension = 16384;

    // The picture (any format; converted to RGB32) as a complete PNG file.
    // A null or empty picture gives no bytes. Encoding looks at the stop
    // token after every row and gives up with TWorkStopped when asked to.
    static std::vector<uint8_t> Encode(const QImage& image, const TStopToken* stop = nullptr);
    static QImage Decode(const uint8_t* data, size_t size);
    static QImage Decode(const std::vector<uint8_t>& data) { return Decode(data.data(), data.size()); }
};
