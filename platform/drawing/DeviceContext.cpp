/*
 * Draws into a QImage the way a GDI device context does. A state record holds the
 * logical-to-device mapping, the selected pen, brush and font, the raster operation, the
 * background mode and the clip; SaveDC and RestoreDC push and pop whole copies of it. Every figure
 * is mapped to device pixels by ToDevice and rasterised by DrawDeviceLine, FillSpan and Plot.
 * These apply the ROP2 and test each pixel against a clip mask that is built lazily from the clip
 * region and cached until the clip changes. Between BeginPath and EndPath, lines are recorded as
 * polygons instead of drawn, and PathToRegion turns them into a clip region through a small cache
 * of built regions.
 */
#include "platform/drawing/DeviceContext.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace {

// Device coordinates are kept within +-2^27, so that no arithmetic on them
// overflows and a hostile coordinate only costs the visible pixels.
constexpr double kDeviceLimit = double(1 << 27);

int ClampDevice(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::floor(std::clamp(v, -kDeviceLimit, kDeviceLimit) + 0.5));
}

uint32_t ToPixel(TColor color)
{
    // System colours resolve through ColorToRGB, and the document's 0x00BBGGRR becomes Qt's
    // 0xAARRGGBB with full alpha, so RGB(1, 2, 3) gives 0xFF010203.
    TColor c = ColorToRGB(color);
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}

TColor FromPixel(QRgb p)
{
    // Drops the alpha and puts the channels back in 0x00BBGGRR order.
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The binary raster operation: bit (pen << 1 | dest) of rop2 - 1 gives the
// result bit.
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst)
{
    // Each of the four bits of rop2 - 1 keeps one of the four (pen, dest) bit combinations. With
    // 12, bits 4 and 8 keep pen & ~dst and pen & dst, which is the pen; 0 gives black and 15 gives
    // white. All 24 colour bits are worked at once.
    unsigned table = unsigned(rop2 - 1) & 15u;
    uint32_t r = 0;
    if (table & 1u)
        r |= ~pen & ~dst;
    if (table & 2u)
        r |= ~pen & dst;
    if (table & 4u)
        r |= pen & ~dst;
    if (table & 8u)
        r |= pen & dst;
    // The alpha stays opaque whatever the operation did to it.
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// Cosmetic pen patterns: lengths of alternating on and off runs in pixels.
struct TDashPattern {
    // Runs holds Count lengths, starting with an on run, and Period is their sum. Every period
    // here divides 24, the modulus of the phase kept by DrawDeviceLine and Ellipse, so a pattern
    // continues across segments.
    int Count;
    int Runs[6];
    int Period;
};
constexpr TDashPattern kPatterns[5] = {
    {1, {1}, 1},                  // solid
    {2, {18, 6}, 24},             // dash
    {2, {3, 3}, 6},               // dot
    {4, {9, 6, 3, 6}, 24},        // dash dot
    {6, {9, 3, 3, 3, 3, 3}, 24},  // dash dot dot
};

bool PatternOn(int style, long long index)
{
    // Solid, null and unknown styles draw every pixel.
    if (style <= PS_SOLID || style > PS_DASHDOTDOT)
        return true;
    const TDashPattern& p = kPatterns[style];
    // The double modulo gives a position in [0, Period) even for a negative index.
    long long pos = ((index % p.Period) + p.Period) % p.Period;
    // With the dot pattern, index 4 passes the first on run of 3 and lands in the off run, so it
    // is off; index 7 lands at position 1 and is on.
    for (int i = 0; i < p.Count; ++i) {
        if (pos < p.Runs[i])
            return i % 2 == 0;
        pos -= p.Runs[i];
    }
    return true;
}

// The region moved by at, of which only the rows top to bottom (inclusive)
// are kept: its bands that reach them, cut to them. Regions keep their
// rectangles in bands sorted from the top, so the band's rows are found by
// a binary search, and the bands cut stay as Qt would make them.
QRegion MovedRows(const QRegion& region, QPoint at, int top, int bottom)
{
    const QRect bounds = region.boundingRect().translated(at);
    // When the moved region already lies within the rows, it is only translated.
    if (bounds.top() >= top && bounds.bottom() <= bottom)
        return region.translated(at);
    // The row range in the region's own coordinates, before the move.
    const int from = top - at.y(), to = bottom - at.y();
    // The first rectangle whose bottom reaches from; the loop below stops at the first rectangle
    // starting below to.
    const QRect* first =
        std::partition_point(region.begin(), region.end(), [&](const QRect& r) { return r.bottom() < from; });
    std::vector<QRect> rects;
    for (const QRect* r = first; r != region.end() && r->top() <= to; ++r) {
        QRect cut = *r;
        cut.setTop(std::max(cut.top(), from));
        cut.setBottom(std::min(cut.bottom(), to));
        rects.push_back(cut.translated(at));
    }
    QRegion result;
    result.setRects(rects.data(), int(rects.size()));
    return result;
}

// floor(num / den) for den > 0.
long long FloorDiv(long long num, long long den)
{
    // C++ division truncates toward zero, so a negative quotient with a remainder is one too high:
    // -7 / 2 gives -3, corrected to -4.
    long long q = num / den;
    if ((num % den != 0) && (num < 0))
        --q;
    return q;
}

}  // namespace

TDeviceContext::TDeviceContext(QImage* target) : FImage(target)
{
    // The pixel loops read scan lines as QRgb words, which needs 32-bit pixels. The target is
    // therefore converted in place, and a null image is left as it is.
    if (FImage->format() != QImage::Format_RGB32 && !FImage->isNull())
        *FImage = FImage->convertToFormat(QImage::Format_RGB32);
}

// ---- Mapping -------------------------------------------------------------

int TDeviceContext::SetMapMode(int mode)
{
    // Any other mode is refused with 0 and leaves the state untouched; an accepted mode returns
    // the previous one.
    int old = FState.MapMode;
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    FState.MapMode = mode;
    if (mode == MM_TEXT) {
        // Text mode resets the extents to 1 : 1, so only the origins move coordinates.
        FState.WindowExt = {1, 1};
        FState.ViewportExt = {1, 1};
    }
    return old;
}

bool TDeviceContext::SetWindowExtEx(int x, int y, TSize* old)
{
    if (old)
        *old = FState.WindowExt;
    // The old extent is reported either way; outside anisotropic mode the new one is ignored, and
    // the call still succeeds.
    if (FState.MapMode != MM_ANISOTROPIC)
        return true;
    // The mapping divides by the window extent, so zero is refused; a negative extent is accepted
    // and flips the axis.
    if (x == 0 || y == 0)
        return false;
    FState.WindowExt = {x, y};
    return true;
}

bool TDeviceContext::SetWindowOrgEx(int x, int y, TPoint* old)
{
    if (old)
        *old = FState.WindowOrg;
    FState.WindowOrg = {x, y};
    return true;
}

bool TDeviceContext::SetViewportExtEx(int x, int y, TSize* old)
{
    if (old)
        *old = FState.ViewportExt;
    if (FState.MapMode != MM_ANISOTROPIC)
        return true;
    // DPtoLP divides by the viewport extent, so zero is refused here too.
    if (x == 0 || y == 0)
        return false;
    FState.ViewportExt = {x, y};
    return true;
}

bool TDeviceContext::SetViewportOrgEx(int x, int y, TPoint* old)
{
    if (old)
        *old = FState.ViewportOrg;
    FState.ViewportOrg = {x, y};
    return true;
}

bool TDeviceContext::ScaleViewportExtEx(int xNum, int xDenom, int yNum, int yDenom, TSize* old)
{
    if (old)
        *old = FState.ViewportExt;
    if (FState.MapMode != MM_ANISOTROPIC)
        return true;
    if (xDenom == 0 || yDenom == 0)
        return false;
    // Worked in 64 bits with truncating division: an extent of 100 scaled by 1 / 3 gives 33.
    long long x = (long long)FState.ViewportExt.cx * xNum / xDenom;
    long long y = (long long)FState.ViewportExt.cy * yNum / yDenom;
    // A result that truncates to zero or leaves the int range is refused, and the extent is kept.
    if (x == 0 || y == 0 || x > INT_MAX || x < INT_MIN || y > INT_MAX || y < INT_MIN)
        return false;
    FState.ViewportExt = {int(x), int(y)};
    return true;
}

QTransform TDeviceContext::MappingTransform() const
{
    // The same mapping as ToDevice, without its rounding and clamping.
    double sx = double(FState.ViewportExt.cx) / FState.WindowExt.cx;
    double sy = double(FState.ViewportExt.cy) / FState.WindowExt.cy;
    return QTransform(sx, 0, 0, sy, FState.ViewportOrg.X - FState.WindowOrg.X * sx,
                      FState.ViewportOrg.Y - FState.WindowOrg.Y * sy);
}

QPoint TDeviceContext::ToDevice(int x, int y) const
{
    const TState& s = FState;
    // For example, with window origin 0 and extent 1000, and viewport origin 10 and extent 100,
    // logical 505 gives 50.5 + 10 = 60.5, which is device 61.
    double dx = (double(x) - s.WindowOrg.X) * s.ViewportExt.cx / s.WindowExt.cx + s.ViewportOrg.X;
    double dy = (double(y) - s.WindowOrg.Y) * s.ViewportExt.cy / s.WindowExt.cy + s.ViewportOrg.Y;
    return QPoint(ClampDevice(dx), ClampDevice(dy));
}

TPoint TDeviceContext::LPtoDP(TPoint p) const
{
    QPoint d = ToDevice(p.X, p.Y);
    return {d.x(), d.y()};
}

TPoint TDeviceContext::DPtoLP(TPoint p) const
{
    const TState& s = FState;
    double lx = (double(p.X) - s.ViewportOrg.X) * s.WindowExt.cx / s.ViewportExt.cx + s.WindowOrg.X;
    double ly = (double(p.Y) - s.ViewportOrg.Y) * s.WindowExt.cy / s.ViewportExt.cy + s.WindowOrg.Y;
    // The result is clamped to the int range, since logical coordinates are not bound by the
    // device limit.
    auto clampInt = [](double v) { return int(std::floor(std::clamp(v, double(INT_MIN), double(INT_MAX)) + 0.5)); };
    return {clampInt(lx), clampInt(ly)};
}

int TDeviceContext::GetDeviceCaps(int index) const
{
    // Only these four indices are answered; any other gives 0.
    switch (index) {
    case HORZRES:
        return FImage->width();
    case VERTRES:
        return FImage->height();
    case LOGPIXELSX:
        return FDpiX;
    case LOGPIXELSY:
        return FDpiY;
    default:
        return 0;
    }
}

void TDeviceContext::SetResolution(int dpiX, int dpiY)
{
    // Stored for GetDeviceCaps to report.
    FDpiX = dpiX;
    FDpiY = dpiY;
}

// ---- Objects and attributes ---------------------------------------------

TLogPen TDeviceContext::SelectPen(const TLogPen& pen)
{
    // Every Select and Set method returns the previous value, so a caller can put it back.
    return std::exchange(FState.Pen, pen);
}

TLogBrush TDeviceContext::SelectBrush(const TLogBrush& brush)
{
    return std::exchange(FState.Brush, brush);
}

HFONT TDeviceContext::SelectObject(HFONT font)
{
    return std::exchange(FState.Font, std::move(font));
}

int TDeviceContext::SetROP2(int rop2)
{
    // Codes outside R2_BLACK..R2_WHITE are refused with 0 and change nothing.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    return std::exchange(FState.Rop2, rop2);
}

int TDeviceContext::SetBkMode(int mode)
{
    // Any other mode is refused with 0 and changes nothing.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(FState.BkMode, mode);
}

TColor TDeviceContext::SetBkColor(TColor color)
{
    return std::exchange(FState.BkColor, color);
}
TColor TDeviceContext::SetTextColor(TColor color)
{
    return std::exchange(FState.TextColor, color);
}
int TDeviceContext::SetTextAlign(int align)
{
    return std::exchange(FState.TextAlign, align);
}

// ---- Pixels ---------------------------------------------------------------

void TDeviceContext::EnsureClipMask() const
{
    // Only the pixels drawing can reach: a disc's clip on a page costs the
    // disc's square, not the page.
    const QRect visible = VisibleRect();
    // The mask is rebuilt only after it has been invalidated, or when the visible rectangle has
    // changed.
    if (FClipMaskValid && FClipMaskFor == visible)
        return;
    FClipMaskValid = true;
    FClipMaskFor = visible;
    FClipMaskRect = QRect();
    // Grayscale8 gives one byte per pixel; an empty visible rectangle gives a null mask.
    FClipMask = visible.isEmpty() ? QImage() : QImage(visible.size(), QImage::Format_Grayscale8);
    // Without memory for the mask nothing is inside.
    if (FClipMask.isNull())
        return;
    FClipMaskRect = visible;
    // Records the largest mask area built so far, in pixels.
    FLargestClipMask = std::max(FLargestClipMask, (long long)visible.width() * (long long)visible.height());
    FClipMask.fill(0);
    // Only the clip's part within the visible rectangle is set to 255; the rest of the mask stays
    // 0.
    const QRegion inside = FState.Clip.intersected(visible);
    for (const QRect& r : inside) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(FClipMask.scanLine(y - visible.top()) + (r.left() - visible.left()), r.width(), uchar(255));
    }
}

const QImage* TDeviceContext::ClipMask(QRect* rect) const
{
    // With no clip the result is null, which callers take to mean that every pixel is inside.
    if (!FState.HasClip)
        return nullptr;
    EnsureClipMask();
    *rect = FClipMaskRect;
    return &FClipMask;
}

bool TDeviceContext::InClip(int x, int y) const
{
    // Pixels off the target are outside, whatever the clip.
    if (x < 0 || y < 0 || x >= FImage->width() || y >= FImage->height())
        return false;
    if (!FState.HasClip)
        return true;
    EnsureClipMask();
    // An empty mask rectangle, as after a failed allocation, puts every pixel outside.
    if (!FClipMaskRect.contains(x, y))
        return false;
    return FClipMask.constScanLine(y - FClipMaskRect.top())[x - FClipMaskRect.left()] != 0;
}

void TDeviceContext::Plot(int x, int y, uint32_t color, int rop2)
{
    if (!InClip(x, y))
        return;
    auto* line = reinterpret_cast<QRgb*>(FImage->scanLine(y));
    // The single-pixel path: the clip test, then the ROP2 against the pixel already there.
    line[x] = ApplyRop2(rop2, color, line[x]);
}

void TDeviceContext::FillSpan(int y, int x0, int x1, uint32_t color, int rop2)
{
    if (y < 0 || y >= FImage->height())
        return;
    // Clamping to the target comes first, so x stays within the scan line.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, FImage->width() - 1);
    if (x0 > x1)
        return;
    const uchar* mask = nullptr;
    int maskLeft = 0;
    if (FState.HasClip) {
        EnsureClipMask();
        const QRect& r = FClipMaskRect;
        // Narrowing the span to the mask rectangle keeps the index x - maskLeft within the mask
        // row.
        x0 = std::max(x0, r.left());
        x1 = std::min(x1, r.right());
        if (y < r.top() || y > r.bottom() || x0 > x1)
            return;
        mask = FClipMask.constScanLine(y - r.top());
        maskLeft = r.left();
    }
    auto* line = reinterpret_cast<QRgb*>(FImage->scanLine(y));
    for (int x = x0; x <= x1; ++x) {
        if (!mask || mask[x - maskLeft])
            line[x] = ApplyRop2(rop2, color, line[x]);
    }
}

void TDeviceContext::PlotPenPixel(int x, int y, int index)
{
    const TLogPen& pen = FState.Pen;
    // A pattern gap is painted with the background colour only in opaque mode, and through the
    // same ROP2.
    if (PatternOn(pen.Style, index))
        Plot(x, y, ToPixel(pen.Color), FState.Rop2);
    else if (FState.BkMode == OPAQUE)
        Plot(x, y, ToPixel(FState.BkColor), FState.Rop2);
}

TColor TDeviceContext::GetPixel(int x, int y) const
{
    QPoint d = ToDevice(x, y);
    // A point off the target gives -1; the clip is not consulted.
    if (d.x() < 0 || d.y() < 0 || d.x() >= FImage->width() || d.y() >= FImage->height())
        return TColor(-1);
    return FromPixel(FImage->pixel(d));
}

void TDeviceContext::SetPixel(int x, int y, TColor color)
{
    QPoint d = ToDevice(x, y);
    // Always a plain copy whatever ROP2 is selected, but still clipped.
    Plot(d.x(), d.y(), ToPixel(color), R2_COPYPEN);
}

// ---- Lines and figures ----------------------------------------------------

int TDeviceContext::DrawDeviceLine(QPoint a, QPoint b, int phase)
{
    long long dx = (long long)b.x() - a.x(), dy = (long long)b.y() - a.y();
    // One pixel for each step along the major axis. The end point b is not drawn, and a
    // zero-length line draws nothing.
    long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return phase;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    long long major0 = xMajor ? a.x() : a.y();
    long long minor0 = xMajor ? a.y() : a.x();
    long long dMinor = xMajor ? dy : dx;
    int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    long long limit = (xMajor ? FImage->width() : FImage->height()) - 1;
    // Only the steps whose major coordinate lies on the target are visited.
    long long lo = 0, hi = n - 1;
    // Moving right, steps before major coordinate 0 or past the last column or row are skipped;
    // moving left, the same applies in mirror. The minor axis is left to the bounds test in Plot.
    if (step > 0) {
        lo = std::max(lo, -major0);
        hi = std::min(hi, limit - major0);
    } else {
        lo = std::max(lo, major0 - limit);
        hi = std::min(hi, major0);
    }
    bool drawPen = FState.Pen.Style != PS_NULL;
    // A null pen plots nothing, but the phase still advances.
    for (long long i = lo; drawPen && i <= hi; ++i) {
        long long major = major0 + step * i;
        // The minor coordinate is round(i * dMinor / n) with halves up, in integers. From (0, 0)
        // to (4, 1), steps 1 and 2 give floor(6 / 8) = 0 and floor(8 / 8) = 1, so the pixels are
        // (0, 0), (1, 0), (2, 1) and (3, 1).
        long long minor = minor0 + FloorDiv(2 * i * dMinor + n, 2 * n);
        int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
        // The pattern index counts from the line's start even when clipped steps are skipped, so
        // clipping does not shift the dashes.
        PlotPenPixel(x, y, int((phase + i) % 24));
    }
    // The phase after n steps, passed to the next segment so that a polyline's dashes run on
    // across its corners.
    return int((phase + n) % 24);
}

bool TDeviceContext::MoveToEx(int x, int y, TPoint* old)
{
    if (old)
        *old = FState.Position;
    FState.Position = {x, y};
    // In a path, a move starts a new figure at the mapped point.
    if (FInPath)
        FPath.push_back(QPolygon{ToDevice(x, y)});
    return true;
}

bool TDeviceContext::LineTo(int x, int y)
{
    // The current position is kept in logical coordinates and mapped on each use, so a mapping
    // change between MoveTo and LineTo applies to both ends.
    QPoint a = ToDevice(FState.Position.X, FState.Position.Y);
    QPoint b = ToDevice(x, y);
    if (FInPath) {
        // When no figure has been started, the line begins one at the current position.
        if (FPath.empty())
            FPath.push_back(QPolygon{a});
        FPath.back() << b;
    } else {
        // Each separate LineTo restarts the pattern at phase 0.
        DrawDeviceLine(a, b, 0);
    }
    FState.Position = {x, y};
    return true;
}

bool TDeviceContext::Polyline(const std::vector<TPoint>& points)
{
    // Fewer than two points fail and draw nothing; the current position is neither used nor moved.
    if (points.size() < 2)
        return false;
    if (FInPath) {
        QPolygon poly;
        for (const TPoint& p : points)
            poly << ToDevice(p.X, p.Y);
        // The points form a figure of their own; the previous figure is not continued.
        FPath.push_back(poly);
        return true;
    }
    int phase = 0;
    for (size_t i = 1; i < points.size(); ++i)
        phase = DrawDeviceLine(ToDevice(points[i - 1].X, points[i - 1].Y), ToDevice(points[i].X, points[i].Y), phase);
    return true;
}

bool TDeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    // Rectangles are not recorded in paths, so inside one this fails.
    if (FInPath)
        return false;
    QPoint p1 = ToDevice(left, top), p2 = ToDevice(right, bottom);
    int l = std::min(p1.x(), p2.x()), r = std::max(p1.x(), p2.x());
    int t = std::min(p1.y(), p2.y()), b = std::max(p1.y(), p2.y());
    // A rectangle less than one pixel wide or high draws nothing.
    if (r - l < 1 || b - t < 1)
        return true;
    bool pen = FState.Pen.Style != PS_NULL;
    if (FState.Brush.Style != BS_NULL) {
        // Without a pen the fill takes the outline's place but for the
        // right and bottom edge.
        int inset = pen ? 1 : 0;
        uint32_t color = ToPixel(FState.Brush.Color);
        // The fill stops at row b - 2 and column r - 2, because the right column and bottom row
        // belong to the outline. Rectangle(0, 0, 4, 3) with a pen outlines columns 0 to 3 and rows
        // 0 to 2, and fills only row 1, columns 1 and 2.
        for (int y = std::max(t + inset, 0); y <= std::min(b - 2, FImage->height() - 1); ++y)
            FillSpan(y, l + inset, r - 2, color, FState.Rop2);
    }
    if (!pen)
        return true;
    // For a rectangle one pixel wide or high, the outline is one line covering the whole extent.
    // Its end pixel is plotted separately because DrawDeviceLine leaves it out; a 1 by 1 rectangle
    // plots that single pixel only.
    if (r - l == 1 || b - t == 1) {
        int phase = DrawDeviceLine(QPoint(l, t), QPoint(r - 1, b - 1), 0);
        PlotPenPixel(r - 1, b - 1, phase);
        return true;
    }
    // Clockwise from the top-left corner; each line leaves out its end,
    // so every outline pixel is touched once.
    int phase = DrawDeviceLine(QPoint(l, t), QPoint(r - 1, t), 0);
    phase = DrawDeviceLine(QPoint(r - 1, t), QPoint(r - 1, b - 1), phase);
    phase = DrawDeviceLine(QPoint(r - 1, b - 1), QPoint(l, b - 1), phase);
    DrawDeviceLine(QPoint(l, b - 1), QPoint(l, t), phase);
    return true;
}

bool TDeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (FInPath)
        return false;
    QPoint p1 = ToDevice(left, top), p2 = ToDevice(right, bottom);
    long long x0 = std::min(p1.x(), p2.x()), x1 = std::max(p1.x(), p2.x());
    long long y0 = std::min(p1.y(), p2.y()), y1 = std::max(p1.y(), p2.y());
    if (x1 - x0 < 1 || y1 - y0 < 1)
        return true;
    // The ellipse inscribed in [x0, x1) x [y0, y1), in pixel-edge
    // coordinates; each row's outline covers the pixels the curve crosses
    // in that row, mirrored about the vertical axis.
    double a = (x1 - x0) / 2.0, b = (y1 - y0) / 2.0;
    // a and b are the half axes and (cx, cy) is the centre, all in pixel-edge units.
    double cx = x0 + a, cy = y0 + b;
    auto halfWidth = [&](double v) {
        double t = (v - cy) / b;
        return a * std::sqrt(std::max(0.0, 1.0 - t * t));
    };
    bool pen = FState.Pen.Style != PS_NULL;
    bool brush = FState.Brush.Style != BS_NULL;
    uint32_t brushColor = ToPixel(FState.Brush.Color);
    double meanRadius = (a + b) / 2.0;
    // Column x mirrors to x0 + x1 - 1 - x: with x0 = 0 and x1 = 10, column 7 pairs with column 2.
    long long mirror = x0 + x1 - 1;
    long long firstRow = std::max<long long>(y0, 0), lastRow = std::min<long long>(y1 - 1, FImage->height() - 1);
    for (long long y = firstRow; y <= lastRow; ++y) {
        double top = double(y), bottom = double(y + 1);
        double inner, outer;
        // A row that straddles the centre is widest at the centre and narrowest at whichever edge
        // lies farther from it.
        if (top < cy && bottom > cy) {
            inner = a;
            outer = halfWidth(std::fabs(top - cy) > std::fabs(bottom - cy) ? top : bottom);
        } else if (bottom <= cy) {
            inner = halfWidth(bottom);
            outer = halfWidth(top);
        } else {
            inner = halfWidth(top);
            outer = halfWidth(bottom);
        }
        // end is the last pixel the widest extent reaches and start the first pixel the narrowest
        // extent enters, so start to end are the right side's pixels that the curve crosses in
        // this row.
        long long end = (long long)std::ceil(cx + inner) - 1;
        // Capping start at end keeps at least one outline pixel on each side of every row.
        long long start = std::min((long long)std::floor(cx + outer), end);
        long long leftStart = mirror - end, leftEnd = mirror - start;
        if (leftEnd >= start) {
            // The two sides meet: one span.
            start = leftStart;
            // Setting leftEnd below leftStart skips both the fill and the left outline.
            leftEnd = leftStart - 1;
        }
        // Only the gap between the two outlines is filled. The bounds are clamped only to stay in
        // the int range, since FillSpan cuts the span to the target itself.
        if (brush && leftEnd + 1 <= start - 1)
            FillSpan(int(y), int(std::max<long long>(leftEnd + 1, -1)),
                     int(std::min<long long>(start - 1, FImage->width())), brushColor, FState.Rop2);
        if (!pen)
            continue;
        auto outline = [&](long long from, long long to) {
            from = std::max<long long>(from, 0);
            to = std::min<long long>(to, FImage->width() - 1);
            for (long long x = from; x <= to; ++x) {
                // The angle from the centre runs counterclockwise on screen because y is flipped.
                // Times the mean radius it approximates the arc length, which indexes the pen
                // pattern.
                double angle = std::atan2(cy - (y + 0.5), (x + 0.5) - cx);
                if (angle < 0)
                    angle += 2 * std::numbers::pi;
                PlotPenPixel(int(x), int(y), int((long long)(angle * meanRadius) % 24));
            }
        };
        outline(start, end);
        if (leftEnd >= leftStart)
            outline(leftStart, leftEnd);
    }
    return true;
}

bool TDeviceContext::FillRect(const TRect& rect, const TLogBrush& brush)
{
    // A null brush fills nothing and still succeeds.
    if (brush.Style == BS_NULL)
        return true;
    QPoint p1 = ToDevice(rect.Left, rect.Top), p2 = ToDevice(rect.Right, rect.Bottom);
    int l = std::min(p1.x(), p2.x()), r = std::max(p1.x(), p2.x());
    int t = std::min(p1.y(), p2.y()), b = std::max(p1.y(), p2.y());
    uint32_t color = ToPixel(brush.Color);
    // The right and bottom edges are excluded and the pixels are copied without the selected ROP2,
    // so FillRect of (0, 0, 2, 2) sets four pixels.
    for (int y = std::max(t, 0); y < std::min(b, FImage->height()); ++y)
        FillSpan(y, l, r - 1, color, R2_COPYPEN);
    return true;
}

// ---- Block transfers --------------------------------------------------------

namespace {

enum class TBltKind { Copy, Invert, Transparent };

// The source coordinate of destination step t of extent a (the mirror image
// when the extent is negative), mapped onto source extent sw from s by
// pixel replication.
long long SourceIndex(long long t, long long a, bool mirrored, int s, int sw)
{
    if (mirrored)
        t = a - 1 - t;
    // The source is sampled at the centre of each destination pixel. With a = 4 and sw = 2, the
    // offsets are 0, 0, 1, 1; mirrored, t = 0 reads step 3 and gives offset 1.
    return s + (long long)std::floor((t + 0.5) * sw / double(a));
}

// A copy without raster operation or colour key, clipped to a rectangle of
// the target (bounds included): whole rows at a time. Each destination
// column and row takes the source pixel SourceIndex gives it, so the result
// equals the pixel-by-pixel transfer's.
void CopyRows(QImage& dst, long long dl, long long dt, long long dw, long long dh, const QImage& src, int sx, int sy,
              int sw, int sh, QRect clip)
{
    const long long adw = std::llabs(dw), adh = std::llabs(dh);
    // The clip's bounds are inclusive, and the target's edges limit it too.
    clip &= QRect(0, 0, dst.width(), dst.height());
    long long x0 = std::max<long long>(dl, clip.left()), x1 = std::min<long long>(dl + adw, clip.right() + 1);
    long long y0 = std::max<long long>(dt, clip.top()), y1 = std::min<long long>(dt + adh, clip.bottom() + 1);
    if (x0 >= x1 || y0 >= y1)
        return;
    // The source columns of the visible destination columns; the mapping is
    // monotonic, so the columns with a source pixel form one run.
    std::vector<int> columns;
    columns.reserve(size_t(x1 - x0));
    // first stays at x1 until a column with a source pixel appears, so first >= last means there
    // is none.
    long long first = x1, last = x0;
    for (long long x = x0; x < x1; ++x) {
        long long srcX = SourceIndex(x - dl, adw, dw < 0, sx, sw);
        // Columns that map outside the source leave the target unchanged.
        if (srcX < 0 || srcX >= src.width())
            continue;
        if (first == x1)
            first = x;
        last = x + 1;
        columns.push_back(int(srcX));
    }
    if (first >= last)
        return;
    const size_t count = size_t(last - first);
    bool identity = true;
    // When the source columns are consecutive, the row is copied straight, without the column
    // lookup.
    for (size_t i = 1; i < count && identity; ++i)
        identity = columns[i] == columns[0] + int(i);
    long long previousY = -1, previousRow = -1;
    for (long long y = y0; y < y1; ++y) {
        long long srcY = SourceIndex(y - dt, adh, dh < 0, sy, sh);
        // Rows that map outside the source leave the target unchanged.
        if (srcY < 0 || srcY >= src.height())
            continue;
        auto* line = reinterpret_cast<QRgb*>(dst.scanLine(int(y))) + first;
        if (srcY == previousY) {
            // Replicated rows repeat the row drawn last.
            std::memcpy(line, reinterpret_cast<const QRgb*>(dst.constScanLine(int(previousRow))) + first,
                        count * sizeof(QRgb));
            previousRow = y;
            continue;
        }
        const auto* srcLine = reinterpret_cast<const QRgb*>(src.constScanLine(int(srcY)));
        if (identity) {
            const QRgb* from = srcLine + columns.front();
            for (size_t i = 0; i < count; ++i)
                line[i] = from[i] | 0xFF000000u;
        } else {
            for (size_t i = 0; i < count; ++i)
                line[i] = srcLine[columns[i]] | 0xFF000000u;
        }
        previousY = srcY;
        previousRow = y;
    }
}

}  // namespace

// rectClip, when given, is the whole clip as one rectangle of the target,
// and a plain copy goes by whole rows; otherwise the transfer goes row by
// row over the visible columns, each pixel inside the target kept when the
// clip mask (one byte a pixel over maskRect of the target, nothing outside
// it; nullptr: no clip) is set there.
static bool Blt(QImage& dst, QPoint p1, QPoint p2, const QImage& src, int sx, int sy, int sw, int sh, TBltKind kind,
                uint32_t key, const QRect* rectClip, const QImage* mask, const QRect& maskRect)
{
    long long dw = (long long)p2.x() - p1.x(), dh = (long long)p2.y() - p1.y();
    // A zero extent on either side transfers nothing and succeeds.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return true;
    // Only an inversion reads no source, so only it may go ahead without one.
    if (kind != TBltKind::Invert && src.isNull())
        return false;
    // A negative extent mirrors the picture.
    long long dl = std::min<long long>(p1.x(), p2.x()), dr = std::max<long long>(p1.x(), p2.x());
    long long dt = std::min<long long>(p1.y(), p2.y()), db = std::max<long long>(p1.y(), p2.y());
    long long adw = dr - dl, adh = db - dt;
    // A plain copy under a rectangular clip takes the whole-row path.
    if (kind == TBltKind::Copy && rectClip) {
        CopyRows(dst, dl, dt, dw, dh, src, sx, sy, sw, sh, *rectClip);
        return true;
    }
    // With a mask, nothing outside its rectangle can be kept, so the loops are bounded by that
    // rectangle.
    const QRect reach = mask ? maskRect & dst.rect() : dst.rect();
    const long long x0 = std::max<long long>(dl, reach.left()), x1 = std::min<long long>(dr, reach.right() + 1);
    const long long y0 = std::max<long long>(dt, reach.top()), y1 = std::min<long long>(db, reach.bottom() + 1);
    if (x0 >= x1 || y0 >= y1)
        return true;
    // The source column of each visible target column, -1 where there is none.
    std::vector<int> columns(size_t(x1 - x0), -1);
    // An inversion reads no source, so its columns stay -1 and are never used.
    if (kind != TBltKind::Invert) {
        for (long long x = x0; x < x1; ++x) {
            const long long srcX = SourceIndex(x - dl, adw, dw < 0, sx, sw);
            if (srcX >= 0 && srcX < src.width())
                columns[size_t(x - x0)] = int(srcX);
        }
    }
    // Only the RGB bits are compared with the key, so the source's alpha does not matter.
    const uint32_t keyRgb = key & 0x00FFFFFFu;
    const long long keepLeft = maskRect.left();
    for (long long y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(dst.scanLine(int(y)));
        // keep[x - keepLeft]: the mask at target column x.
        const uchar* keep = mask ? mask->constScanLine(int(y) - maskRect.top()) : nullptr;
        if (kind == TBltKind::Invert) {
            for (long long x = x0; x < x1; ++x)
                if (!keep || keep[x - keepLeft])
                    line[x] = (~line[x] & 0x00FFFFFFu) | 0xFF000000u;
            continue;
        }
        const long long srcY = SourceIndex(y - dt, adh, dh < 0, sy, sh);
        if (srcY < 0 || srcY >= src.height())
            continue;
        const auto* srcLine = reinterpret_cast<const QRgb*>(src.constScanLine(int(srcY)));
        // Offset so that column[x] is indexed by the target column.
        const int* column = columns.data() - x0;
        if (kind == TBltKind::Transparent) {
            for (long long x = x0; x < x1; ++x) {
                if ((keep && !keep[x - keepLeft]) || column[x] < 0)
                    continue;
                const uint32_t pixel = srcLine[column[x]];
                // Pixels of exactly the key colour are skipped and leave the target as it was.
                if ((pixel & 0x00FFFFFFu) != keyRgb)
                    line[x] = pixel | 0xFF000000u;
            }
        } else {
            for (long long x = x0; x < x1; ++x)
                if ((!keep || keep[x - keepLeft]) && column[x] >= 0)
                    line[x] = srcLine[column[x]] | 0xFF000000u;
        }
    }
    return true;
}

bool TDeviceContext::StretchBlt(const TRect& dest, const QImage& src, int sx, int sy, int sw, int sh, uint32_t rop)
{
    // Only these two codes are handled; any other fails without drawing.
    if (rop != SRCCOPY && rop != DSTINVERT)
        return false;
    QPoint p1 = ToDevice(dest.Left, dest.Top);
    QPoint p2 = ToDevice(dest.Right, dest.Bottom);
    // Other formats are converted so their rows read as QRgb; an inversion never reads the source.
    QImage source = rop == DSTINVERT || src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32
                        ? src
                        : src.convertToFormat(QImage::Format_RGB32);
    // No clip, or a clip of at most one rectangle, bounds a copy by a
    // rectangle; a clip of several rectangles is asked pixel by pixel.
    std::optional<QRect> rectClip;
    if (!FState.HasClip)
        rectClip = QRect(0, 0, FImage->width(), FImage->height());
    else if (FState.Clip.rectCount() <= 1)
        rectClip = FState.Clip.boundingRect();
    // A copy under a rectangle needs no mask.
    QRect maskRect;
    // An inversion still asks for the mask, which ClipMask returns as null when there is no clip.
    const QImage* mask = rectClip && rop == SRCCOPY ? nullptr : ClipMask(&maskRect);
    return Blt(*FImage, p1, p2, source, sx, sy, sw, sh, rop == DSTINVERT ? TBltKind::Invert : TBltKind::Copy, 0,
               rectClip ? &*rectClip : nullptr, mask, maskRect);
}

bool TDeviceContext::TransparentStretchBlt(const TRect& dest, const QImage& src, int sx, int sy, int sw, int sh,
                                           TColor key)
{
    QPoint p1 = ToDevice(dest.Left, dest.Top);
    QPoint p2 = ToDevice(dest.Right, dest.Bottom);
    QImage source = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32
                        ? src
                        : src.convertToFormat(QImage::Format_RGB32);
    QRect maskRect;
    // This transfer always takes the per-pixel path, so every pixel is tested against the key.
    const QImage* mask = ClipMask(&maskRect);
    // The key goes through ToPixel, so a system colour is resolved before the comparison.
    return Blt(*FImage, p1, p2, source, sx, sy, sw, sh, TBltKind::Transparent, ToPixel(key), nullptr, mask, maskRect);
}

// ---- Paths and clipping ---------------------------------------------------------

bool TDeviceContext::BeginPath()
{
    FInPath = true;
    FPathClosed = false;
    // Starting a path discards any earlier one, whether it was being recorded or already closed.
    FPath.clear();
    return true;
}

bool TDeviceContext::EndPath()
{
    // Ending fails when no path is being recorded; a closed path waits for PathToRegion.
    if (!FInPath)
        return false;
    FInPath = false;
    FPathClosed = true;
    return true;
}

bool TDeviceContext::AbortPath()
{
    FInPath = false;
    FPathClosed = false;
    FPath.clear();
    return true;
}

bool TDeviceContext::PathToRegion(QRegion* region)
{
    // Only a closed path converts, and it is consumed, so a second call fails until another path
    // is closed.
    if (!region || !FPathClosed)
        return false;
    // The figures that make an area, moved to put the first point at (0, 0).
    std::vector<QPolygon> figures;
    QPoint at;
    for (const QPolygon& figure : FPath) {
        // Figures of fewer than three points enclose no area and are dropped.
        if (figure.size() < 3)
            continue;
        if (figures.empty())
            at = figure.first();
        // Shifting every figure by the first figure's first point lets the same outline, drawn at
        // another place, match a kept region.
        figures.push_back(figure.translated(-at));
    }
    FPath.clear();
    FPathClosed = false;
    // Scan-converting an outline costs in the rows it spans, whatever part
    // of it the target shows; moving a region made before costs little.
    constexpr size_t KeptRegions = 8;
    auto& regions = FKept->PathRegions;
    auto kept =
        std::find_if(regions.begin(), regions.end(), [&](const TKept::TPathRegion& r) { return r.Figures == figures; });
    if (kept == regions.end()) {
        QRegion result;
        // Figures combine by XOR, so where two figures overlap the area is left out.
        for (const QPolygon& figure : figures)
            result = result.xored(QRegion(figure, Qt::OddEvenFill));
        ++FKept->RegionsBuilt;
        // With eight regions kept, the oldest one, at the front, is dropped.
        if (regions.size() == KeptRegions)
            regions.erase(regions.begin());
        regions.push_back({std::move(figures), std::move(result)});
    } else {
        // A reused region moves to the back, so the front is always the least recently used;
        // either way, the region needed is now last.
        std::rotate(kept, kept + 1, regions.end());
    }
    // Drawing reaches only the target's rows: a face drawn into a band of a
    // page gets a clip of the band's rows, and what uses the clip costs in
    // those rows alone.
    *region = MovedRows(regions.back().Region, at, 0, FImage->height() - 1);
    return true;
}

int TDeviceContext::SelectClipRgn(const QRegion* region)
{
    // Any change of clip invalidates the cached mask.
    FClipMaskValid = false;
    if (!region) {
        // A null region removes the clip entirely.
        FState.HasClip = false;
        FState.Clip = QRegion();
        return SIMPLEREGION;
    }
    FState.HasClip = true;
    FState.Clip = *region;
    // An empty region is still a clip, one with nothing inside.
    if (region->isEmpty())
        return NULLREGION;
    return region->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect TDeviceContext::VisibleRect() const
{
    const QRect target(0, 0, FImage->width(), FImage->height());
    // The rectangle that drawing can reach: the target, cut to the clip's bounds.
    return FState.HasClip ? target.intersected(FState.Clip.boundingRect()) : target;
}

// ---- State ------------------------------------------------------------------------

int TDeviceContext::SaveDC()
{
    // Saves a copy of the whole state, clip and mapping included, and returns the new depth,
    // counting from 1.
    FSaved.push_back(FState);
    return int(FSaved.size());
}

bool TDeviceContext::RestoreDC(int saved)
{
    // A negative level counts back from the top: with three saved states, -1 gives 3 and -3 gives
    // 1.
    int level = saved < 0 ? int(FSaved.size()) + saved + 1 : saved;
    if (level < 1 || level > int(FSaved.size()))
        return false;
    FState = FSaved[size_t(level - 1)];
    // The restored level and every level above it are discarded; the levels below remain.
    FSaved.resize(size_t(level - 1));
    // The restored clip may differ, so the cached mask is invalidated.
    FClipMaskValid = false;
    return true;
}
