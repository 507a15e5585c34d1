/*
 * Draws an object twice, in full and through a shifted, clipped window, then compares the two
 * pictures pixel by pixel. The line and glyph counts are read from each drawing's device context.
 * SamePixels holds the result of the pixel comparison and InkBounds finds the painted area of a
 * picture.
 */
#include "support/WindowedDraw.h"
#include "model/GraphicObject.h"
#include "model/MmPoint.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DeviceContext.h"
#include <QRegion>
#include <algorithm>

TWindowedDraw DrawThroughWindow(TGraphicObject& object, double scale, QSize full, const QRect& window,
                                const QRect& clip)
{
    TWindowedDraw result;
    result.Full = QImage(full, QImage::Format_RGB32);
    result.Full.fill(Qt::white);
    {
        TCanvas canvas(&result.Full);
        object.Draw(canvas, false, TMmPoint(0, 0), scale);
        result.FullLines = canvas.Handle()->TextCounts().Lines;
        result.FullGlyphs = canvas.Handle()->TextCounts().Glyphs;
    }
    result.Window = QImage(window.size(), QImage::Format_RGB32);
    result.Window.fill(Qt::white);
    {
        TCanvas canvas(&result.Window);
        TDeviceContext& dc = *canvas.Handle();
        // The negative origin maps the window's top-left onto pixel (0, 0); with the window at
        // (50, 30), full-picture pixel (60, 40) lands at (10, 10).
        dc.SetViewportOrgEx(-window.left(), -window.top());
        const QRegion region(clip);
        // The clip is given in the window's own pixels, after the viewport shift.
        dc.SelectClipRgn(&region);
        object.Draw(canvas, false, TMmPoint(0, 0), scale);
        result.WindowLines = dc.TextCounts().Lines;
        result.WindowGlyphs = dc.TextCounts().Glyphs;
    }
    result.SamePixels = true;
    // The outer test stops at the first mismatch, since the inner break leaves only its own row.
    for (int y = 0; y < window.height() && result.SamePixels; ++y)
        for (int x = 0; x < window.width(); ++x) {
            const QRgb expected =
                clip.contains(x, y) ? result.Full.pixel(window.left() + x, window.top() + y) : qRgb(255, 255, 255);
            if (result.Window.pixel(x, y) != expected) {
                result.SamePixels = false;
                break;
            }
        }
    return result;
}

QRect InkBounds(const QImage& image)
{
    // The extremes start inverted so that the first ink pixel sets all four.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // With no ink it returns a null rectangle; the corners are inclusive, so one ink pixel at (3,
    // 4) gives a 1 x 1 box.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
