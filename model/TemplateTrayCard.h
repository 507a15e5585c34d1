#pragma once
// The tray card: 150 x 118 mm with 5 mm of bleed; its inner panel leaves
// out a 6 mm strip at each side.
#include "model/RectTemplate.h"

class TTemplateTrayCard : public TRectTemplate {
public:
    explicit TTemplateTrayCard(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();

    // Adds the dotted edges of the inner panel.
    void DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // Full face, then the trim box, then the inner panel, then full face.
    void FitObject(TGraphicObject& object) override;

    // The card less its two side strips.
    TMmRect GetInnerPanel() const { return TMmRect(6, 0, 144, 118); }
};
