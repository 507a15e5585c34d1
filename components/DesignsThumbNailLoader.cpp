/*
 * Turns a design file's stored thumbnail into a fitted bitmap; the design-file reader serves both
 * the version check and the reading.
 */
#include "components/DesignsThumbNailLoader.h"

#include "model/DesignFile.h"
#include "model/ModelSetInfo.h"
#include "platform/pictures/Bitmap.h"

TDesignsThumbNailLoader::TDesignsThumbNailLoader(TComponent* owner) : TThumbNailLoader(owner) {}

bool TDesignsThumbNailLoader::CheckFile(const AnsiString& fileName)
{
    return TDesignFile::HasCompatibleVersion(fileName);
}

std::unique_ptr<TBitmap> TDesignsThumbNailLoader::Load(const AnsiString& fileName)
{
    try {
        TModelSetInfo info;
        if (!TDesignFile::ReadThumbnail(fileName, info))
            return nullptr;
        const TBitmap* stored = info.GetBitmap();
        // A missing or zero-sized stored picture gives an empty 24-bit bitmap, not nullptr, so a
        // design without a thumbnail stays apart from an unreadable file.
        if (stored && stored->Width() > 0 && stored->Height() > 0)
            return Fit(*stored);
        auto empty = std::make_unique<TBitmap>();
        empty->SetPixelFormat(pf24bit);
        return empty;
    } catch (...) {
        return nullptr;
    }
}
