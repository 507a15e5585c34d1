#pragma once
// The rectangular label kinds: a trim box with its top-left corner at
// (0, 0) and a bleed margin around it. Guides show the full face dotted and
// the trim box solid; the clip region is the whole face; fitting cycles
// between the full face and the trim box.
#include "model/Template.h"

class TRectTemplate : public TTemplate {
public:
    void DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    void SetClipRegion(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    void FitObject(TGraphicObject& object) override;
    double GetWidth() const override { return FTrimBox.Right + 2 * FBleed; }
    double GetHeight() const override { return FTrimBox.Bottom + 2 * FBleed; }
    double GetBleed() const override { return FBleed; }

    // The label without bleed.
    TMmRect GetTrimBox() const { return FTrimBox; }

protected:
    TRectTemplate(TComponent* owner, const TMmRect& trimBox, double bleed);
    // The guide lines, drawn with the guide pen already set.
    void DrawRectangleGuides(TCanvas& canvas, double scale);

private:
    TMmRect FTrimBox;
    double FBleed;
};
