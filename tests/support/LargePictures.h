#pragma once
// Large pictures that compress to little, made in the test that needs them
// (never kept as fixtures): their pixels are four quadrants of one colour
// each, written a row at a time so that making them costs no memory.
#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <tiffio.h>

// The colour of pixel (x, y) of a width x height quadrant picture: red top
// left, green top right, blue bottom left, a grey bottom right.
QRgb QuadrantColour(int x, int y, int width, int height);

// An uncompressed 1-bit BMP of side x side pixels (side / 8 bytes a row),
// its rows alternating between black and white bands.
void WriteMonoBmp(const QString& path, int side);

// Opens an RGB TIFF of width x height for writing, with its samples a
// pixel, bits a sample, planar configuration and compression set; the
// caller sets the rest and closes it. Throws when the file cannot be made.
TIFF* OpenRgbTiffForWriting(const QString& path, int width, int height, int samplesPerPixel, int bitsPerSample,
                            uint16_t planarConfig, uint16_t compression);

enum class TTiffSamples { Float32, Uint16 };
// A TIFF of the quadrant picture in 32-bit floating-point (0 to 1) or
// 16-bit RGB samples, in one compressed strip.
void WriteQuadrantTiff(const QString& path, int width, int height, TTiffSamples samples);
// An uncompressed TIFF of the quadrant picture in 16-bit RGBA samples
// (opaque), in strips of 16 rows: 8 bytes a pixel on disk.
void WriteUncompressedQuadrantTiff(const QString& path, int width, int height);
// A TIFF of the quadrant picture in 16-bit RGB samples with its planes
// apart, each plane in one strip, uncompressed (6 bytes a pixel on disk,
// as scanners write) or deflated.
void WritePlanarQuadrantTiff(const QString& path, int width, int height, bool deflated);
// A PNG of the quadrant picture in 16-bit RGB samples.
void WriteQuadrantPng16(const QString& path, int width, int height);
// A run-length coded 24-bit Targa file of the quadrant picture, its rows
// from the bottom.
QByteArray QuadrantTarga(int width, int height);
// A GIF whose logical screen is width x height, its one frame a single
// pixel.
QByteArray WideScreenGif(int width, int height);

// A large quadrant picture in a file, as the memory tests read it.
struct TLargeQuadrants {
    const char* What;  // its kind, in words
    QString Path;
    int Width;
    int Height;
};
enum class TLargeKind { RleTarga, FloatTiff, DeepTiff, DeepPng, PlanarScan, PlanarDeflatedScan };
// Writes the quadrant picture of the kind into the folder: a run-length
// coded Targa "large.tga" or a 16-bit PNG "deep.png" of 8192 x 8192, a
// floating-point TIFF "float.tif" or a 16-bit one "deep.tif" of 8000 x 8000,
// a 16-bit TIFF of 8000 x 8000 with its planes apart, each in one strip,
// uncompressed "scan.tif" (384 MB) or deflated "deflated-scan.tif".
TLargeQuadrants WriteLargeQuadrants(const QString& folder, TLargeKind kind);
// The same, written once in a test program's run into a folder that lasts
// as long as the program, for the pictures too large to write for every
// test that reads them.
const TLargeQuadrants& SharedLargeQuadrants(TLargeKind kind);

// Whether the image is width x height and shows the quadrant picture's
// colours 10 pixels in from each corner.
bool ShowsQuadrantCorners(const QImage& image, int width, int height);
// Whether every pixel of the image is the quadrant picture's pixel under
// its centre, the image being the width x height quadrant picture at its
// own size or reduced.
bool ShowsEveryQuadrantPixel(const QImage& image, int width, int height);
