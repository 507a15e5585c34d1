#pragma once
// Where a picture reader puts the rows it decodes, and what its caller asks
// of the read. A read delivers the picture at its own size, or, when the
// caller only wants it smaller (a thumbnail), at that size: the reader then
// keeps only the rows and columns the smaller picture takes, sampling each
// of its pixels from the source pixel under the pixel's centre as the rows
// go by, so the whole picture is never held.
//
// Building a TPictureRows is where a reader commits to the picture's size:
// the size is checked against the picture bound (PictureBounds.h) and the
// memory the read will take is announced before anything is allocated.
#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

struct TPictureRequest {
    // Given the picture's size, the smaller size the caller wants it in;
    // unset, or a size larger than the picture in either direction, reads
    // the picture at its own size. Readers that cannot decode by rows
    // deliver the picture at its own size all the same.
    std::function<QSize(QSize)> ReducedSize;
    // JPEG pictures are decoded at 1 / JpegScale of their size (1, 2, 4 or
    // 8, rounded up); at 1 the decoder scales down as far as ReducedSize
    // allows.
    int JpegScale = 1;
    // Told the bytes a read is about to take, once the header is known and
    // before they are allocated; it may wait until they can be had, or throw
    // to refuse the read.
    std::function<void(int64_t)> Reserve;

    // The size a picture of the given size is delivered in.
    QSize TargetSize(QSize size) const;
    // Announces bytes through Reserve, when one is set.
    void Announce(int64_t bytes) const;
};

class TPictureRows {
public:
    // A picture of width x height, delivered as the request asks, with
    // 32-bit pixels of format (RGB32, ARGB32 or ARGB32_Premultiplied).
    // workBytes is what else the reader holds while it decodes. Throws
    // "The picture is too large" beyond the bound and when the pixels
    // cannot be had.
    TPictureRows(int width, int height, const TPictureRequest& request, QImage::Format format = QImage::Format_RGB32,
                 int64_t workBytes = 0);

    // The picture's own size.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // True when the delivered picture samples source row y. A reader may
    // skip converting the rows it does not want, never decoding them.
    bool Wants(int y) const { return FRowTarget.empty() || FRowTarget[size_t(y)] >= 0; }
    // Where source row y is decoded: Width() pixels, valid until the next
    // call of Row or Put. At the picture's own size the rows are the
    // picture's, and stay valid together.
    QRgb* Row(int y);
    // Source row y is complete.
    void Put(int y);
    // The delivered picture; throws when a row it takes was never put.
    QImage Take();

    // Bytes a read of width x height takes, as the request asks, beside
    // workBytes.
    static int64_t Bytes(int width, int height, const TPictureRequest& request, int64_t workBytes = 0);
    // The picture resampled to width x height with the sampling of a
    // reduced read (each pixel from the source pixel under its centre).
    static QImage Scaled(const QImage& image, int width, int height);

private:
    int FWidth;
    int FHeight;
    QImage FImage;
    std::vector<int> FRowTarget;     // reduced: target row of each source row, or -1
    std::vector<int> FColumnSource;  // reduced: source column of each target column
    std::vector<QRgb> FScratch;
    std::vector<uint8_t> FPut;
    int64_t FWanted = 0;
    int64_t FDone = 0;
};
