/*
 * Draws guides, clips and fits objects for the rectangular faces from the trim box and bleed
 * alone, ignoring the origin argument.
 */
#include "model/RectTemplate.h"

TRectTemplate::TRectTemplate(TComponent* owner, const TMmRect& trimBox, double bleed)
    : TTemplate(owner), FTrimBox(trimBox), FBleed(bleed)
{}

void TRectTemplate::DrawGuides(TCanvas& canvas, const TMmPoint&, double scale)
{
    BeginGuidePen(canvas);
    DrawRectangleGuides(canvas, scale);
    EndGuidePen(canvas);
}

void TRectTemplate::DrawRectangleGuides(TCanvas& canvas, double scale)
{
    // The rectangle kinds place their lines without the origin.
    canvas.Pen.Style = psDot;
    DrawMmRectOutline(canvas, FullBox() * scale);
    canvas.Pen.Style = psSolid;
    // The trim box starts at (0, 0), so it is shifted by the bleed on both axes; with bleed 3 its
    // top-left corner lands at (3, 3) before scaling.
    DrawMmRectOutline(canvas, (FTrimBox + TMmPoint(FBleed, FBleed)) * scale);
}

void TRectTemplate::SetClipRegion(TCanvas& canvas, const TMmPoint&, double scale)
{
    SelectClipPath(canvas, [&] { DrawMmRectOutline(canvas, FullBox() * scale); });
}

void TRectTemplate::FitObject(TGraphicObject& object)
{
    // An object covering the full face goes to the trim box and any other to the full face, so
    // repeated fits alternate.
    if (HasBounds(object, FullBox()))
        SetBounds(object, FTrimBox + TMmPoint(FBleed, FBleed));
    else
        SetBounds(object, FullBox());
}
