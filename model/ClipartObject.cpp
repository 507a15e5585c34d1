#include "model/ClipartObject.h"
#include "model/PictureBudget.h"
#include "model/Model.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/PngCodec.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Stream.h"
#include <cstdlib>
#include <vector>

namespace {

bool NearKey(QRgb pixel, QRgb key)
{
    constexpr int t = TClipartObject::JpegKeyTolerance;
    return std::abs(qRed(pixel) - qRed(key)) <= t && std::abs(qGreen(pixel) - qGreen(key)) <= t &&
           std::abs(qBlue(pixel) - qBlue(key)) <= t;
}

// Sets every pixel of a non-empty RGB32 picture that lies within the
// tolerance of its key colour (the bottom-left pixel's) to the key. Only a
// row with a pixel to change is written, so a shared picture is copied at
// the first such pixel and not at all when there is none.
void KeyPicture(QImage& image)
{
    const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key || !NearKey(line[x], key))
                continue;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (; x < image.width(); ++x)
                if (NearKey(out[x], key))
                    out[x] = key;
            break;
        }
    }
}

}  // namespace

TClipartObject::TClipartObject(TComponent* owner) : TBackgroundObject(owner) {}

TClipartObject::~TClipartObject() = default;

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
    FKeyed.reset();
    TBackgroundObject::DoSetBitmap(bitmap);
    SetModified(true);
}

void TClipartObject::Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale)
{
    TBitmap* picture = GetBitmap();
    picture->SetTransparent(FTransparent);
    if (FTransparent && GetRules().ClipartCodec == TClipartCodec::Jpeg && !picture->Empty()) {
        DrawPicture(canvas, origin, scale, KeyedPicture());
        return;
    }
    TBackgroundObject::Draw(canvas, flag, origin, scale);
}

const TBitmap& TClipartObject::KeyedPicture()
{
    const TBitmap& picture = *GetBitmap();
    const qint64 from = picture.Image().cacheKey();
    if (FKeyed && FKeyedFrom == from)
        return *FKeyed;
    QImage image = picture.Image();
    KeyPicture(image);
    FKeyed = std::make_unique<TBitmap>();
    FKeyed->SetImage(std::move(image));
    FKeyed->SetTransparent(true);
    FKeyedFrom = from;
    return *FKeyed;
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
    // A picture just read from JPEG that is drawn transparent is kept as it
    // is drawn, its key colour plain again, so that drawing a loaded design
    // takes no second copy of it. This waits for the end of loading, when
    // the transparency is known whatever order the stream gave the values
    // in; an opaque picture stays as decoded.
    const bool readAsJpeg = FReadAsJpeg;
    FReadAsJpeg = false;
    TBitmap* picture = GetBitmap();
    if (!readAsJpeg || !FTransparent || GetRules().ClipartCodec != TClipartCodec::Jpeg || picture->Empty())
        return;
    QImage image = picture->Image();
    // The bitmap lets go of the pixels, which are then keyed in place
    // rather than copied.
    picture->SetImage(QImage());
    KeyPicture(image);
    picture->SetImage(std::move(image));
    FKeyed.reset();
}

TBackgroundObject::TEncoding TClipartObject::BitmapDataEncoding()
{
    // A clipart without a picture is written, and read back, as no data,
    // as the background is, so that saving it cannot fail.
    if (GetRules().ClipartCodec == TClipartCodec::Jpeg) {
        // A transparent picture is stored as it is drawn, its key colour
        // plain again: JPEG then starts from the same plain colour on every
        // save, and what it moves stays within the key's tolerance instead
        // of adding up from one save to the next.
        const TBitmap* picture = GetBitmap();
        return JpegEncoding(FTransparent && !picture->Empty() ? KeyedPicture().Image() : picture->Image());
    }
    const QImage picture = FBitmap->Image();
    return [picture](const std::stop_token& stop) { return TPngCodec::Encode(picture, &stop); };
}

void TClipartObject::ReadBitmapData(TStream& stream)
{
    FKeyed.reset();
    if (GetRules().ClipartCodec == TClipartCodec::Jpeg) {
        TBackgroundObject::ReadBitmapData(stream);
        FReadAsJpeg = true;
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
