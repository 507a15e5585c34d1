/*
 * Holds the behaviour that all label templates share: streaming registration, the pen and clip
 * handling for guides, bounds fitting, and free drawing helpers that truncate logical coordinates.
 * Each kind calls RegisterKind from its constructor and draws its guides between BeginGuidePen and
 * EndGuidePen. A kind builds its clip region by handing an outline drawer to SelectClipPath, which
 * records the drawing as a path. FitObject and the bounds helpers let a kind step an object
 * through preset rectangles by comparing the object's current bounds with them.
 */
#include "model/Template.h"
#include "platform/streams/PropertyTable.h"
#include "platform/drawing/TruncToInt.h"
#include <algorithm>
#include <cmath>

TTemplate::TTemplate(TComponent* owner) : TComponent(owner) {}

const TPropertyTable& TTemplate::ClassTable()
{
    // The table is chained to TComponent's table and adds no entries of its own.
    static const TPropertyTable table("TTemplate", &TComponent::ClassTable());
    return table;
}

const TPropertyTable& TTemplate::GetPropertyTable() const
{
    return ClassTable();
}

const TComponentClass& TTemplate::StreamClass()
{
    // It has no creator, so the base class cannot be instantiated by name while loading.
    static const TComponentClass cls{"TTemplate", nullptr};
    return cls;
}

void TTemplate::RegisterKind(const TComponentClass& kind)
{
    // Each kind's constructor calls this, so both registrations are repeated for every template
    // that is created.
    RegisterNewClass(StreamClass());
    RegisterNewClass(kind);
}

void TTemplate::ResetClipRegion(TCanvas& canvas)
{
    canvas.Handle()->SelectClipRgn(nullptr);
}

void TTemplate::FitObject(TGraphicObject& object)
{
    SetBounds(object, FullBox());
}

void TTemplate::FitBackground(TGraphicObject& object)
{
    // The qualified call bypasses any FitObject override, so a background always gets the full
    // face, even in kinds whose fit cycles.
    TTemplate::FitObject(object);
}

void TTemplate::BeginGuidePen(TCanvas& canvas)
{
    // The saved pen is held in the template, so Begin and End must be called in pairs without
    // nesting: a second Begin overwrites the saved pen.
    FSavedPenMode = canvas.Pen.Mode;
    FSavedPenStyle = canvas.Pen.Style;
    FSavedPenColor = canvas.Pen.Color;
    canvas.Pen.Mode = pmNotXor;
    canvas.Pen.Style = psDot;
    canvas.Pen.Color = clBlue;
}

void TTemplate::EndGuidePen(TCanvas& canvas)
{
    canvas.Pen.Color = FSavedPenColor;
    canvas.Pen.Mode = FSavedPenMode;
    canvas.Pen.Style = FSavedPenStyle;
}

void TTemplate::SetBounds(TGraphicObject& object, const TMmRect& bounds)
{
    object.SetLeft(bounds.Left);
    object.SetTop(bounds.Top);
    object.SetRight(bounds.Right);
    object.SetBottom(bounds.Bottom);
}

bool TTemplate::HasBounds(const TGraphicObject& object, const TMmRect& bounds)
{
    // This is exact floating-point equality, so a fitting cycle only advances when the bounds read
    // back exactly as they were set.
    return object.GetLeft() == bounds.Left && object.GetTop() == bounds.Top && object.GetRight() == bounds.Right &&
           object.GetBottom() == bounds.Bottom;
}

void DrawMmRectOutline(TCanvas& canvas, const TMmRect& rect)
{
    // Truncation is toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    const int l = TruncToInt(rect.Left), t = TruncToInt(rect.Top);
    const int r = TruncToInt(rect.Right), b = TruncToInt(rect.Bottom);
    canvas.MoveTo(l, t);
    canvas.LineTo(r, t);
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
    canvas.LineTo(l, t);
}

void DrawMmLine(TCanvas& canvas, const TMmPoint& a, const TMmPoint& b)
{
    canvas.MoveTo(TruncToInt(a.X), TruncToInt(a.Y));
    canvas.LineTo(TruncToInt(b.X), TruncToInt(b.Y));
}

std::vector<TPoint> CirclePolylinePoints(const TMmRect& rect)
{
    std::vector<TPoint> points;
    const int cx = TruncToInt((rect.Left + rect.Right) * 0.5);
    const int cy = TruncToInt((rect.Top + rect.Bottom) * 0.5);
    // The radius comes from the width alone, so a tall rectangle still gives a circle of half its
    // width.
    const int r = TruncToInt((rect.Right - rect.Left) * 0.5);
    // A circle of radius -10 or less (a mirrored rectangle) has no segments.
    const long long segments = std::min<long long>(static_cast<long long>(r) + 10, 300);
    if (segments <= 0)
        return points;
    // A rectangle 100 units wide gives r = 50, 60 segments and 61 points. A radius of 400 is
    // capped at 300 segments.
    const int n = int(segments);
    points.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // The angle runs from 0 to a full turn in n steps and is held as a float, so the last
        // point matches the first only up to rounding.
        const float angle = float(i * 6.28318530718 / n);
        points.push_back(
            Point(TruncToInt(r * std::cos(double(angle)) + cx), TruncToInt(r * std::sin(double(angle)) + cy)));
    }
    return points;
}

void DrawCirclePolyline(TCanvas& canvas, const TMmRect& rect)
{
    const std::vector<TPoint> points = CirclePolylinePoints(rect);
    // The first point starts the figure and every later point extends it.
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            canvas.MoveTo(points[i].X, points[i].Y);
        else
            canvas.LineTo(points[i].X, points[i].Y);
    }
}

void SelectClipPath(TCanvas& canvas, const std::function<void()>& outline)
{
    TDeviceContext* dc = canvas.Handle();
    // Everything outline draws between BeginPath and EndPath becomes the path rather than pixels.
    dc->BeginPath();
    outline();
    dc->EndPath();
    QRegion region;
    // When the path cannot be turned into a region, the clip region stays as it was.
    if (dc->PathToRegion(&region))
        dc->SelectClipRgn(&region);
}
