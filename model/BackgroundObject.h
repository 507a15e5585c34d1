#pragma once
// The background picture of a label face: a bitmap stretched over the
// object's bounds. The picture stays decoded in memory with 32 bits per
// pixel; in streams it is stored as JPEG in the binary property "Bitmap".
#include "model/EditionRules.h"
#include "model/GraphicObject.h"
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <stop_token>

class TBitmap;
class TStream;
template <class T>
class TAsideWork;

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
    // Makes the image the picture, as SetBitmap does with a copy (32 bits
    // per pixel, not transparent, the object marked modified), without
    // copying its pixels: an image handed over with std::move, or one whose
    // other holders let go of it, has the picture as its only owner.
    void TakeImage(QImage image);
    // True when the picture has no pixels.
    bool IsEmpty();
    // Enlarges the picture by pixel replication until its shorter side is
    // MinimumSide pixels; a picture that would then lie beyond the picture
    // bound (PictureBounds.h) is refused with an Exception and stays as it
    // was. A
    // picture large enough keeps its pixels, uncopied, and is made 32 bits
    // per pixel as a same-size copy would make it.
    void ResampleToMinimum();
    // The picture enlarged as ResampleToMinimum enlarges a picture; one that
    // needs no enlarging comes back as it is, uncopied. Throws as
    // ResampleToMinimum does.
    static QImage EnlargedToMinimum(QImage picture);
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

    // Starts encoding the picture as its stream data on an aside thread, so
    // that the pictures of a set being saved encode side by side; the next
    // WriteBitmapData writes what came of it (or encodes the picture itself
    // when the picture changed since). DropPreparedData forgets encoding
    // not written.
    void PrepareBitmapData();
    // Waits for the encoding PrepareBitmapData started; the size of the
    // stream data it made (0 without one).
    int64_t FinishPreparedData();
    void DropPreparedData();

protected:
    // Encoding that needs nothing of the object: the picture's stream data.
    using TEncoding = std::function<std::vector<uint8_t>(const std::stop_token& stop)>;

    virtual TBitmap* DoGetBitmap();
    virtual void DoSetBitmap(const TBitmap* bitmap);
    // The picture as its stream data: JPEG data, nothing for an empty
    // picture. Made on the object's thread; what it returns runs anywhere.
    virtual TEncoding BitmapDataEncoding();
    // Writes the picture's stream data.
    virtual void WriteBitmapData(TStream& stream);
    // A JPEG picture from the whole stream; no data gives an empty picture.
    virtual void ReadBitmapData(TStream& stream);
    // Reads the picture as ReadBitmapData does; the JPEG data it was decoded
    // from (nothing for an empty picture).
    std::vector<uint8_t> ReadJpegPicture(TStream& stream);
    // Defines the binary property "Bitmap" over the two operations above.
    void DefineBitmapProperty(TFiler& filer);
    // picture as JPEG data (nothing for an empty picture); the pixels are
    // shared with the picture, not copied.
    static TEncoding JpegEncoding(const QImage& picture);
    // Stretches picture over the object's bounds (nothing for an empty one).
    void DrawPicture(TCanvas& canvas, const TMmPoint& origin, double scale, const TBitmap& picture) const;

    std::unique_ptr<TBitmap> FBitmap;
    const TEditionRules* FRules = &TEditionRules::Main();

private:
    // The encoding PrepareBitmapData started, what came of it once it is
    // finished, and the picture it encodes.
    std::unique_ptr<TAsideWork<std::vector<uint8_t>>> FPrepared;
    std::vector<uint8_t> FPreparedData;
    bool FPreparedDone = false;
    qint64 FPreparedPicture = 0;
};
