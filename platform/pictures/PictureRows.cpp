/*
 * Implements delivery of decoded rows at a reduced size and upright orientation. The constructor
 * checks the bound, announces the memory through the request, allocates the delivered image and,
 * when size or orientation differ from the stored ones, builds maps from each stored row and
 * column to its delivered index. A reader then calls, for each stored row, Row, fills it, and Put
 * (or PutPart for each piece, then Put); Row hands out either the image's own line or a scratch
 * line, Put scatters the scratch through the maps, and Take checks that every wanted row arrived.
 * Scaled applies the same centre sampling to a whole image.
 */
#include "platform/pictures/PictureRows.h"

#include "platform/Exception.h"
#include "platform/application/AsideWork.h"
#include "platform/pictures/PictureBounds.h"

#include <algorithm>

namespace {

// The source index under the centre of target index t, of count targets
// over sourceCount sources.
int SourceIndex(int t, int count, int sourceCount)
{
    // Centre sampling: 4 targets over 10 sources give 10/8 = 1, 30/8 = 3, 50/8 = 6 and 70/8 = 8.
    // Since 2t + 1 < 2 * count, the result stays below sourceCount.
    return int((int64_t(2) * t + 1) * sourceCount / (int64_t(2) * count));
}

bool IsReduced(QSize source, QSize target)
{
    return target != source;
}

bool Transposed(TOrientation orientation)
{
    // Orientations 5 to 8 store the picture's columns as rows, swapping its sides.
    return int(orientation) >= int(TOrientation::LeftTop);
}

// The picture's size as it is seen.
QSize Upright(int width, int height, TOrientation orientation)
{
    return Transposed(orientation) ? QSize(height, width) : QSize(width, height);
}

// Stored rows run against the axis they are seen along.
bool RowsReversed(TOrientation o)
{
    return o == TOrientation::BottomRight || o == TOrientation::BottomLeft || o == TOrientation::RightTop ||
           o == TOrientation::RightBottom;
}

// Stored columns run against the axis they are seen along.
bool ColumnsReversed(TOrientation o)
{
    return o == TOrientation::TopRight || o == TOrientation::BottomRight || o == TOrientation::RightBottom ||
           o == TOrientation::LeftBottom;
}

// For each of sourceCount stored indices, the index of the count delivered
// ones that samples it, or -1.
std::vector<int> TargetMap(int count, int sourceCount, bool reversed)
{
    std::vector<int> map(size_t(sourceCount), -1);
    for (int t = 0; t < count; ++t) {
        const int seen = SourceIndex(t, count, sourceCount);
        // Reversed maps the seen index back to its stored one; with count no larger than
        // sourceCount the sampled indices differ, so no stored index receives two targets.
        map[size_t(reversed ? sourceCount - 1 - seen : seen)] = t;
    }
    return map;
}

}  // namespace

QSize TPictureRequest::TargetSize(QSize size) const
{
    if (!ReducedSize)
        return size;
    const QSize wanted = ReducedSize(size);
    // A size that is empty or larger in either direction falls back to the picture's own: wanting
    // 200x100 of a 150x300 picture keeps 150x300.
    if (wanted.width() <= 0 || wanted.height() <= 0 || wanted.width() > size.width() || wanted.height() > size.height())
        return size;
    return wanted;
}

void TPictureRequest::Announce(int64_t bytes) const
{
    ThrowIfStopped();
    if (Reserve)
        Reserve(bytes);
}

void TPictureRequest::ThrowIfStopped() const
{
    AsideWork::ThrowIfStopped(Stop);
}

int64_t TPictureRows::Bytes(int width, int height, const TPictureRequest& request, int64_t workBytes,
                            TOrientation orientation)
{
    const QSize upright = Upright(width, height, orientation);
    const QSize target = request.TargetSize(upright);
    // Four bytes per delivered pixel, plus what the reader holds.
    int64_t bytes = int64_t(target.width()) * target.height() * 4 + workBytes;
    if (IsReduced(upright, target) || orientation != TOrientation::TopLeft)
        bytes += int64_t(width) * 4 + (int64_t(width) + height) * int64_t(sizeof(int));
    return bytes;
}

TPictureRows::TPictureRows(int width, int height, const TPictureRequest& request, QImage::Format format,
                           int64_t workBytes, TOrientation orientation)
    : FWidth(width), FHeight(height), FStop(request.Stop), FTransposed(Transposed(orientation))
{
    if (width <= 0 || height <= 0)
        throw Exception("Cannot read the picture: it has no pixels");
    if (!PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);
    // Orientations outside 1 to 8 are taken as upright.
    if (int(orientation) < int(TOrientation::TopLeft) || int(orientation) > int(TOrientation::LeftBottom))
        orientation = TOrientation::TopLeft;
    // Announced before allocating, so Reserve can wait for the memory or throw to refuse the read.
    request.Announce(Bytes(width, height, request, workBytes, orientation));
    const QSize upright = Upright(width, height, orientation);
    const QSize target = request.TargetSize(upright);
    // Reserve may have waited for the memory.
    request.ThrowIfStopped();
    FImage = QImage(target, format);
    // A null image means the pixels could not be allocated.
    if (FImage.isNull())
        throw Exception(PictureTooLargeMessage);
    // Marks each stored row as put, so a row put twice counts once toward FDone.
    FPut.assign(size_t(height), 0);
    if (IsReduced(upright, target) || orientation != TOrientation::TopLeft) {
        // The stored rows run along the delivered picture's columns when
        // transposed, along its rows otherwise; the stored columns across.
        const int rowTargets = FTransposed ? target.width() : target.height();
        const int columnTargets = FTransposed ? target.height() : target.width();
        FRowTarget = TargetMap(rowTargets, height, RowsReversed(orientation));
        FColumnTarget = TargetMap(columnTargets, width, ColumnsReversed(orientation));
        FScratch.assign(size_t(width), 0);
        // Each target index samples a distinct stored row, so exactly rowTargets stored rows are
        // wanted.
        FWanted = rowTargets;
    } else {
        FWanted = height;
    }
}

QRgb* TPictureRows::Row(int y)
{
    // On the direct path the reader writes straight into the delivered image.
    if (FRowTarget.empty())
        return reinterpret_cast<QRgb*>(FImage.scanLine(y));
    // Remembered so Put copies the scratch only for the row it was handed out for.
    FScratchRow = y;
    return FScratch.data();
}

void TPictureRows::PutPart(int y, int x, const QRgb* pixels, int count)
{
    AsideWork::ThrowIfStopped(FStop);
    // Pieces outside stored row y are dropped.
    if (y < 0 || y >= FHeight || x < 0 || count <= 0 || count > FWidth - x)
        return;
    if (FRowTarget.empty()) {
        std::copy(pixels, pixels + count, reinterpret_cast<QRgb*>(FImage.scanLine(y)) + x);
        return;
    }
    const int row = FRowTarget[size_t(y)];
    if (row < 0)
        return;
    const int* columns = FColumnTarget.data() + x;
    if (FTransposed) {
        // Each pixel goes down the delivered picture's column.
        uchar* bits = FImage.bits();
        const qsizetype stride = FImage.bytesPerLine();
        for (int i = 0; i < count; ++i)
            if (columns[i] >= 0)
                reinterpret_cast<QRgb*>(bits + stride * columns[i])[row] = pixels[i];
        return;
    }
    auto* out = reinterpret_cast<QRgb*>(FImage.scanLine(row));
    for (int i = 0; i < count; ++i)
        if (columns[i] >= 0)
            out[columns[i]] = pixels[i];
}

void TPictureRows::Put(int y)
{
    AsideWork::ThrowIfStopped(FStop);
    // Unwanted, out-of-range and already put rows are ignored, so FDone counts each wanted row
    // once.
    if (y < 0 || y >= FHeight || !Wants(y) || FPut[size_t(y)])
        return;
    FPut[size_t(y)] = 1;
    ++FDone;
    // Rows placed by PutPart already sit in the image and are not copied again.
    if (FScratchRow == y)
        PutPart(y, 0, FScratch.data(), FWidth);
    FScratchRow = -1;
}

QImage TPictureRows::Take()
{
    // Equal only when every wanted row was put.
    if (FDone != FWanted)
        throw Exception("Cannot read the picture: rows are missing");
    return std::move(FImage);
}

QImage TPictureRows::Scaled(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    // Sampling copies whole 32-bit pixels, so other depths are converted to RGB32 first.
    const QImage source = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (source.size() == QSize(width, height))
        return source;
    QImage scaled(width, height, source.format());
    if (scaled.isNull())
        throw Exception(PictureTooLargeMessage);
    std::vector<int> columns(static_cast<size_t>(width));
    // Column sources are computed once; each delivered row then picks its source line with the
    // same formula.
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = SourceIndex(x, width, source.width());
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(SourceIndex(y, height, source.height())));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = in[columns[size_t(x)]];
    }
    return scaled;
}
