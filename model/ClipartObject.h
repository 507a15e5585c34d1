#pragma once
// A clipart picture of a label face. Unlike the background it may be drawn
// transparent (leaving out the colour of its bottom-left pixel), its
// default place is a 25 mm picture near the top of the face, and in
// streams its picture is stored as PNG (JPEG under rules that say so).
#include "model/BackgroundObject.h"
#include <QtGlobal>

class TTemplate;

class TClipartObject : public TBackgroundObject {
public:
    // Longer side of a clipart at its default size, mm.
    static constexpr double DefaultSide = 25.0;
    // Under rules that store cliparts as JPEG, a transparent clipart leaves
    // out every pixel within this many levels of its key colour on each
    // channel. JPEG moves the plain colour beside a hard edge some levels
    // off (up to about 30 beside a neutral outline at the quality it is
    // saved with, save after save); those pixels are the key colour the
    // picture was drawn with.
    static constexpr int JpegKeyTolerance = 32;

    explicit TClipartObject(TComponent* owner = nullptr);
    ~TClipartObject() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    static const TComponentClass& StreamClass();

    bool GetTransparent() const { return FTransparent; }
    // Does not mark the object modified; the caller decides.
    void SetTransparent(bool value);
    // The source's bounds, a copy of its picture and its transparency.
    void AssignFrom(TClipartObject& source);

    // A transparent picture leaves out its key colour (the bottom-left
    // pixel's), under JPEG storage with JpegKeyTolerance.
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
    // The picture as a PNG file; an empty picture writes nothing. Under
    // JPEG storage a transparent picture is written as it is drawn, every
    // pixel within JpegKeyTolerance of its key colour set to the key.
    void WriteBitmapData(TStream& stream) override;
    // A PNG picture taken as decoded; no data gives an empty picture. Under
    // JPEG storage a picture that is transparent once loaded is keyed as it
    // is drawn (in Loaded()).
    void ReadBitmapData(TStream& stream) override;

private:
    // The picture with every pixel within JpegKeyTolerance of its key colour
    // set to the key exactly; made again when the picture has changed, and
    // sharing the picture's pixels when none is near the key.
    const TBitmap& KeyedPicture();

    bool FTransparent = true;
    std::unique_ptr<TBitmap> FKeyed;
    qint64 FKeyedFrom = 0;
    // The picture was read from JPEG data since the last Loaded().
    bool FReadAsJpeg = false;
};
