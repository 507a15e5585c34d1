#pragma once
// A clipart picture of a label face. Unlike the background it may be drawn
// transparent (leaving out the colour of its bottom-left pixel), its
// default place is a 25 mm picture near the top of the face, and in
// streams its picture is stored as PNG (JPEG under rules that say so).
#include "model/BackgroundObject.h"
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

class TTemplate;

class TClipartObject : public TBackgroundObject {
public:
    // Longer side of a clipart at its default size, mm.
    static constexpr double DefaultSide = 25.0;
    // Under rules that store cliparts as JPEG, a transparent clipart leaves
    // out, besides its key colour, the pixels within this many levels of it
    // on each channel that join a pixel of the key colour through such
    // pixels: the plain ground that JPEG moves some levels off beside a hard
    // edge (up to about 30 beside a neutral outline at the quality it is
    // saved with). A light part of the picture that is not joined to the
    // ground that way keeps its colour.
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
    // pixel's), under JPEG storage with the near pixels joined to it (see
    // JpegKeyTolerance). The picture's own pixels are never changed.
    void Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale) override;
    // Keeps the picture's aspect ratio with the longer side DefaultSide,
    // centred horizontally with one eighth of the free height above it.
    void PlaceDefault(TModel* face) override;
    // The default placement on a template (none: the picture's own size).
    void PlaceOnTemplate(TTemplate* layout);
    void DefineProperties(TFiler& filer) override;

protected:
    void DoSetBitmap(const TBitmap* bitmap) override;
    // The picture as a PNG file; nothing for an empty picture. Under JPEG
    // storage the JPEG data the picture was read from (or taken over with
    // it by AssignFrom) while the picture is unchanged, so that saving again
    // loses nothing; otherwise the picture's own pixels encoded, transparent
    // or not.
    TEncoding BitmapDataEncoding() override;
    // A picture taken as decoded (PNG, or JPEG under JPEG storage, whose
    // data is kept for BitmapDataEncoding); no data gives an empty picture.
    void ReadBitmapData(TStream& stream) override;

private:
    // The picture as a transparent one is drawn under JPEG storage: the near
    // pixels joined to the key colour set to the key exactly, every other
    // pixel as it is. Made again when the picture has changed; it shares
    // the picture's pixels when there is nothing to set.
    const TBitmap& KeyedPicture();
    // The JPEG data the picture was read from, when the picture has not
    // changed since.
    std::shared_ptr<const std::vector<uint8_t>> StoredData() const;

    bool FTransparent = true;
    std::unique_ptr<TBitmap> FKeyed;
    qint64 FKeyedFrom = 0;
    // JPEG data read with the picture, and the picture it holds.
    std::shared_ptr<const std::vector<uint8_t>> FStored;
    qint64 FStoredFor = 0;
};
