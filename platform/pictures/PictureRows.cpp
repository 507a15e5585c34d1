#include "platform/pictures/PictureRows.h"

#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"

namespace {

// The source index under the centre of target index t, of count targets
// over sourceCount sources.
int SourceIndex(int t, int count, int sourceCount)
{
    return int((int64_t(2) * t + 1) * sourceCount / (int64_t(2) * count));
}

bool IsReduced(QSize source, QSize target)
{
    return target != source;
}

}  // namespace

QSize TPictureRequest::TargetSize(QSize size) const
{
    if (!ReducedSize)
        return size;
    const QSize wanted = ReducedSize(size);
    if (wanted.width() <= 0 || wanted.height() <= 0 || wanted.width() > size.width() || wanted.height() > size.height())
        return size;
    return wanted;
}

void TPictureRequest::Announce(int64_t bytes) const
{
    if (Reserve)
        Reserve(bytes);
}

int64_t TPictureRows::Bytes(int width, int height, const TPictureRequest& request, int64_t workBytes)
{
    const QSize target = request.TargetSize(QSize(width, height));
    int64_t bytes = int64_t(target.width()) * target.height() * 4 + workBytes;
    if (IsReduced(QSize(width, height), target))
        bytes += int64_t(width) * 4 + int64_t(height) * int64_t(sizeof(int)) +
                 int64_t(target.width()) * int64_t(sizeof(int));
    return bytes;
}

TPictureRows::TPictureRows(int width, int height, const TPictureRequest& request, QImage::Format format,
                           int64_t workBytes)
    : FWidth(width), FHeight(height)
{
    if (width <= 0 || height <= 0)
        throw Exception("Cannot read the picture: it has no pixels");
    if (!PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);
    request.Announce(Bytes(width, height, request, workBytes));
    const QSize target = request.TargetSize(QSize(width, height));
    FImage = QImage(target, format);
    if (FImage.isNull())
        throw Exception(PictureTooLargeMessage);
    FPut.assign(size_t(height), 0);
    if (IsReduced(QSize(width, height), target)) {
        FRowTarget.assign(size_t(height), -1);
        for (int t = 0; t < target.height(); ++t)
            FRowTarget[size_t(SourceIndex(t, target.height(), height))] = t;
        FColumnSource.resize(size_t(target.width()));
        for (int t = 0; t < target.width(); ++t)
            FColumnSource[size_t(t)] = SourceIndex(t, target.width(), width);
        FScratch.assign(size_t(width), 0);
        FWanted = target.height();
    } else {
        FWanted = height;
    }
}

QRgb* TPictureRows::Row(int y)
{
    if (FRowTarget.empty())
        return reinterpret_cast<QRgb*>(FImage.scanLine(y));
    return FScratch.data();
}

void TPictureRows::Put(int y)
{
    if (y < 0 || y >= FHeight || !Wants(y) || FPut[size_t(y)])
        return;
    FPut[size_t(y)] = 1;
    ++FDone;
    if (FRowTarget.empty())
        return;
    auto* out = reinterpret_cast<QRgb*>(FImage.scanLine(FRowTarget[size_t(y)]));
    for (size_t x = 0; x < FColumnSource.size(); ++x)
        out[x] = FScratch[size_t(FColumnSource[x])];
}

QImage TPictureRows::Take()
{
    if (FDone != FWanted)
        throw Exception("Cannot read the picture: rows are missing");
    return std::move(FImage);
}

QImage TPictureRows::Scaled(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage source = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (source.size() == QSize(width, height))
        return source;
    QImage scaled(width, height, source.format());
    if (scaled.isNull())
        throw Exception(PictureTooLargeMessage);
    std::vector<int> columns(static_cast<size_t>(width));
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
