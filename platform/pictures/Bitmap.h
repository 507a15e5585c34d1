#pragma once
// The class library's bitmap over a 32-bit QImage (RGB32). Its pixel format
// is a tag that decides how the bitmap is written as a BMP file (24 or 32
// bits per pixel); in memory every bitmap has 32-bit pixels.
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Colors.h"
#include "platform/pictures/PictureRows.h"
#include <QImage>
#include <memory>

class TStream;

enum TPixelFormat : uint8_t { pfDevice, pf24bit, pf32bit };

class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Size changes keep the pixels that stay inside and make new ones white.
    // A negative size counts as 0; a size beyond the picture bound
    // (PictureBounds.h), or one that cannot be allocated, throws "Out of
    // system resources". A bitmap with a side of 0 keeps its other side.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat format) { FPixelFormat = format; }

    // A transparent bitmap is drawn without the pixels of its transparent
    // colour: the colour of its bottom-left pixel.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; }
    TColor TransparentColor() const;

    // A deep copy of the other bitmap's pixels, size, format and
    // transparency.
    void Assign(const TBitmap& other);

    // The canvas drawing on the bitmap; it stays valid through size changes.
    TCanvas* Canvas();

    // The pixels, RGB32 (a null image while the bitmap is empty). SetImage
    // takes the picture converted to RGB32 and keeps the pixel format tag;
    // an RGB32 picture handed over with std::move is kept without a copy.
    // The JPEG and PNG codecs exchange pixels through these two.
    const QImage& Image() const { return FImage; }
    void SetImage(QImage image);

    // A BMP file (file header, info header, rows bottom-up) at the stream's
    // position. Reading accepts 1, 4, 8, 16, 24 and 32 bits per pixel,
    // uncompressed or with bit fields, bottom-up or top-down, and run-length
    // coded 4 and 8-bit files (which take the rest of the stream), and refuses
    // damaged, truncated or oversized files (beyond the picture bound) with an
    // Exception before it allocates anything for the pixels; the bitmap is
    // unchanged then. Pixels whose alpha a later header's alpha mask gives
    // are laid on white, unless every pixel's alpha is 0 (then the fourth
    // byte is taken as unused). Reading sets the pixel format to pf32bit for
    // 32-bit files, else pf24bit.
    // Writing gives 24 bits per pixel for pf24bit and 32 otherwise (the
    // fourth byte 0), with a 54-byte header.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    // The BMP file at the stream's position read as LoadFromStream reads
    // it, delivered as the request asks (RGB32; null when a side is 0).
    static QImage ReadPicture(TStream& stream, const TPictureRequest& request);
    void LoadFromFile(const AnsiString& fileName);
    void SaveToFile(const AnsiString& fileName) const;

    // The streamed "Data" form: an unsigned 32-bit byte count, then the BMP
    // file. ReadData refuses a count beyond the stream's end.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

private:
    QImage FImage;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    bool FTransparent = false;
    std::unique_ptr<TCanvas> FCanvas;
};
