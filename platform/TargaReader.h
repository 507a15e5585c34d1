#pragma once
// Reader of Targa (TGA) pictures as programs write them: version 1 files
// without a footer and version 2 files with one; true colour (15, 16, 24
// and 32 bits), greyscale and colour-mapped; uncompressed or run-length
// coded; rows from the bottom or from the top. The decoding is stb_image's.
// Targa files carry no signature, so CanRead checks that the header names
// a kind of picture Targa defines. The input is treated as hostile: the
// size is checked before anything is allocated, and a file too short to
// hold the pixels it declares is refused.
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
    // keeps an alpha channel; throws Exception for anything it cannot
    // decode or that is larger than maxPixels.
    static QImage Read(const uint8_t* data, size_t size, int64_t maxPixels);
};
