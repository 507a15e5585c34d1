/*
 * Implements the disc template. Its guides are four concentric circles around the face centre, its
 * clip is a polyline circle covering the disc plus bleed, and fitting toggles an object between
 * the full face and the bare disc. Centre scales half the 128 mm face size and adds the origin,
 * and every drawing method takes its radii about that point.
 */
#include "model/TemplateCD.h"
#include "platform/streams/PropertyTable.h"
#include "platform/drawing/TruncToInt.h"

namespace {
TComponent* CreateTemplateCD(TComponent* owner)
{
    return new TTemplateCD(owner);
}

void DrawCircle(TCanvas& canvas, const TMmPoint& c, double r)
{
    // This is the circle's bounding box, truncated: centre 64 and radius 59 give 5..123.
    canvas.Ellipse(TruncToInt(c.X - r), TruncToInt(c.Y - r), TruncToInt(c.X + r), TruncToInt(c.Y + r));
}
}  // namespace

TTemplateCD::TTemplateCD(TComponent* owner) : TTemplate(owner)
{
    // Registration runs each time a CD template is constructed.
    RegisterKind(StreamClass());
}

const TPropertyTable& TTemplateCD::ClassTable()
{
    static const TPropertyTable table("TTemplateCD", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateCD::GetPropertyTable() const
{
    return ClassTable();
}

const TComponentClass& TTemplateCD::StreamClass()
{
    static const TComponentClass cls{"TTemplateCD", &CreateTemplateCD, &TTemplate::StreamClass()};
    return cls;
}

TMmPoint TTemplateCD::Centre(const TMmPoint& origin, double scale) const
{
    return origin + TMmPoint(GetWidth() / 2, GetHeight() / 2) * scale;
}

void TTemplateCD::DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale)
{
    const TMmPoint c = Centre(origin, scale);
    BeginGuidePen(canvas);
    // The bleed edges (outer plus bleed, and hole minus bleed) are dotted; the cut edges are
    // solid.
    canvas.Pen.Style = psDot;
    DrawCircle(canvas, c, (GetOuterRadius() + GetBleed()) * scale);
    canvas.Pen.Style = psSolid;
    DrawCircle(canvas, c, GetOuterRadius() * scale);
    DrawCircle(canvas, c, GetHoleRadius() * scale);
    canvas.Pen.Style = psDot;
    // The hole minus the bleed is 20.46 - 5 = 15.46 mm.
    DrawCircle(canvas, c, (GetHoleRadius() - GetBleed()) * scale);
    EndGuidePen(canvas);
}

void TTemplateCD::SetClipRegion(TCanvas& canvas, const TMmPoint& origin, double scale)
{
    const TMmPoint c = Centre(origin, scale);
    const double r = (GetOuterRadius() + GetBleed()) * scale;
    // The bounding rectangle is widened by one unit on each side, so the radius is r + 1: at scale
    // 1 that is 64 + 1 = 65.
    SelectClipPath(canvas,
                   [&] { DrawCirclePolyline(canvas, TMmRect(c.X - r - 1, c.Y - r - 1, c.X + r + 1, c.Y + r + 1)); });
}

void TTemplateCD::FitObject(TGraphicObject& object)
{
    const double b = GetBleed();
    const double d = 2 * GetOuterRadius();
    // Full-face bounds 0..128 become 5..123, the disc's own square. Any other bounds go back to
    // the full face.
    if (HasBounds(object, FullBox()))
        SetBounds(object, TMmRect(b, b, b + d, b + d));
    else
        SetBounds(object, FullBox());
}
