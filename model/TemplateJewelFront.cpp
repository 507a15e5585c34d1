#include "model/TemplateJewelFront.h"
#include "platform/PropertyTable.h"

namespace {
TComponent* CreateTemplateJewelFront(TComponent* owner) { return new TTemplateJewelFront(owner); }
} // namespace

TTemplateJewelFront::TTemplateJewelFront(TComponent* owner) : TTemplate(owner) { RegisterKind(StreamClass()); }

const TPropertyTable& TTemplateJewelFront::ClassTable()
{
    static const TPropertyTable table("TTemplateJewelFront", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateJewelFront::GetPropertyTable() const { return ClassTable(); }

const TComponentClass& TTemplateJewelFront::StreamClass()
{
    static const TComponentClass cls{"TTemplateJewelFront", &CreateTemplateJewelFront, &TTemplate::StreamClass()};
    return cls;
}

void TTemplateJewelFront::DrawGuides(TCanvas& canvas, const TMmPoint&, double scale)
{
    BeginGuidePen(canvas);
    DrawRectangleGuides(canvas, GetTrimBox(), scale);
    EndGuidePen(canvas);
}

void TTemplateJewelFront::SetClipRegion(TCanvas& canvas, const TMmPoint&, double scale) { ClipToFullBox(canvas, scale); }

void TTemplateJewelFront::FitObject(TGraphicObject& object) { FitRectangle(object, GetTrimBox()); }
