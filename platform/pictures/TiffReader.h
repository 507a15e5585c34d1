#pragma once
// Reader of TIFF pictures over libtiff: the first page, in 32-bit pixels
// however wide the file's samples are, turned upright as its orientation
// says. Grey, palette, RGB and CMYK pictures of 1 to 16-bit integers or
// 16, 32 and 64-bit floating-point samples (taken as 0 to 1), with or
// without alpha, in strips or tiles, their samples together or in planes
// apart, are narrowed row by row as they are decoded; other kinds libtiff
// knows (YCbCr, LogLuv) go through libtiff's RGBA reading, a strip or a
// row of tiles at a time. Uncompressed strips are read a band of rows at a
// time (up to 1 MiB a plane) from where they lie, only the rows the
// delivered picture takes; compressed strips are decoded a row at a time
// however many rows they hold, tiles one at a time: beside the delivered
// picture a read holds a band or a row per plane, or one tile with its
// planes, so a read within the picture bound takes its 32-bit picture and a
// little; the size is checked against the bound from the header, before
// anything is allocated. Every libtiff error becomes an Exception.
#include "platform/pictures/PictureRows.h"
#include <QImage>
#include <cstddef>
#include <cstdint>

class TTiffReader {
public:
    // True when the bytes begin with a TIFF (or BigTIFF) signature.
    static bool CanRead(const uint8_t* data, size_t size);
    // The first page as RGB32, or ARGB32 (ARGB32_Premultiplied for
    // associated alpha) when it has alpha, delivered as the request asks.
    static QImage Read(const uint8_t* data, size_t size, const TPictureRequest& request = TPictureRequest());
    // The same from an open regular file of size bytes (its size when it
    // was opened), read in pieces at the strips and tiles being decoded,
    // never whole nor mapped: beside the delivered picture a read holds
    // what a read from memory holds and, for each plane, the stored bytes
    // of the compressed strip or the tile being decoded (libtiff holds them
    // whole). A file that shrinks meanwhile gives an Exception.
    static QImage ReadFile(int fd, int64_t size, const TPictureRequest& request = TPictureRequest());

    // The most a read holds beside its picture: a row per plane or one
    // tile with its planes in the file's own samples, or on the RGBA road a
    // strip or a row of tiles and its colours. Files that need more are
    // refused.
    static constexpr int64_t MaxWorkBytes = int64_t(64) << 20;
};
