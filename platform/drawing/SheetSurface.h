#pragma once
// What a sheet drawn directly on a device needs: white fills, lines in a
// pen style, text in a named font with its metrics, word-wrapped text, and
// images stretched over a rectangle. Coordinates are device pixels.
#include <QImage>
#include <QRect>
#include <QString>

class TSheetSurface {
public:
    virtual ~TSheetSurface() = default;

    virtual void FillRect(const QRect& rect, QRgb color) = 0;
    // A one-pixel line from (x1, y1) to (x2, y2); style is a Qt::PenStyle.
    virtual void Line(int x1, int y1, int x2, int y2, Qt::PenStyle style) = 0;
    // Point size in the device's own resolution.
    virtual void SetFont(const QString& family, int pointSize, bool bold, bool italic) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    // Text whose top-left corner, or left end of its baseline, is (x, y).
    virtual void TextTop(int x, int y, const QString& text) = 0;
    virtual void TextBaseline(int x, int y, const QString& text) = 0;
    // Word-wrapped, left-aligned text from the top of rect; returns the
    // height it took.
    virtual int TextWrapped(const QRect& rect, const QString& text) = 0;
    // The image stretched over target, its pixels kept as they are (no
    // smoothing, no lossy compression).
    virtual void Image(const QRect& target, const QImage& image) = 0;
};
