#pragma once
// Remembers fitted thumbnails so that repainting a tile does not read and
// decode its file again. An entry is found by the file's path and the box
// it was fitted into, and is used only while the file is still the same:
// same size, modification time, change time and file (device and inode); a
// changed file is read again. A failed load (no thumbnail) is remembered too. The least recently
// used entries go when the pixels held pass the byte budget.
#include "platform/text/AnsiString.h"
#include <QImage>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

class TBitmap;

class TThumbnailCache {
public:
    static constexpr int64_t DefaultByteBudget = int64_t(64) << 20;

    explicit TThumbnailCache(int64_t byteBudget = DefaultByteBudget);
    ~TThumbnailCache();
    TThumbnailCache(const TThumbnailCache&) = delete;
    TThumbnailCache& operator=(const TThumbnailCache&) = delete;

    using TLoad = std::function<std::unique_ptr<TBitmap>()>;

    // The thumbnail of the file for the box: a new bitmap the caller owns,
    // or nullptr when the load gave none. Calls load only when no entry for
    // the file as it is now exists. A file that cannot be examined (missing)
    // is loaded every time and never remembered.
    std::unique_ptr<TBitmap> Load(const AnsiString& fileName, int boxWidth, int boxHeight, const TLoad& load);

    struct TFileStamp;

    // The two halves of Load, for loads that finish later: Find answers
    // from an entry for the file as it is now (true; picture is nullptr
    // when the load gave none) or gives the file's stamp to store the
    // load's result under (false). stampable is false for a file that
    // cannot be examined, whose load is never remembered.
    bool Find(const AnsiString& fileName, int boxWidth, int boxHeight, std::unique_ptr<TBitmap>& picture,
              TFileStamp& stamp, bool& stampable);
    // Remembers the load's result (nullptr: none) for the file as stamp
    // describes it.
    void Store(const AnsiString& fileName, int boxWidth, int boxHeight, const TFileStamp& stamp,
               const TBitmap* picture);

    // What names a file's thumbnail in a box, here and for loads under way.
    static std::string Key(const AnsiString& fileName, int boxWidth, int boxHeight);

    void Clear();
    int Count() const { return int(FEntries.size()); }
    int64_t Bytes() const { return FBytes; }

    struct TFileStamp {
        int64_t Size = 0;
        int64_t ModifiedNs = 0;
        // The change time: every write moves it on, and no program can set
        // it back, so a rewrite with the modification time restored shows.
        int64_t ChangedNs = 0;
        uint64_t Inode = 0;
        uint64_t Device = 0;
        bool operator==(const TFileStamp&) const = default;
    };

private:
    struct TEntry {
        std::string Key;
        TFileStamp Stamp;
        bool HasBitmap = false;
        QImage Pixels;
        uint8_t PixelFormat = 0;
        int64_t Bytes = 0;
    };

    static bool Stamp(const AnsiString& fileName, TFileStamp& stamp);
    void Remove(std::list<TEntry>::iterator it);
    void Trim();

    int64_t FByteBudget;
    int64_t FBytes = 0;
    std::list<TEntry> FEntries;  // most recently used first
    std::unordered_map<std::string, std::list<TEntry>::iterator> FIndex;
};
