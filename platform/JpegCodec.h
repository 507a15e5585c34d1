#pragma once
// JPEG pictures over libjpeg-turbo: baseline colour JFIF encoding and
// decoding at full size or scaled down by the decoder (1/2, 1/4, 1/8).
// Every libjpeg error becomes an Exception. Recoverable damage that libjpeg
// only warns about (a missing end marker, a file cut inside the scan)
// decodes as libjpeg completes it, the missing part mid grey. Pictures
// larger than MaxDimension pixels on a side are refused before any pixel
// memory is taken.
#include <QImage>
#include <cstdint>
#include <vector>

class TJpegCodec {
public:
    static constexpr int MaxDimension = 16384;
    static constexpr int DefaultQuality = 90;

    // The picture (any format; converted to RGB32) as a JPEG file. A null or
    // empty picture gives no bytes.
    static std::vector<uint8_t> Encode(const QImage& image, int quality = DefaultQuality);
    // A JPEG file as an RGB32 picture, its size divided by scaleDenom (1, 2,
    // 4 or 8; the decoder rounds up).
    static QImage Decode(const uint8_t* data, size_t size, int scaleDenom = 1);
    static QImage Decode(const std::vector<uint8_t>& data, int scaleDenom = 1)
    {
        return Decode(data.data(), data.size(), scaleDenom);
    }
};
