#pragma once
// Picture import: reads a picture file whatever its extension, choosing the
// reader by the file's content. Known are BMP (also as .dib and .rle, with
// run-length coding), JPEG (also .jif and .jpeg), PNG, PBM, PGM, PPM, TGA,
// TIFF and PCX. Pictures come from the user's folders and are treated as
// untrusted: sizes are capped and every failure is an Exception.
#include "platform/AnsiString.h"
#include <QByteArray>
#include <QImage>
#include <cstdint>

class TBitmap;

// Largest picture side and pixel count any reader accepts.
constexpr int MaxPictureSide = 32767;
constexpr int64_t MaxPicturePixels = int64_t(64) * 1024 * 1024;

class TPixelGraphic {
public:
    // Reads the file; throws Exception when it cannot be read, its format
    // is not one of the known ones, or its data is damaged. On failure the
    // previous picture is kept.
    void LoadFromFile(const AnsiString& fileName);
    // The same for a picture held in memory.
    void LoadFromBytes(const QByteArray& bytes);

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    bool Empty() const { return FImage.isNull(); }
    // The picture as opaque 32-bit RGB; transparent parts are laid on white.
    const QImage& Image() const { return FImage; }
    // Format that read the picture: "bmp", "jpeg", "png", "pbm", "pgm",
    // "ppm", "tga", "tiff" or "pcx".
    const QByteArray& Format() const { return FFormat; }

    // Replaces the bitmap's picture with this one (32 bits per pixel).
    void SaveToBitmap(TBitmap* bitmap) const;

private:
    void Decode(class QIODevice& device, qint64 size);

    QImage FImage;
    QByteArray FFormat;
};
