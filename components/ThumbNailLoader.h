#pragma once
// Makes the thumbnail of a picture file: a new 24-bit bitmap fitted into
// the box Width x Height, keeping the picture's proportions (a picture one
// pixel thin keeps one pixel). Every reader reads the picture as import
// does (TPixelGraphic, by content), so a picture that imports has a
// thumbnail and one that does not has none; ".jpg" files are decoded at a
// quarter of their size. Large pictures are read at the thumbnail's size
// where the reader allows (rows sampled as they are decoded, JPEG scaled by
// the decoder), so a thumbnail never holds the whole picture; the others
// are fitted once read. No failure leaves a loader: a file that cannot be
// read gives no thumbnail (nullptr). Decoding keeps no state in the loader
// beyond its box.
//
// The loaders themselves read the file on every call. LoadCached puts a
// cache of fitted thumbnails in front of Load, so that repainting a tile
// does not read the file again while it stays unchanged.
#include "platform/streams/Component.h"
#include "platform/pictures/ThumbnailCache.h"
#include <memory>
#include <stop_token>

class QImage;
class TBitmap;
class TDecodeBudget;

class TThumbNailLoader : public TComponent {
public:
    explicit TThumbNailLoader(TComponent* owner = nullptr);
    ~TThumbNailLoader() override;

    int GetWidth() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int GetHeight() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    // Picture reads take their memory from the budget (shared with other
    // loaders' reads on other threads), at least reserve bytes from the
    // start; none: no budget. With a budget, Load throws
    // TDecodeBudget::TBusy, holding nothing, when the memory of its read
    // cannot be had now.
    void SetDecodeBudget(TDecodeBudget* budget, int64_t reserve = 0)
    {
        FDecodeBudget = budget;
        FDecodeReserve = reserve;
    }

    // Reads give up (no thumbnail) once stop says so.
    void SetStop(std::stop_token stop) { FStop = std::move(stop); }

    // The fitted thumbnail of the file, or nullptr. The caller owns it.
    virtual std::unique_ptr<TBitmap> Load(const AnsiString& fileName);
    virtual std::unique_ptr<TBitmap> LoadFromBitmap(const AnsiString& fileName);
    virtual std::unique_ptr<TBitmap> LoadFromJPEG(const AnsiString& fileName);
    virtual std::unique_ptr<TBitmap> LoadFromPixelGraphic(const AnsiString& fileName);

    // Load for the current box, answered from the cache while the file is
    // unchanged.
    std::unique_ptr<TBitmap> LoadCached(const AnsiString& fileName);
    TThumbnailCache& Cache() { return FCache; }

    // The size of a source of sw x sh fitted into the box bw x bh; false
    // when the source has no pixels.
    static bool FitSize(int sw, int sh, int bw, int bh, int& width, int& height);

    // Below this width or height a quarter-size JPEG decode is redone at
    // full size.
    static constexpr int MinQuarterSide = 30;

protected:
    // The picture file read as import reads it (JPEG pictures at
    // 1 / jpegScale, at full size when that is under MinQuarterSide) and
    // fitted; nullptr when it cannot be read.
    std::unique_ptr<TBitmap> LoadPicture(const AnsiString& fileName, int jpegScale) const;
    // The source fitted into the box as a new 24-bit bitmap; nullptr when
    // the source has no pixels. Throws only what allocating the result may.
    std::unique_ptr<TBitmap> Fit(const TBitmap& source) const;
    std::unique_ptr<TBitmap> Fit(const QImage& source) const;
    // A 24-bit bitmap of the fitted size, the source stretched into it.
    std::unique_ptr<TBitmap> StretchInto(const TBitmap& source, int width, int height) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    TDecodeBudget* FDecodeBudget = nullptr;
    int64_t FDecodeReserve = 0;
    std::stop_token FStop;
    TThumbnailCache FCache;
};

// The file name's extension from its last "." (none when the last "." is
// in a folder name), lower-cased in ASCII.
AnsiString LowerFileExt(const AnsiString& fileName);
