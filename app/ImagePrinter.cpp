/*
 * Reduces each band by the sampling factors and paints it onto the printer's page. SetSampling
 * sets the factors and MakeHeader sizes the reduced buffer FReduced. PrintBand reuses that buffer
 * for every band, and FreeHeader drops both. PrintBand reports one of the class's result codes,
 * and ResultText turns a failure code into text.
 */
#include "app/ImagePrinter.h"
#include "platform/drawing/PrinterPort.h"
#include <QPainter>
#include <algorithm>

void TImagePrinter::SetSampling(int horizontal, int vertical)
{
    FSampleX = std::max(1, horizontal);
    FSampleY = std::max(1, vertical);
}

TDibHeader TImagePrinter::MakeHeader(const QImage& band)
{
    TDibHeader h;
    if (band.isNull())
        return h;
    // Ceiling division keeps the last partial step: a band 1001 pixels wide sampled by 2 gives 501
    // columns.
    const int w = (band.width() + FSampleX - 1) / FSampleX;
    const int rows = (band.height() + FSampleY - 1) / FSampleY;
    FReduced = QImage(w, rows, QImage::Format_RGB32);
    h.Width = band.width();
    h.Height = band.height();
    h.Valid = true;
    return h;
}

void TImagePrinter::FreeHeader(TDibHeader& header)
{
    header = TDibHeader();
    FReduced = QImage();
}

int TImagePrinter::PrintBand(TPrinterPort& port, const QRect& dest, const QRect& source, const TDibHeader& header,
                             const QImage& band, const QRect& clip)
{
    if (!header.Valid || band.isNull() || source.isEmpty())
        return BadParameter;
    const QRect src = source.intersected(band.rect());
    if (src.isEmpty())
        return BadParameter;
    const int w = (src.width() + FSampleX - 1) / FSampleX;
    const int rows = (src.height() + FSampleY - 1) / FSampleY;
    // The buffer only grows. When it is larger than this source, a cropped copy of its top-left w
    // by rows pixels is drawn instead.
    if (FReduced.width() < w || FReduced.height() < rows)
        FReduced = QImage(w, rows, QImage::Format_RGB32);
    if (FReduced.isNull())
        return MemoryAllocFailed;
    QPainter* painter = port.Painter();
    if (!painter || !painter->isActive())
        return UserAbortOrOtherError;
    // A destination that lies wholly outside the clip returns Missed (0) before the painter's
    // state is touched.
    if (dest.intersected(clip).isEmpty())
        return Missed;

    const QImage source32 = band.format() == QImage::Format_RGB32 ? band : band.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        // Row y reads source row src.top() + y*FSampleY, and column x reads src.left() +
        // x*FSampleX. With factors 3 and 2, output pixel (1,1) comes from source offset (3,2).
        const QRgb* in = reinterpret_cast<const QRgb*>(source32.constScanLine(src.top() + y * FSampleY)) + src.left();
        QRgb* out = reinterpret_cast<QRgb*>(FReduced.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = in[x * FSampleX];
    }
    const QImage reduced = FReduced.width() == w && FReduced.height() == rows ? FReduced : FReduced.copy(0, 0, w, rows);

    painter->save();
    painter->setClipRect(clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    painter->drawImage(QRectF(dest), reduced);
    painter->restore();
    return Printed;
}

QString TImagePrinter::ResultText(int result)
{
    switch (result) {
    case BadParameter:
        return "BAD_PARAMETER";
    case MemoryAllocFailed:
        return "MEMORY_ALLOC_FAILED";
    case MemoryReadFailed:
        return "MEMORY_READ_FAILED";
    case MemoryWriteFailed:
        return "MEMORY_WRITE_FAILED";
    case UserAbortOrOtherError:
        return "USER_ABORT_OR_OTHER_ERROR!";
    default:
        return QString();
    }
}
