#pragma once
// Reader of Targa (TGA) pictures as programs write them: version 1 files
// without a footer and version 2 files with one; true colour (15, 16, 24
// and 32 bits), greyscale and colour-mapped; uncompressed or run-length
// coded; rows from the bottom or from the top; pixels converted as
// stb_image converts them (15 and 16-bit colours scaled to 8 bits, no alpha
// below 32 bits). Targa files carry no signature, so CanRead checks that
// the header names a kind of picture Targa defines. The input is treated as
// hostile: the size is checked against the picture bound before anything
// is allocated, and a file too short to hold the pixels it declares is
// refused. Rows are decoded one at a time, runs crossing from row to row.
#include "platform/pictures/PictureRows.h"
#include <QImage>
#include <cstddef>
#include <cstdint>

class TTargaReader {
public:
    // True when the bytes begin with a header of a kind this reader decodes.
    static bool CanRead(const uint8_t* data, size_t size);
    // The picture's width and height from its header.
    static QSize Size(const uint8_t* data, size_t size);
    // Decodes a whole file into an RGB32 picture, or ARGB32 when the file
    // keeps an alpha channel, delivered as the request asks; throws
    // Exception for anything it cannot decode or that is beyond the bound.
    static QImage Read(const uint8_t* data, size_t size, const TPictureRequest& request = TPictureRequest());
};
