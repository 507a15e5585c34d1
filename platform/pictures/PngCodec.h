#pragma once
// PNG pictures over libpng. Decoding gives RGB32 (palette, grey and 16-bit
// pictures expanded, 16-bit channels narrowed by libpng as the rows are
// read, alpha dropped or kept in ARGB32); encoding writes 8-bit RGB. Every
// libpng error becomes an Exception; pictures beyond the picture bound are
// refused from the header, before any pixel memory is taken. Rows are read
// one at a time, so a reduced read holds only the reduced picture
// (interlaced files excepted: their passes need the whole picture).
#include "platform/pictures/PictureRows.h"
#include <QImage>
#include <cstdint>
#include <vector>
#include <stop_token>

class TPngCodec {
public:
    // The picture (any format; converted to RGB32) as a complete PNG file.
    // A null or empty picture gives no bytes. Encoding looks at the stop
    // token after every row and gives up with TWorkStopped when asked to.
    static std::vector<uint8_t> Encode(const QImage& image, const std::stop_token* stop = nullptr);
    // keepAlpha gives pictures with transparency as ARGB32 (not
    // premultiplied); the others, and all without it, are RGB32.
    static QImage Decode(const uint8_t* data, size_t size, const TPictureRequest& request = TPictureRequest(),
                         bool keepAlpha = false);
    static QImage Decode(const std::vector<uint8_t>& data) { return Decode(data.data(), data.size()); }
};
