#include "model/BackgroundObject.h"
#include "model/JPEGImageBitmap.h"
#include "model/PictureBudget.h"
#include "model/Model.h"
#include "model/Template.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Filer.h"
#include "platform/PropertyTable.h"
#include "platform/Stream.h"
#include "platform/TruncToInt.h"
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
    return !(b->Width() > 0) || !(b->Height() > 0);
}

void TBackgroundObject::ResampleToMinimum()
{
    TBitmap* picture = GetBitmap();
    const int w = picture->Width(), h = picture->Height();
    double factor = 1.0;
    if (w < MinimumSide || h < MinimumSide) {
        const int shorter = w < h ? w : h;
        if (shorter > 0)
            factor = double(MinimumSide) / shorter;
    }
    const double tw = std::trunc(w * factor), th = std::trunc(h * factor);
    if (tw > TBitmap::MaxDimension || th > TBitmap::MaxDimension)
        throw Exception("Bitmap image is too large");
    TBitmap temp;
    temp.SetPixelFormat(pf32bit);
    temp.SetSize(int(tw), int(th));
    if (!temp.Empty() && !picture->Empty())
        temp.Canvas()->CopyRect(Rect(0, 0, temp.Width(), temp.Height()), *picture->Canvas(), Rect(0, 0, w, h));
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

void TBackgroundObject::WriteBitmapData(TStream& stream)
{
    WriteJpeg(stream, *GetBitmap());
}

void TBackgroundObject::WriteJpeg(TStream& stream, const TBitmap& picture)
{
    TJPEGImageBitmap jpeg;
    jpeg.Assign(picture);
    jpeg.Compress();
    jpeg.SaveToStream(stream);
}

void TBackgroundObject::ReadBitmapData(TStream& stream)
{
    TJPEGImageBitmap jpeg;
    jpeg.LoadFromStream(stream);
    if (jpeg.Width() > 0 && jpeg.Height() > 0) {
        TPictureBudget::Charge(jpeg.Bitmap().Image());
        // The decoded pixels are shared, not copied: the decoder goes away
        // here, which leaves this bitmap their only owner.
        FBitmap->SetImage(jpeg.Bitmap().Image());
        FBitmap->SetPixelFormat(pf32bit);
        FBitmap->SetTransparent(false);
        SetModified(true);
    } else {
        SetBitmap(nullptr);
    }
}
