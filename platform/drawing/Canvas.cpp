/*
 * Carries the canvas's pen, brush and font to its device context only when needed. Each drawing
 * method first calls the Require step for each attribute it uses. That step hands the attribute
 * over only when it differs from the copy kept of what was last handed over, and the method then
 * calls the device context's primitive of the same name. Bitmaps go through the stretching block
 * transfers, and CopyRect maps its source rectangle to pixels through the source canvas's own
 * mapping.
 */
#include "platform/drawing/Canvas.h"
#include "platform/pictures/Bitmap.h"
#include <algorithm>
#include <climits>

int PenModeToRop2(TPenMode mode)
{
    // Indexed by the pen mode's value, so the entries follow the order of TPenMode; the mask keeps
    // any value inside the 16 entries.
    static constexpr int kRop2[16] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                      R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                      R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                      R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    return kRop2[mode & 15];
}

TCanvas::TCanvas(QImage* target) : FDC(target) {}

void TCanvas::RequirePen()
{
    // FPenSelected holds the pen last handed over; while it is null nothing has been selected yet,
    // so the first call always selects.
    if (FPenSelected && *FPenSelected == Pen)
        return;
    // The modulo keeps an out-of-range style inside the six entries.
    static constexpr int kStyles[6] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    FDC.SelectPen(TLogPen{kStyles[Pen.Style % 6], Pen.Width, Pen.Color});
    FDC.SetROP2(PenModeToRop2(Pen.Mode));
    FPenSelected = std::make_unique<TPen>(Pen);
}

void TCanvas::RequireBrush()
{
    if (FBrushSelected && *FBrushSelected == Brush)
        return;
    // A clear brush becomes a null brush, so figures are outlined but not filled.
    FDC.SelectBrush(TLogBrush{Brush.Style == bsClear ? BS_NULL : BS_SOLID, Brush.Color});
    // The brush decides whether text and pattern gaps get a background.
    if (Brush.Style == bsSolid) {
        FDC.SetBkColor(ColorToRGB(Brush.Color));
        FDC.SetBkMode(OPAQUE);
    } else {
        FDC.SetBkColor(~ColorToRGB(Brush.Color) & 0xFFFFFF);
        FDC.SetBkMode(TRANSPARENT);
    }
    FBrushSelected = std::make_unique<TBrush>(Brush);
}

void TCanvas::RequireFont()
{
    if (FFontSelected && *FFontSelected == Font)
        return;
    FDC.SelectObject(Font.Handle());
    FDC.SetTextColor(ColorToRGB(Font.Color()));
    FFontSelected = std::make_unique<TFont>(Font);
}

void TCanvas::MoveTo(int x, int y)
{
    FDC.MoveToEx(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    // The brush is required as well, because it sets the background mode that decides whether the
    // gaps of a dashed pen are painted.
    RequirePen();
    RequireBrush();
    FDC.LineTo(x, y);
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    RequirePen();
    RequireBrush();
    FDC.Polyline(points);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    RequirePen();
    RequireBrush();
    FDC.Rectangle(left, top, right, bottom);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    RequirePen();
    RequireBrush();
    FDC.Ellipse(left, top, right, bottom);
}

void TCanvas::FillRect(const TRect& rect)
{
    RequireBrush();
    // RequireBrush has just handed the canvas brush over, so the fill uses it.
    FDC.FillRect(rect, FDC.GetBrush());
}

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    RequireFont();
    RequireBrush();
    FDC.TextOut(x, y, text);
    // The current position moves to the right end of the text. It is computed in 64 bits and
    // capped at INT_MAX, so a far-right x cannot overflow.
    FDC.MoveToEx(int(std::min<long long>((long long)x + TextExtent(text).cx, INT_MAX)), y);
}

TSize TCanvas::TextExtent(const AnsiString& text)
{
    RequireFont();
    TSize size;
    FDC.GetTextExtentPoint32(text, &size);
    return size;
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    // The right and bottom edges are x + width and y + height, capped at INT_MAX.
    auto end = [](int from, int size) { return int(std::min<long long>((long long)from + size, INT_MAX)); };
    StretchDraw(Rect(x, y, end(x, bitmap.Width()), end(y, bitmap.Height())), bitmap);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    const QImage& image = bitmap.Image();
    // A transparent bitmap ignores CopyMode.
    if (bitmap.Transparent())
        FDC.TransparentStretchBlt(rect, image, 0, 0, image.width(), image.height(), bitmap.TransparentColor());
    else
        FDC.StretchBlt(rect, image, 0, 0, image.width(), image.height(), CopyMode);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    // Device pixels of the source's target, because StretchBlt reads its source in pixels; dest is
    // mapped by this canvas's own device context inside StretchBlt.
    TPoint a = source.FDC.LPtoDP(Point(sourceRect.Left, sourceRect.Top));
    TPoint b = source.FDC.LPtoDP(Point(sourceRect.Right, sourceRect.Bottom));
    QImage* image = source.FDC.Target();
    // The source is read from a copy when both canvases share a target.
    QImage copy = image == FDC.Target() ? image->copy() : QImage();
    // Without the copy, overlapping rectangles would read pixels that the same transfer has
    // already overwritten.
    FDC.StretchBlt(dest, copy.isNull() ? *image : copy, a.X, a.Y, b.X - a.X, b.Y - a.Y, CopyMode);
}
