#pragma once
// Reader of the portable bitmap, greymap and pixmap pictures (PBM, PGM,
// PPM), plain (ASCII) and raw, with any maximum value up to 65535 (values
// scaled to 8 bits, 16-bit ones narrowed as the rows are read). The input is
// treated as hostile: the size is checked against the picture bound, and a
// file too short for the pixels its header declares is refused, before
// anything is allocated for the pixels. Rows are decoded one at a time.
#include "platform/pictures/PictureRows.h"
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

class TPnmReader {
public:
    // True when the bytes begin with a signature this reader decodes.
    static bool CanRead(const uint8_t* data, size_t size);
    // "pbm", "pgm" or "ppm", after the signature.
    static QByteArray Format(const uint8_t* data, size_t size);
    // The picture as RGB32, delivered as the request asks; throws Exception
    // for anything malformed, truncated or too large.
    static QImage Read(const uint8_t* data, size_t size, const TPictureRequest& request = TPictureRequest());
};
