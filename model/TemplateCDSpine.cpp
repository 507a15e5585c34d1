#include "model/TemplateCDSpine.h"
#include "platform/PropertyTable.h"

namespace {
TComponent* CreateTemplateCDSpine(TComponent* owner) { return new TTemplateCDSpine(owner); }
} // namespace

TTemplateCDSpine::TTemplateCDSpine(TComponent* owner) : TTemplate(owner) { RegisterKind(StreamClass()); }

const TPropertyTable& TTemplateCDSpine::ClassTable()
{
    static const TPropertyTable table("TTemplateCDSpine", &TTemplate::ClassTable());
    return table;
}

const TPropertyTable& TTemplateCDSpine::GetPropertyTable() const { return ClassTable(); }

const TComponentClass& TTemplateCDSpine::StreamClass()
{
    static const TComponentClass cls{"TTemplateCDSpine", &CreateTemplateCDSpine, &TTemplate::StreamClass()};
    return cls;
}

void TTemplateCDSpine::DrawGuides(TCanvas& canvas, const TMmPoint&, double scale)
{
    BeginGuidePen(canvas);
    DrawRectangleGuides(canvas, GetTrimBox(), scale);
    EndGuidePen(canvas);
}

void TTemplateCDSpine::SetClipRegion(TCanvas& canvas, const TMmPoint&, double scale) { ClipToFullBox(canvas, scale); }

void TTemplateCDSpine::FitObject(TGraphicObject& object) { FitRectangle(object, GetTrimBox()); }
