#include "model/ClipartObject.h"
#include "model/PictureBudget.h"
#include "model/Model.h"
#include "model/Template.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "platform/PropertyTable.h"
#include "platform/Stream.h"
#include <vector>

TClipartObject::TClipartObject(TComponent* owner) : TBackgroundObject(owner) {}

const TPropertyTable& TClipartObject::ClassTable()
{
    static const TPropertyTable table =
        TPropertyTable("TClipartObject", &TBackgroundObject::ClassTable())
            .Boolean("Transparent", &TClipartObject::GetTransparent, &TClipartObject::SetTransparent, true);
    return table;
}

const TComponentClass& TClipartObject::StreamClass()
{
    static const TComponentClass cls{"TClipartObject",
                                     [](TComponent* owner) -> TComponent* { return new TClipartObject(owner); },
                                     &TBackgroundObject::StreamClass()};
    return cls;
}

void TClipartObject::SetTransparent(bool value)
{
    if (value != FTransparent)
        FTransparent = value;
}

void TClipartObject::AssignFrom(TClipartObject& source)
{
    TBackgroundObject::AssignFrom(source);
    SetTransparent(source.GetTransparent());
}

void TClipartObject::DoSetBitmap(const TBitmap* bitmap)
{
    TBackgroundObject::DoSetBitmap(bitmap);
    SetModified(true);
}

void TClipartObject::Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale)
{
    GetBitmap()->SetTransparent(FTransparent);
    TBackgroundObject::Draw(canvas, flag, origin, scale);
}

void TClipartObject::PlaceDefault(TModel* face)
{
    PlaceOnTemplate(face ? face->GetTemplate() : nullptr);
}

void TClipartObject::PlaceOnTemplate(TTemplate* layout)
{
    const TBitmap* picture = GetBitmap();
    if (!picture || picture->Height() < 1 || picture->Width() < 1)
        return;
    const double pw = picture->Width(), ph = picture->Height();
    double w = DefaultSide;
    double h = DefaultSide * ph / pw;
    if (ph > pw) {
        h = DefaultSide;
        w = DefaultSide * pw / ph;
    }
    double lw = w, lh = h;
    if (layout) {
        lw = layout->GetWidth();
        lh = layout->GetHeight();
    }
    SetLeft((lw - w) * 0.5);
    SetTop((lh - h) * 0.125);
    SetRight(GetLeft() + w);
    SetBottom(GetTop() + h);
}

void TClipartObject::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    DefineBitmapProperty(filer);
}

void TClipartObject::Loaded()
{
    TBackgroundObject::Loaded();
}

TBackgroundObject::TEncoding TClipartObject::BitmapDataEncoding() const
{
    // A clipart without a picture is written, and read back, as no data,
    // as the background is, so that saving it cannot fail.
    if (GetRules().ClipartCodec == TClipartCodec::Jpeg)
        return TBackgroundObject::BitmapDataEncoding();
    const QImage picture = FBitmap->Image();
    return [picture](const TStopToken& stop) { return TPngCodec::Encode(picture, &stop); };
}

void TClipartObject::ReadBitmapData(TStream& stream)
{
    if (GetRules().ClipartCodec == TClipartCodec::Jpeg) {
        TBackgroundObject::ReadBitmapData(stream);
        return;
    }
    const int64_t size = stream.Remaining();
    if (size <= 0) {
        GetBitmap()->SetSize(0, 0);
        return;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    stream.ReadBuffer(data.data(), size);
    QImage image = TPngCodec::Decode(data);
    std::vector<uint8_t>().swap(data);
    TPictureBudget::Charge(image);
    GetBitmap()->SetImage(std::move(image));
    GetBitmap()->SetPixelFormat(pf24bit);
}
