#pragma once
// Large pictures that compress to little, made in the test that needs them
// (never kept as fixtures): their pixels are four quadrants of one colour
// each, written a row at a time so that making them costs no memory.
#include <QByteArray>
#include <QRgb>
#include <QString>

// The colour of pixel (x, y) of a width x height quadrant picture: red top
// left, green top right, blue bottom left, a grey bottom right.
QRgb QuadrantColour(int x, int y, int width, int height);

// An uncompressed 1-bit BMP of side x side pixels (side / 8 bytes a row),
// its rows alternating between black and white bands.
void WriteMonoBmp(const QString& path, int side);

enum class TTiffSamples { Float32, Uint16 };
// A TIFF of the quadrant picture in 32-bit floating-point (0 to 1) or
// 16-bit RGB samples, in one compressed strip.
void WriteQuadrantTiff(const QString& path, int width, int height, TTiffSamples samples);
// An uncompressed TIFF of the quadrant picture in 16-bit RGBA samples
// (opaque), in strips of 16 rows: 8 bytes a pixel on disk.
void WriteUncompressedQuadrantTiff(const QString& path, int width, int height);
// A PNG of the quadrant picture in 16-bit RGB samples.
void WriteQuadrantPng16(const QString& path, int width, int height);
// A run-length coded 24-bit Targa file of the quadrant picture, its rows
// from the bottom.
QByteArray QuadrantTarga(int width, int height);
// A GIF whose logical screen is width x height, its one frame a single
// pixel.
QByteArray WideScreenGif(int width, int height);
