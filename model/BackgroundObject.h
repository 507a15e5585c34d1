#pragma once
// The background picture of a label face: a bitmap stretched over the
// object's bounds. The picture stays decoded in memory with 32 bits per
// pixel; in streams it is stored as JPEG in the binary property "Bitmap".
#include "model/EditionRules.h"
#include "model/GraphicObject.h"
#include <memory>

class TBitmap;
class TStream;

class TBackgroundObject : public TGraphicObject {
public:
    // The shorter side, in pixels, that ResampleToMinimum enlarges to.
    static constexpr int MinimumSide = 200;

    explicit TBackgroundObject(TComponent* owner = nullptr);
    ~TBackgroundObject() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    static const TComponentClass& StreamClass();

    // The rules for taking bitmaps, showing the selection and (cliparts)
    // storing the picture; the face a picture is placed on sets them.
    const TEditionRules& GetRules() const { return *FRules; }
    void SetRules(const TEditionRules& rules) { FRules = &rules; }

    // The picture; the object keeps ownership.
    TBitmap* GetBitmap() { return DoGetBitmap(); }
    // Copies the bitmap into the picture (none empties it), makes it 32 bits
    // per pixel and marks the object modified. The picture itself is ignored.
    // Under rules without the self check the copy keeps its pixel format and
    // the object is marked modified even for its own picture.
    void SetBitmap(const TBitmap* bitmap) { DoSetBitmap(bitmap); }
    // True when the picture has no pixels.
    bool IsEmpty();
    // Enlarges the picture by pixel replication until its shorter side is
    // MinimumSide pixels; a picture that would then exceed the largest
    // bitmap side is refused with an Exception and stays as it was.
    void ResampleToMinimum();
    // The source's bounds and a copy of its picture.
    void AssignFrom(TBackgroundObject& source);

    void Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale) override;
    // A not-xor outline of the bounds: solid for the current object, dotted
    // otherwise; or, under rules without the outline, the graphic object's
    // corner handles.
    void DrawSelection(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // The next bounds in the face template's fitting cycle.
    void PlaceDefault(TModel* face) override;
    void DefineProperties(TFiler& filer) override;

protected:
    virtual TBitmap* DoGetBitmap();
    virtual void DoSetBitmap(const TBitmap* bitmap);
    // The picture as JPEG data; an empty picture writes nothing.
    virtual void WriteBitmapData(TStream& stream);
    // A JPEG picture from the whole stream; no data gives an empty picture.
    virtual void ReadBitmapData(TStream& stream);
    // Defines the binary property "Bitmap" over the two operations above.
    void DefineBitmapProperty(TFiler& filer);
    // picture as JPEG data (nothing for an empty picture).
    static void WriteJpeg(TStream& stream, const TBitmap& picture);
    // Stretches picture over the object's bounds (nothing for an empty one).
    void DrawPicture(TCanvas& canvas, const TMmPoint& origin, double scale, const TBitmap& picture) const;

    std::unique_ptr<TBitmap> FBitmap;
    const TEditionRules* FRules = &TEditionRules::Main();
};
