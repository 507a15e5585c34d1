#include "components/ThumbNailLoader.h"

#include "platform/pictures/Bitmap.h"
#include "platform/pictures/DecodeBudget.h"
#include "platform/application/CursorGuard.h"
#include "platform/files/FileNames.h"
#include "platform/pictures/PictureRows.h"
#include "platform/pictures/PixelGraphic.h"
#include "platform/drawing/TruncToInt.h"

#include <algorithm>

AnsiString LowerFileExt(const AnsiString& fileName)
{
    const size_t pos = fileName.find_last_of("./");
    if (pos == AnsiString::npos || fileName[pos] != '.')
        return AnsiString();
    AnsiString ext = fileName.substr(pos);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ext;
}

TThumbNailLoader::TThumbNailLoader(TComponent* owner) : TComponent(owner) {}

TThumbNailLoader::~TThumbNailLoader() = default;

bool TThumbNailLoader::FitSize(int sw, int sh, int bw, int bh, int& width, int& height)
{
    if (sw <= 0 || sh <= 0)
        return false;
    // Divide first, then multiply, in floating point, as the proportions
    // have always been computed; truncated toward zero.
    const int h = TruncToInt(double(bw) / sw * sh);
    if (bh >= h) {
        width = bw;
        height = h;
    } else {
        width = TruncToInt(double(bh) / sh * sw);
        height = bh;
    }
    // A very thin picture keeps a line of one pixel rather than vanishing.
    if (bw > 0 && bh > 0) {
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    return true;
}

std::unique_ptr<TBitmap> TThumbNailLoader::StretchInto(const TBitmap& source, int width, int height) const
{
    auto result = std::make_unique<TBitmap>();
    result->SetPixelFormat(pf24bit);
    // A plain stretch without smoothing: each pixel takes the source pixel
    // under its centre, as a picture read at the thumbnail's size samples
    // it, so both roads give the same thumbnail.
    if (width > 0 && height > 0 && !source.Empty()) {
        result->SetImage(TPictureRows::Scaled(source.Image(), width, height));
    } else {
        result->SetWidth(width);
        result->SetHeight(height);
    }
    return result;
}

std::unique_ptr<TBitmap> TThumbNailLoader::Fit(const TBitmap& source) const
{
    int width = 0, height = 0;
    if (!FitSize(source.Width(), source.Height(), FWidth, FHeight, width, height))
        return nullptr;
    return StretchInto(source, width, height);
}

std::unique_ptr<TBitmap> TThumbNailLoader::Fit(const QImage& source) const
{
    if (source.isNull())
        return nullptr;
    TBitmap bitmap;
    bitmap.SetImage(source);
    return Fit(bitmap);
}

std::unique_ptr<TBitmap> TThumbNailLoader::Load(const AnsiString& fileName)
{
    if (!FileExists(fileName))
        return nullptr;
    TCursorGuard hourglass(Qt::WaitCursor);
    try {
        const AnsiString ext = LowerFileExt(fileName);
        if (ext == ".bmp")
            return LoadFromBitmap(fileName);
        if (ext == ".jpg")
            return LoadFromJPEG(fileName);
        return LoadFromPixelGraphic(fileName);
    } catch (const TDecodeBudget::TBusy&) {
        throw;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TBitmap> TThumbNailLoader::LoadFromBitmap(const AnsiString& fileName)
{
    return LoadPicture(fileName, 1);
}

std::unique_ptr<TBitmap> TThumbNailLoader::LoadFromJPEG(const AnsiString& fileName)
{
    return LoadPicture(fileName, 4);
}

std::unique_ptr<TBitmap> TThumbNailLoader::LoadFromPixelGraphic(const AnsiString& fileName)
{
    return LoadPicture(fileName, 1);
}

std::unique_ptr<TBitmap> TThumbNailLoader::LoadPicture(const AnsiString& fileName, int jpegScale) const
{
    // The picture is read as import reads it, whatever its extension says,
    // so that a tile shows a picture exactly when using it would work; at
    // the fitted size when the reader can deliver it so.
    try {
        TPictureRequest request;
        request.JpegScale = jpegScale;
        request.Stop = FStop;
        const int boxWidth = FWidth, boxHeight = FHeight;
        request.ReducedSize = [boxWidth, boxHeight](QSize size) {
            int width = 0, height = 0;
            if (!FitSize(size.width(), size.height(), boxWidth, boxHeight, width, height))
                return QSize();
            return QSize(width, height);
        };
        {
            TPixelGraphic graphic;
            graphic.SetBudget(FDecodeBudget, FDecodeReserve);
            graphic.LoadFromFile(fileName, request);
            const bool tooSmall = jpegScale != 1 && graphic.Format() == "jpeg" &&
                                  (graphic.Width() < MinQuarterSide || graphic.Height() < MinQuarterSide);
            if (!tooSmall)
                return Fit(graphic.Image());
        }
        // Too small at a quarter: the whole picture, as it is.
        TPictureRequest whole;
        whole.Stop = FStop;
        TPixelGraphic graphic;
        graphic.SetBudget(FDecodeBudget, FDecodeReserve);
        graphic.LoadFromFile(fileName, whole);
        return Fit(graphic.Image());
    } catch (const TDecodeBudget::TBusy&) {
        throw;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TBitmap> TThumbNailLoader::LoadCached(const AnsiString& fileName)
{
    try {
        return FCache.Load(fileName, FWidth, FHeight, [&] { return Load(fileName); });
    } catch (...) {
        return nullptr;
    }
}
