#pragma once
// The disc label: a circle of outer radius 59 mm with a hole of 20.46 mm,
// 5 mm of bleed, 128 x 128 mm in all.
#include "model/Template.h"

class TTemplateCD : public TTemplate {
public:
    explicit TTemplateCD(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    static const TComponentClass& StreamClass();

    void DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // The disc with its bleed plus one logical unit; the hole is not cut
    // out, a disc label prints over its hole area.
    void SetClipRegion(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // Full face, then the disc without bleed, then full face again.
    void FitObject(TGraphicObject& object) override;
    double GetWidth() const override { return (GetOuterRadius() + GetBleed()) * 2; }
    double GetHeight() const override { return (GetOuterRadius() + GetBleed()) * 2; }
    double GetBleed() const override { return 5.0; }

    // The radii are fixed; their setters change nothing.
    virtual double GetOuterRadius() const { return 59.0; }
    virtual void SetOuterRadius(double) {}
    virtual double GetHoleRadius() const { return 20.46; }
    virtual void SetHoleRadius(double) {}

private:
    TMmPoint Centre(const TMmPoint& origin, double scale) const;
};
