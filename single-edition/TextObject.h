#pragma once
// The single edition's text: straight lines only, drawn through the canvas's
// font object at ten times the font size with upright glyphs (the rotation
// turns only the lines' start points about the top-left corner). Its Right
// and Bottom are the edges its lines reached when last drawn or measured;
// they start at 100 mm and are never stored. Streamed under the class name
// "TTextObject" with the first eight text properties and no circle ones.
#include "model/TextObject.h"

namespace single {

class TTextObject : public ::TTextObject {
public:
    // designPpi: the resolution texts are measured at; 0 takes the screen's
    // (96 without a screen).
    explicit TTextObject(TComponent* owner = nullptr, int designPpi = 0);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    static const TComponentClass& StreamClass();

    int GetDesignPPI() const { return FDesignPPI; }

    // Draws the lines upright at their turned start points and sets the
    // measured edges. The canvas font is used at the design resolution on
    // every canvas, so a printer's canvas gets the sizes the screen shows;
    // it keeps the text's font at ten times its size afterwards.
    void Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale) override;
    // The not-xor outline from (Left, Top) to the turned (Right, Bottom).
    void DrawSelection(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // Whether the bounds hold the point; a text without lines is hit at its
    // degenerate box.
    bool HitTest(const TMmPoint& point) override;
    // The graphic object's placement: (0, 0) and the measured edges stay.
    void PlaceDefault(TModel* face) override;
    // The normalised box of (Left, Top) and (Right, Bottom) turned about
    // (Left, Top) by the rotation.
    TMmRect GetBounds() override;
    TMmRect GetOuterBounds() override { return GetBounds(); }
    // The unturned box: texts that differ only in rotation count as equal.
    TMmRect GetComparisonBounds() override;

protected:
    double DoGetRight() const override { return GetMeasuredRight(); }
    double DoGetBottom() const override { return GetMeasuredBottom(); }
    // Store nothing; a value other than the measured edge marks the text
    // modified.
    void DoSetRight(double value) override;
    void DoSetBottom(double value) override;

private:
    int FDesignPPI;
};

}  // namespace single
