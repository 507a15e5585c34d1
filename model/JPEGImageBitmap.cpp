/*
 * Holds a picture both as decoded pixels and as JPEG bytes; FDataValid records whether the bytes
 * still encode the pixels. Assign discards the bytes and SaveToStream encodes lazily. Loading and
 * a change of scale decode at once.
 */
#include "model/JPEGImageBitmap.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/streams/Stream.h"

TJPEGImageBitmap::TJPEGImageBitmap()
{
    // Decoded and assigned pixels are always kept at 32 bits per pixel.
    FBitmap.SetPixelFormat(pf32bit);
}

TJPEGImageBitmap::~TJPEGImageBitmap() = default;

void TJPEGImageBitmap::Assign(const TBitmap& bitmap)
{
    FBitmap.Assign(bitmap);
    FBitmap.SetPixelFormat(pf32bit);
    FBitmap.SetTransparent(false);
    FData.clear();
    FDataValid = false;
}

void TJPEGImageBitmap::Compress()
{
    // An empty picture gets empty data, which SaveToStream then skips.
    FData = FBitmap.Empty() ? std::vector<uint8_t>() : TJpegCodec::Encode(FBitmap.Image(), FQuality);
    FDataValid = true;
}

void TJPEGImageBitmap::SaveToStream(TStream& stream)
{
    if (!FDataValid)
        Compress();
    if (!FData.empty())
        stream.WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TJPEGImageBitmap::LoadFromStream(TStream& stream)
{
    const int64_t size = stream.Remaining();
    std::vector<uint8_t> data(size_t(size > 0 ? size : 0));
    if (!data.empty())
        stream.ReadBuffer(data.data(), int64_t(data.size()));
    // The new bytes are swapped in before decoding. On a throw the old bytes are swapped back and
    // the exception passes on.
    std::swap(FData, data);
    try {
        Decode();
    } catch (...) {
        std::swap(FData, data);
        throw;
    }
    FDataValid = true;
}

void TJPEGImageBitmap::SetScale(TJPEGScale scale)
{
    if (scale == FScale)
        return;
    FScale = scale;
    if (FDataValid && !FData.empty())
        Decode();
}

void TJPEGImageBitmap::AssignTo(TBitmap& bitmap) const
{
    bitmap.Assign(FBitmap);
}

void TJPEGImageBitmap::Decode()
{
    if (FData.empty()) {
        FBitmap.SetSize(0, 0);
        return;
    }
    static const int denominators[] = {1, 2, 4, 8};
    // The scale indexes the divisors in enum order: at jsQuarter an 800-pixel-wide picture decodes
    // 200 wide.
    FBitmap.SetImage(TJpegCodec::Decode(FData, denominators[FScale]));
    FBitmap.SetPixelFormat(pf32bit);
}
