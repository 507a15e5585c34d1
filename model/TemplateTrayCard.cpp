/*
 * Sets up the tray card template, a rectangular template that adds inner-panel guides and one
 * extra step in the fitting cycle. Both the guides and the fitting shift the inner panel by the
 * bleed, because face coordinates start at the corner of the bleed area.
 */
#include "model/TemplateTrayCard.h"
#include "platform/streams/PropertyTable.h"

namespace {
TComponent* CreateTemplateTrayCard(TComponent* owner)
{
    return new TTemplateTrayCard(owner);
}
}  // namespace

TTemplateTrayCard::TTemplateTrayCard(TComponent* owner) : TRectTemplate(owner, TMmRect(0, 0, 150, 118), 5.0)
{
    RegisterKind(StreamClass());
}

const TPropertyTable& TTemplateTrayCard::ClassTable()
{
    static const TPropertyTable table("TTemplateTrayCard", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateTrayCard::GetPropertyTable() const
{
    return ClassTable();
}

const TComponentClass& TTemplateTrayCard::StreamClass()
{
    static const TComponentClass cls{"TTemplateTrayCard", &CreateTemplateTrayCard, &TTemplate::StreamClass()};
    return cls;
}

// The origin argument is unused, so the guides depend only on the scale.
void TTemplateTrayCard::DrawGuides(TCanvas& canvas, const TMmPoint&, double scale)
{
    BeginGuidePen(canvas);
    DrawRectangleGuides(canvas, scale);
    // The panel 6..144 x 0..118 shifts to 11..149 x 5..123.
    const TMmRect panel = GetInnerPanel() + TMmPoint(GetBleed(), GetBleed());
    canvas.Pen.Style = psDot;
    DrawMmLine(canvas, TMmPoint(panel.Left, panel.Top) * scale, TMmPoint(panel.Left, panel.Bottom) * scale);
    DrawMmLine(canvas, TMmPoint(panel.Right, panel.Top) * scale, TMmPoint(panel.Right, panel.Bottom) * scale);
    EndGuidePen(canvas);
}

void TTemplateTrayCard::FitObject(TGraphicObject& object)
{
    const TMmPoint bleed(GetBleed(), GetBleed());
    // Only an object lying exactly on the shifted trim box steps on to the inner panel. Any other
    // bounds follow the rectangle template's own cycle.
    if (HasBounds(object, GetTrimBox() + bleed))
        SetBounds(object, GetInnerPanel() + bleed);
    else
        TRectTemplate::FitObject(object);
}
