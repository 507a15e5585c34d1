#pragma once
// The tray card: 150 x 118 mm with 5 mm of bleed; its inner panel leaves
// out a 6 mm strip at each side.
#include "model/Template.h"

class TTemplateTrayCard : public TTemplate {
public:
    explicit TTemplateTrayCard(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();

    void DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // The whole face with its bleed.
    void SetClipRegion(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // Full face, then the trim box, then the inner panel, then full face.
    void FitObject(TGraphicObject& object) override;
    double GetWidth() const override { return GetTrimBox().Right + 2 * GetBleed(); }
    double GetHeight() const override { return GetTrimBox().Bottom + 2 * GetBleed(); }
    double GetBleed() const override { return 5.0; }

    // The label without bleed, with its top-left corner at (0, 0).
    TMmRect GetTrimBox() const { return TMmRect(0, 0, 150, 118); }
    // The card less its two side strips.
    TMmRect GetInnerPanel() const { return TMmRect(6, 0, 144, 118); }
};
