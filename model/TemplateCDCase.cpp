#include "model/TemplateCDCase.h"
#include "platform/PropertyTable.h"

namespace {
TComponent* CreateTemplateCDCase(TComponent* owner) { return new TTemplateCDCase(owner); }
} // namespace

TTemplateCDCase::TTemplateCDCase(TComponent* owner) : TTemplate(owner) { RegisterKind(StreamClass()); }

const TPropertyTable& TTemplateCDCase::ClassTable()
{
    static const TPropertyTable table("TTemplateCDCase", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateCDCase::GetPropertyTable() const { return ClassTable(); }

const TComponentClass& TTemplateCDCase::StreamClass()
{
    static const TComponentClass cls{"TTemplateCDCase", &CreateTemplateCDCase, &TTemplate::StreamClass()};
    return cls;
}

void TTemplateCDCase::DrawGuides(TCanvas& canvas, const TMmPoint&, double scale)
{
    BeginGuidePen(canvas);
    DrawRectangleGuides(canvas, GetTrimBox(), scale);
    EndGuidePen(canvas);
}

void TTemplateCDCase::SetClipRegion(TCanvas& canvas, const TMmPoint&, double scale) { ClipToFullBox(canvas, scale); }

void TTemplateCDCase::FitObject(TGraphicObject& object) { FitRectangle(object, GetTrimBox()); }
