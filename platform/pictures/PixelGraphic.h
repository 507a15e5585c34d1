#pragma once
// Picture import: reads a picture file whatever its extension, choosing the
// reader by the file's content. Known are BMP (also as .dib and .rle, with
// run-length coding), JPEG (also .jif and .jpeg; greyscale, colour and
// CMYK), PNG, GIF (its first frame), PBM, PGM, PPM, TGA, TIFF and PCX.
// Pictures come from the user's folders and are treated as untrusted:
// every reader checks the size against the picture bound (PictureBounds.h)
// from the header, before it allocates the pixels; pixels wider than 8 bits
// a channel are narrowed as they are read, so a picture takes its 32-bit
// image and a little; the decoders' memory is bounded, damaged data gives
// the same result every time, and every failure is an Exception. Only
// regular files are read; the open never waits on a FIFO or device. TIFF
// files are read in pieces, the strips and tiles being decoded; other files
// are read whole, up to MaxPictureFileSize.
//
// Import, thumbnails, the clipboard's pictures read pictures through this
// one class, so a picture that imports has a thumbnail and one that does
// not import has none. It keeps no state beyond its own picture: pictures
// may be read on any thread, each with its own TPixelGraphic.
#include "platform/text/AnsiString.h"
#include "platform/pictures/DecodeBudget.h"
#include "platform/pictures/PictureBounds.h"
#include "platform/pictures/PictureRows.h"
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

class TBitmap;

class TPixelGraphic {
public:
    // Reads the file; throws Exception when it cannot be read, its format
    // is not one of the known ones, or its data is damaged. On failure the
    // previous picture is kept.
    // A JPEG picture is decoded at 1 / jpegScale of its size (1, 2, 4 or 8,
    // rounded up), which is much faster for a thumbnail; other pictures
    // always come at full size.
    void LoadFromFile(const AnsiString& fileName, int jpegScale = 1);
    // The same, delivered as the request asks: a caller that only wants
    // the picture smaller gets it smaller from the readers that decode by
    // rows (BMP, PCX, PBM, PGM, PPM, PNG, TGA, TIFF) and JPEG, which
    // never hold it whole.
    void LoadFromFile(const AnsiString& fileName, const TPictureRequest& request);
    // The same for a picture held in memory.
    void LoadFromBytes(const QByteArray& bytes, int jpegScale = 1);
    void LoadFromBytes(const QByteArray& bytes, const TPictureRequest& request);

    // Reads take their memory from the budget, shared with reads on other
    // threads, and keep it while this object keeps the picture: the file's
    // bytes (at least reserve bytes) before they are read (of a TIFF file,
    // which is read in pieces as it is decoded, a few MiB), then, once the
    // picture's size is known and before the pixels are allocated, the
    // picture and what the reader holds while decoding. A read never waits
    // for the budget: when its memory cannot be had now it gives back what
    // it took and throws TDecodeBudget::TBusy with the bytes it needs, to
    // be tried again with them as reserve. The budget must outlive this
    // object.
    void SetBudget(TDecodeBudget* budget, int64_t reserve = 0)
    {
        FBudget = budget;
        FReserve = reserve;
    }

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    bool Empty() const { return FImage.isNull(); }
    // The picture as opaque 32-bit RGB; transparent parts are laid on white.
    const QImage& Image() const { return FImage; }
    // Format that read the picture: "bmp", "jpeg", "png", "gif", "pbm",
    // "pgm", "ppm", "tga", "tiff" or "pcx".
    const QByteArray& Format() const { return FFormat; }

    // Replaces the bitmap's picture with this one (32 bits per pixel).
    void SaveToBitmap(TBitmap* bitmap) const;

private:
    void Decode(std::vector<uint8_t> bytes, const TPictureRequest& request, TDecodeBudget::TShare share);
    // Runs reader with a request whose announcement takes the read's memory
    // from the budget (heldBytes of the file and what the reader announces),
    // and keeps the picture it gives.
    void Deliver(int64_t heldBytes, const TPictureRequest& request, TDecodeBudget::TShare share,
                 const std::function<QImage(const TPictureRequest&, QByteArray&)>& reader);
    // The picture in the bytes, by whichever reader knows their format.
    static QImage DecodeBytes(std::vector<uint8_t>& bytes, const TPictureRequest& read, QByteArray& format);

    QImage FImage;
    QByteArray FFormat;
    TDecodeBudget* FBudget = nullptr;
    int64_t FReserve = 0;
    TDecodeBudget::TShare FShare;
};
