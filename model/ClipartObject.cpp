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

// Sets to the key colour (the bottom-left pixel's) every pixel of a
// non-empty RGB32 picture that is near the key and joined, through its four
// neighbours, by near pixels to a pixel of the key colour itself: the ground
// and what JPEG blurred of it beside an edge. A near part walled off from
// every pixel of the key colour, such as a light tile inside an outline,
// keeps its colour. A shared picture is copied only when there is a pixel
// to set.
void KeyPicture(QImage& image)
{
    const int w = image.width(), h = image.height();
    const QRgb key = image.pixel(0, h - 1) | 0xFF000000u;
    // To be set: near, not the key yet.
    auto settable = [key](QRgb p) { return p != key && NearKey(p, key); };
    auto pixels = [&image](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
    // A pixel to set lies beside a pixel of the key colour; a picture with
    // none is left unshared.
    auto besideKey = [&](int x, int y) {
        const QRgb* row = pixels(y);
        return (x > 0 && row[x - 1] == key) || (x + 1 < w && row[x + 1] == key) || (y > 0 && pixels(y - 1)[x] == key) ||
               (y + 1 < h && pixels(y + 1)[x] == key);
    };
    bool any = false;
    for (int y = 0; y < h && !any; ++y) {
        const QRgb* row = pixels(y);
        for (int x = 0; x < w && !any; ++x)
            any = settable(row[x]) && besideKey(x, y);
    }
    if (!any)
        return;

    // Each pixel set is put on the stack once to reach its neighbours; the
    // ground itself never is. The stack thus holds at most one 4-byte index
    // (a bitmap has fewer than 2^32 pixels) for each pixel set.
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    std::vector<uint32_t> stack;
    auto visit = [&](qsizetype at) {
        if (settable(bits[at])) {
            bits[at] = key;
            stack.push_back(uint32_t(at));
        }
    };
    auto spread = [&](qsizetype at) {
        const int x = int(at % stride), y = int(at / stride);
        if (x > 0)
            visit(at - 1);
        if (x + 1 < w)
            visit(at + 1);
        if (y > 0)
            visit(at - stride);
        if (y + 1 < h)
            visit(at + stride);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const qsizetype at = qsizetype(y) * stride + x;
            if (bits[at] != key)
                continue;
            spread(at);
            while (!stack.empty()) {
                const qsizetype next = stack.back();
                stack.pop_back();
                spread(next);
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
    std::shared_ptr<const std::vector<uint8_t>> stored = source.StoredData();
    TBackgroundObject::AssignFrom(source);
    SetTransparent(source.GetTransparent());
    // The copy holds the same pixels as the source's stored data: it is
    // saved from that data too, not encoded once more.
    if (stored && !GetBitmap()->Empty()) {
        FStored = std::move(stored);
        FStoredFor = GetBitmap()->Image().cacheKey();
    }
}

void TClipartObject::DoSetBitmap(const TBitmap* bitmap)
{
    FKeyed.reset();
    FStored.reset();
    TBackgroundObject::DoSetBitmap(bitmap);
    SetModified(true);
}

std::shared_ptr<const std::vector<uint8_t>> TClipartObject::StoredData() const
{
    // Any change of the pixels gives the picture another cache key.
    if (!FStored || FBitmap->Empty() || FBitmap->Image().cacheKey() != FStoredFor)
        return nullptr;
    return FStored;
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

TBackgroundObject::TEncoding TClipartObject::BitmapDataEncoding()
{
    // A clipart without a picture is written, and read back, as no data,
    // as the background is, so that saving it cannot fail.
    if (GetRules().ClipartCodec == TClipartCodec::Jpeg) {
        // A picture read from JPEG and unchanged since is written as it was
        // read: saving again moves no pixel. Any other picture is encoded
        // from its own pixels; the key is applied only when drawing.
        if (std::shared_ptr<const std::vector<uint8_t>> stored = StoredData())
            return [stored](const std::stop_token&) { return *stored; };
        return JpegEncoding(GetBitmap()->Image());
    }
    const QImage picture = FBitmap->Image();
    return [picture](const std::stop_token& stop) { return TPngCodec::Encode(picture, &stop); };
}

void TClipartObject::ReadBitmapData(TStream& stream)
{
    FKeyed.reset();
    FStored.reset();
    if (GetRules().ClipartCodec == TClipartCodec::Jpeg) {
        std::vector<uint8_t> data = ReadJpegPicture(stream);
        if (!data.empty()) {
            FStored = std::make_shared<const std::vector<uint8_t>>(std::move(data));
            FStoredFor = GetBitmap()->Image().cacheKey();
        }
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
