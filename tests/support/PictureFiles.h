#pragma once
// Small picture files of the kinds people have, written byte by byte here
// (Qt writes none of them): Targa in its versions and codings, GIF still
// and animated, run-length coded BMP, CMYK and progressive JPEG. Each
// shows a pattern of palette indices, given row by row from the top.
#include <QByteArray>
#include <QRgb>
#include <cstdint>
#include <vector>

struct TIndexPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Indices;  // row by row from the top
    std::vector<QRgb> Palette;     // at most 16 colours
    uint8_t At(int x, int y) const { return Indices[size_t(y * Width + x)]; }
    QRgb Colour(int x, int y) const { return Palette[At(x, y)]; }
};

enum class TTargaKind { TrueColour24, TrueColour32, Grey, Mapped };

// A Targa file: version 1 (no footer) or 2 (footer), run-length coded or
// not, rows from the bottom (the usual order) or from the top. Grey files
// store each palette colour's green as the grey level. 32-bit files give
// every pixel alpha 255 and say so in the header.
// Columns are stored from the left unless rightToLeft asks for the rarer
// order.
QByteArray TargaFile(const TIndexPicture& picture, TTargaKind kind, bool rle, bool footer, bool topDown = false,
                     bool rightToLeft = false);

// A GIF file with the frames given (one: a still picture; more: an
// animation that loops), each the size of the picture, over its palette.
QByteArray GifFile(const std::vector<TIndexPicture>& frames);

// A run-length coded BMP, 8 or 4 bits per pixel, using both runs and
// literal pixels.
QByteArray RleBmpFile(const TIndexPicture& picture, int bitsPerPixel);

// A JPEG of the picture, each pattern cell scale x scale pixels; CMYK
// (inverted, as print programs store it) or progressive colour.
QByteArray CmykJpegFile(const TIndexPicture& picture, int scale);
QByteArray ProgressiveJpegFile(const TIndexPicture& picture, int scale, bool everyCoefficientAScan = false);

// The 4 x 3 test pattern: red top left, green top right, blue bottom
// left, the rest white.
TIndexPicture PatternPicture();

// A width x height picture over 16 spread colours, as GIF encoders meet
// pictures: pseudo-random indices from seed in the first noiseRows rows,
// diagonal runs below.
TIndexPicture NoiseIndexPicture(int width, int height, uint32_t seed, int noiseRows);

// The JPEG's frame header patched to declare width x height.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height);

// The JPEG with an Exif block giving the orientation (1 to 8) inserted
// after its start marker, in either byte order, as cameras write it.
QByteArray WithExifOrientation(QByteArray jpeg, int orientation, bool bigEndian = false);

// A still GIF coded as GIF encoders code it: the LZW string table grows
// with every code, the code size grows with it up to 12 bits and a full
// table is cleared.
QByteArray LzwGifFile(const TIndexPicture& picture);
