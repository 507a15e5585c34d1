#pragma once
// Where a picture reader puts the rows it decodes, and what its caller asks
// of the read. A read delivers the picture at its own size, or, when the
// caller only wants it smaller (a thumbnail), at that size: the reader then
// keeps only the rows and columns the smaller picture takes, sampling each
// of its pixels from the source pixel under the pixel's centre as the rows
// go by, so the whole picture is never held.
//
// A file may store its rows in another order than they are seen (from the
// bottom, mirrored, or as the picture's columns): given the orientation
// (the numbers 1 to 8 of TIFF and EXIF), the rows are placed where they
// are seen as they arrive, so the delivered picture stands upright at no
// cost beyond a row.
//
// Building a TPictureRows is where a reader commits to the picture's size:
// the size is checked against the picture bound (PictureBounds.h) and the
// memory the read will take is announced before anything is allocated.
#include <QImage>
#include <cstdint>
#include <functional>
#include <stop_token>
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
    // Says when the picture is no longer wanted: the reader then gives up,
    // throwing TWorkStopped (AsideWork.h), before it takes the picture's
    // memory and at least once per band of rows or tile it decodes, so a
    // read given up ends soon and lets go of its thread and memory.
    std::stop_token Stop;

    // The size a picture of the given size is delivered in.
    QSize TargetSize(QSize size) const;
    // Announces bytes through Reserve, when one is set; first gives up
    // when the read is no longer wanted.
    void Announce(int64_t bytes) const;
    // Throws TWorkStopped when Stop says the read is no longer wanted.
    void ThrowIfStopped() const;
};

// Where the stored rows and columns are seen.
enum class TOrientation {
    TopLeft = 1,      // rows from the top, columns from the left
    TopRight = 2,     // mirrored
    BottomRight = 3,  // turned half round
    BottomLeft = 4,   // rows from the bottom
    LeftTop = 5,      // rows are the columns from the left, columns the rows from the top
    RightTop = 6,     // rows are the columns from the right (turned a quarter clockwise to be seen)
    RightBottom = 7,  // rows are the columns from the right, columns the rows from the bottom
    LeftBottom = 8,   // rows are the columns from the left, columns the rows from the bottom
};

class TPictureRows {
public:
    // A picture stored as width x height, delivered upright as orientation
    // says (its sides swapped for LeftTop to LeftBottom) and as the request
    // asks of that upright size, with 32-bit pixels of format (RGB32,
    // ARGB32 or ARGB32_Premultiplied). workBytes is what else the reader
    // holds while it decodes. Throws "The picture is too large" beyond the
    // bound and when the pixels cannot be had.
    TPictureRows(int width, int height, const TPictureRequest& request, QImage::Format format = QImage::Format_RGB32,
                 int64_t workBytes = 0, TOrientation orientation = TOrientation::TopLeft);

    // The picture's size as stored: a stored row has Width() pixels.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // True when the delivered picture samples stored row y. A reader may
    // skip converting the rows it does not want, never decoding them.
    bool Wants(int y) const { return FRowTarget.empty() || FRowTarget[size_t(y)] >= 0; }
    // Where stored row y is decoded: Width() pixels, valid until the next
    // call of Row, Put or PutPart. At the picture's own size and upright,
    // the rows are the picture's, and stay valid together.
    QRgb* Row(int y);
    // count pixels of stored row y from column x, placed at once: a reader
    // decoding a row in pieces (tiles) puts each piece, then Put(y).
    void PutPart(int y, int x, const QRgb* pixels, int count);
    // Stored row y is complete. Put and PutPart give up (throwing
    // TWorkStopped) once the request's Stop says so: every reader puts its
    // rows here, a band or a tile at a time at the least.
    void Put(int y);
    // The delivered picture; throws when a row it takes was never put.
    QImage Take();

    // Bytes a read of width x height takes, as the request asks, beside
    // workBytes.
    static int64_t Bytes(int width, int height, const TPictureRequest& request, int64_t workBytes = 0,
                         TOrientation orientation = TOrientation::TopLeft);
    // The picture resampled to width x height with the sampling of a
    // reduced read (each pixel from the source pixel under its centre).
    static QImage Scaled(const QImage& image, int width, int height);

private:
    int FWidth;
    int FHeight;
    std::stop_token FStop;
    bool FTransposed = false;  // stored rows are the picture's columns
    QImage FImage;
    // Unless the rows are the picture's own: the delivered row (column when
    // transposed) of each stored row and the delivered column (row) of
    // each stored column, or -1 where the delivered picture takes none.
    std::vector<int> FRowTarget;
    std::vector<int> FColumnTarget;
    std::vector<QRgb> FScratch;
    int FScratchRow = -1;  // the stored row Row() last gave the scratch for
    std::vector<uint8_t> FPut;
    int64_t FWanted = 0;
    int64_t FDone = 0;
};
