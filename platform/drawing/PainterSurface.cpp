/*
 * Carries out the sheet surface's drawing calls on a QPainter: fills, one-pixel lines and text in
 * black, and images. SetFont keeps the font in FFont as well as on the painter. Measurement and
 * TextTop build their metrics from FFont and the painter's device, so sizes match the resolution
 * drawn on. SetFont should therefore come before the text calls.
 */
#include "platform/drawing/PainterSurface.h"
#include <QFontMetrics>
#include <QPainter>

TPainterSurface::TPainterSurface(QPainter& painter) : FPainter(painter) {}

void TPainterSurface::FillRect(const QRect& rect, QRgb color)
{
    FPainter.fillRect(rect, QColor(color));
}

void TPainterSurface::Line(int x1, int y1, int x2, int y2, Qt::PenStyle style)
{
    // Each line replaces the painter's pen with a black one, one pixel wide.
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setStyle(style);
    FPainter.setPen(pen);
    FPainter.drawLine(x1, y1, x2, y2);
}

void TPainterSurface::SetFont(const QString& family, int pointSize, bool bold, bool italic)
{
    FFont = QFont(family);
    // The size is in points, so pixel sizes depend on the device, which is why the metrics use
    // FPainter.device().
    FFont.setPointSize(pointSize);
    FFont.setBold(bold);
    FFont.setItalic(italic);
    FPainter.setFont(FFont);
}

int TPainterSurface::TextWidth(const QString& text)
{
    return QFontMetrics(FFont, FPainter.device()).horizontalAdvance(text);
}

int TPainterSurface::TextHeight(const QString&)
{
    // The text is ignored; the result is one line's height for the font.
    return QFontMetrics(FFont, FPainter.device()).height();
}

void TPainterSurface::TextTop(int x, int y, const QString& text)
{
    FPainter.setPen(Qt::black);
    // drawText at a point puts the baseline there, so adding the ascent makes y the top of the
    // text.
    FPainter.drawText(QPoint(x, y + QFontMetrics(FFont, FPainter.device()).ascent()), text);
}

void TPainterSurface::TextBaseline(int x, int y, const QString& text)
{
    FPainter.setPen(Qt::black);
    FPainter.drawText(QPoint(x, y), text);
}

int TPainterSurface::TextWrapped(const QRect& rect, const QString& text)
{
    FPainter.setPen(Qt::black);
    QRect drawn;
    FPainter.drawText(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &drawn);
    // The result is the height the wrapped text actually took, as Qt reports it.
    return drawn.height();
}

void TPainterSurface::Image(const QRect& target, const QImage& image)
{
    // Pictures keep their pixels on a printed page (no lossy compression),
    // enlarged as blocks rather than blurred.
    FPainter.save();
    FPainter.setRenderHint(QPainter::LosslessImageRendering, true);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    FPainter.drawImage(target, image);
    FPainter.restore();
}
