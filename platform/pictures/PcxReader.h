#pragma once
// Reader of Paintbrush (PCX) pictures: the run-length encoded kinds with
// 1 bit in one plane (black and white), 1 bit in four planes or 4 bits in
// one plane (16 colours from the header's palette), 8 bits in one plane
// (256 colours from the palette at the file's end) and 8 bits in three
// planes (24-bit colour). The input is treated as hostile: every size is
// checked against the bytes present and the picture bound before anything
// is allocated. Scan lines are unpacked one at a time.
#include "platform/pictures/PictureRows.h"
#include <QImage>
#include <cstddef>
#include <cstdint>

class TPcxReader {
public:
    // True when the bytes begin with a header of a kind this reader decodes.
    static bool CanRead(const uint8_t* data, size_t size);
    // Decodes a whole PCX file into a 32-bit RGB image; throws Exception
    // for anything malformed, truncated or too large. The picture is
    // delivered as the request asks.
    static QImage Read(const uint8_t* data, size_t size, const TPictureRequest& request = TPictureRequest());
};
