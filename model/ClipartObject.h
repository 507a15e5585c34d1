#pragma once
// A clipart picture of a label face. Unlike the background it may be drawn
// transparent (leaving out the colour of its bottom-left pixel), its
// default place is a 25 mm picture near the top of the face, and in
// streams its picture is stored as PNG (JPEG under rules that say so).
#include "model/BackgroundObject.h"

class TTemplate;

class TClipartObject : public TBackgroundObject {
public:
    // Longer side of a clipart at its default size, mm.
    static constexpr double DefaultSide = 25.0;

    explicit TClipartObject(TComponent* owner = nullptr);

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    static const TComponentClass& StreamClass();

    bool GetTransparent() const { return FTransparent; }
    // Does not mark the object modified; the caller decides.
    void SetTransparent(bool value);
    // The source's bounds, a copy of its picture and its transparency.
    void AssignFrom(TClipartObject& source);

    void Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale) override;
    // Keeps the picture's aspect ratio with the longer side DefaultSide,
    // centred horizontally with one eighth of the free height above it.
    void PlaceDefault(TModel* face) override;
    // The default placement on a template (none: the picture's own size).
    void PlaceOnTemplate(TTemplate* layout);
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

protected:
    void DoSetBitmap(const TBitmap* bitmap) override;
    // The picture as a PNG file (JPEG under rules that say so); nothing for
    // an empty picture.
    TEncoding BitmapDataEncoding() const override;
    // A PNG picture taken as decoded; no data gives an empty picture.
    void ReadBitmapData(TStream& stream) override;

private:
    bool FTransparent = true;
};
