/*
 * A picture object that keeps one bitmap, draws it stretched over its bounds and streams it as
 * JPEG data in a binary "Bitmap" property. Setting a picture follows one of two rule sets, and a
 * picture can be enlarged so its shorter side reaches MinimumSide, with an Exception when the
 * result passes the picture bound. The JPEG bytes can be encoded ahead as aside work:
 * PrepareBitmapData starts it and notes the image's cacheKey, and WriteBitmapData uses the result
 * only while that key still matches. Reading decodes the JPEG, charges the picture budget and
 * takes the decoded pixels.
 */
#include "model/BackgroundObject.h"
#include "model/JPEGImageBitmap.h"
#include "model/PictureBudget.h"
#include "model/Model.h"
#include "model/Template.h"
#include "platform/application/AsideWork.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/Exception.h"
#include "platform/streams/Filer.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureBounds.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Stream.h"
#include "platform/drawing/TruncToInt.h"
#include <algorithm>
#include <cmath>

TBackgroundObject::TBackgroundObject(TComponent* owner) : TGraphicObject(owner), FBitmap(std::make_unique<TBitmap>()) {}

TBackgroundObject::~TBackgroundObject() = default;

const TPropertyTable& TBackgroundObject::ClassTable()
{
    static const TPropertyTable table("TBackgroundObject", &TGraphicObject::ClassTable());
    return table;
}

const TComponentClass& TBackgroundObject::StreamClass()
{
    static const TComponentClass cls{"TBackgroundObject",
                                     [](TComponent* owner) -> TComponent* { return new TBackgroundObject(owner); },
                                     &TGraphicObject::StreamClass()};
    return cls;
}

TBitmap* TBackgroundObject::DoGetBitmap()
{
    return FBitmap.get();
}

void TBackgroundObject::DoSetBitmap(const TBitmap* bitmap)
{
    // Without the self-check rule, handing the object its own bitmap still marks it modified, and
    // the pixel format is left as given; with the rule, that is a no-op and the result is always
    // made 32-bit.
    if (!FRules->PictureSetChecksSelf) {
        if (!bitmap)
            FBitmap->SetSize(0, 0);
        else if (bitmap != FBitmap.get())
            FBitmap->Assign(*bitmap);
        SetModified(true);
        return;
    }
    if (bitmap == FBitmap.get())
        return;
    if (bitmap)
        FBitmap->Assign(*bitmap);
    else
        FBitmap->SetSize(0, 0);
    FBitmap->SetPixelFormat(pf32bit);
    SetModified(true);
}

bool TBackgroundObject::IsEmpty()
{
    const TBitmap* b = GetBitmap();
    // Empty when either side is zero or below.
    return !(b->Width() > 0) || !(b->Height() > 0);
}

void TBackgroundObject::TakeImage(QImage image)
{
    FBitmap->SetImage(std::move(image));
    FBitmap->SetPixelFormat(pf32bit);
    FBitmap->SetTransparent(false);
    SetModified(true);
}

namespace {
// The size a picture of w x h pixels is enlarged to; an Exception when that
// lies beyond the picture bound.
QSize MinimumSize(int w, int h)
{
    // The factor scales the shorter side up to MinimumSide: were MinimumSide 200, a 100 x 50
    // picture gets factor 4 and becomes 400 x 200. A zero side keeps factor 1, which avoids
    // dividing by zero.
    double factor = 1.0;
    if (w < TBackgroundObject::MinimumSide || h < TBackgroundObject::MinimumSide) {
        const int shorter = w < h ? w : h;
        if (shorter > 0)
            factor = double(TBackgroundObject::MinimumSide) / shorter;
    }
    const double tw = std::trunc(w * factor), th = std::trunc(h * factor);
    // The bound is checked on the 64-bit values before they are narrowed to int, so an oversized
    // product cannot wrap.
    if (!PictureWithinBounds(int64_t(tw), int64_t(th)))
        throw Exception("Bitmap image is too large");
    return QSize(int(tw), int(th));
}
}  // namespace

QImage TBackgroundObject::EnlargedToMinimum(QImage picture)
{
    // MinimumSize may throw here, before any pixels are touched.
    const QSize size = MinimumSize(picture.width(), picture.height());
    // A copy at the same size would hold the same pixels: a photo of many
    // megapixels is not copied for nothing.
    if (picture.isNull() || size == picture.size())
        return picture;
    TBitmap source;
    source.SetImage(std::move(picture));
    TBitmap temp;
    temp.SetPixelFormat(pf32bit);
    temp.SetSize(size.width(), size.height());
    // Stretches the whole source onto the larger 32-bit bitmap.
    temp.Canvas()->CopyRect(Rect(0, 0, temp.Width(), temp.Height()), *source.Canvas(),
                            Rect(0, 0, source.Width(), source.Height()));
    return temp.Image();
}

void TBackgroundObject::ResampleToMinimum()
{
    TBitmap* picture = GetBitmap();
    if (!picture->Empty()) {
        // The enlarged pixels are taken over, not copied once more.
        TakeImage(EnlargedToMinimum(picture->Image()));
        return;
    }
    // A picture without pixels keeps the sides it has.
    const QSize size = MinimumSize(picture->Width(), picture->Height());
    TBitmap temp;
    temp.SetPixelFormat(pf32bit);
    temp.SetSize(size.width(), size.height());
    SetBitmap(&temp);
}

void TBackgroundObject::AssignFrom(TBackgroundObject& source)
{
    AssignBounds(source);
    SetBitmap(source.GetBitmap());
}

void TBackgroundObject::Draw(TCanvas& canvas, bool, const TMmPoint& origin, double scale)
{
    if (const TBitmap* picture = GetBitmap())
        DrawPicture(canvas, origin, scale, *picture);
}

void TBackgroundObject::DrawPicture(TCanvas& canvas, const TMmPoint& origin, double scale, const TBitmap& picture) const
{
    if (picture.Width() == 0 || picture.Height() == 0)
        return;
    // Bounds are scaled by scale, offset by origin and truncated to whole pixels.
    canvas.StretchDraw(Rect(TruncToInt(GetLeft() * scale + origin.X), TruncToInt(GetTop() * scale + origin.Y),
                            TruncToInt(GetRight() * scale + origin.X), TruncToInt(GetBottom() * scale + origin.Y)),
                       picture);
}

void TBackgroundObject::DrawSelection(TCanvas& canvas, const TMmPoint& origin, double scale)
{
    if (!FRules->PictureOutlineSelection) {
        TGraphicObject::DrawSelection(canvas, origin, scale);
        return;
    }
    DrawBoundsOutline(canvas, !FCurrent, scale);
}

void TBackgroundObject::PlaceDefault(TModel* face)
{
    if (face && face->GetTemplate())
        face->GetTemplate()->FitObject(*this);
}

void TBackgroundObject::DefineProperties(TFiler& filer)
{
    // The bounds are published; the graphic object's empty "FLeft" is not
    // part of a picture's stream.
    TComponent::DefineProperties(filer);
    DefineBitmapProperty(filer);
}

void TBackgroundObject::DefineBitmapProperty(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "Bitmap", [this](TStream& s) { ReadBitmapData(s); }, [this](TStream& s) { WriteBitmapData(s); }, true);
}

TBackgroundObject::TEncoding TBackgroundObject::JpegEncoding(const QImage& picture)
{
    // JFIF at quality 90.
    return [picture](const std::stop_token& stop) {
        return picture.isNull() ? std::vector<uint8_t>()
                                : TJpegCodec::Encode(picture, TJpegCodec::DefaultQuality, &stop);
    };
}

TBackgroundObject::TEncoding TBackgroundObject::BitmapDataEncoding()
{
    return JpegEncoding(FBitmap->Image());
}

void TBackgroundObject::PrepareBitmapData()
{
    // Any earlier preparation is dropped first, so only one is ever pending.
    DropPreparedData();
    if (FBitmap->Empty())
        return;
    // The key lets WriteBitmapData tell whether the picture changed after the encoding began.
    FPreparedPicture = FBitmap->Image().cacheKey();
    FPrepared = std::make_unique<TAsideWork<std::vector<uint8_t>>>(BitmapDataEncoding());
}

int64_t TBackgroundObject::FinishPreparedData()
{
    if (FPrepared) {
        // Moving the work out of the member releases it when this scope ends, whatever Take does.
        const std::unique_ptr<TAsideWork<std::vector<uint8_t>>> prepared = std::move(FPrepared);
        FPreparedData = prepared->Take();
        FPreparedDone = true;
    }
    // The byte count of the prepared data, or 0 when nothing was prepared.
    return FPreparedDone ? int64_t(FPreparedData.size()) : 0;
}

void TBackgroundObject::DropPreparedData()
{
    FPrepared.reset();
    // Swapping with an empty vector releases the memory, which clear would keep.
    std::vector<uint8_t>().swap(FPreparedData);
    FPreparedDone = false;
}

void TBackgroundObject::WriteBitmapData(TStream& stream)
{
    std::vector<uint8_t> data;
    // Prepared stream data is written only for the picture it was made of.
    if ((FPrepared || FPreparedDone) && FPreparedPicture == FBitmap->Image().cacheKey()) {
        FinishPreparedData();
        data.swap(FPreparedData);
    } else {
        // Encodes now, with a token that never asks to stop.
        data = BitmapDataEncoding()(std::stop_token());
    }
    // Whichever way the data came, the preparation is spent; a later write encodes afresh unless
    // prepared again.
    DropPreparedData();
    // No picture means the property is written with no bytes.
    if (!data.empty())
        stream.WriteBuffer(data.data(), int64_t(data.size()));
}

void TBackgroundObject::ReadBitmapData(TStream& stream)
{
    ReadJpegPicture(stream);
}

std::vector<uint8_t> TBackgroundObject::ReadJpegPicture(TStream& stream)
{
    TJPEGImageBitmap jpeg;
    jpeg.LoadFromStream(stream);
    if (jpeg.Width() > 0 && jpeg.Height() > 0) {
        // The budget is charged before the pixels are taken.
        TPictureBudget::Charge(jpeg.Bitmap().Image());
        // The decoded pixels are shared, not copied: the decoder goes away
        // here, which leaves this bitmap their only owner.
        FBitmap->SetImage(jpeg.Bitmap().Image());
        FBitmap->SetPixelFormat(pf32bit);
        FBitmap->SetTransparent(false);
        SetModified(true);
        // The JPEG bytes as read, for the caller; empty when the stream held no picture.
        return jpeg.Data();
    }
    // A picture with no sides clears the bitmap.
    SetBitmap(nullptr);
    return {};
}
