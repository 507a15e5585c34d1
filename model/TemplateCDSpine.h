#pragma once
// The spine strip of a CD case: 6 x 118 mm with 2.5 mm of bleed.
#include "model/Template.h"

class TTemplateCDSpine : public TTemplate {
public:
    explicit TTemplateCDSpine(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();

    void DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // The whole face with its bleed.
    void SetClipRegion(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // Full face, then the trim box, then full face again.
    void FitObject(TGraphicObject& object) override;
    double GetWidth() const override { return GetTrimBox().Right + 2 * GetBleed(); }
    double GetHeight() const override { return GetTrimBox().Bottom + 2 * GetBleed(); }
    double GetBleed() const override { return 2.5; }

    // The label without bleed, with its top-left corner at (0, 0).
    TMmRect GetTrimBox() const { return TMmRect(0, 0, 6, 118); }
};
