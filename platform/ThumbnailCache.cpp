/*
 * Keeps decoded thumbnails in memory, keyed by box size and file name, and checks each against the
 * file's size, times, inode and device before reusing it. A hit moves its entry to the front of a
 * list and returns a fresh copy of the pixels. A miss or a stale entry calls the loader and
 * records what it returned. A null result is recorded too, so a file that failed to load is not
 * tried again until it changes. An index maps keys to list positions, and Trim drops entries from
 * the back, the least recently used, until the byte total fits the budget.
 */
#include "platform/ThumbnailCache.h"

#include "platform/Bitmap.h"

#include <sys/stat.h>

TThumbnailCache::TThumbnailCache(int64_t byteBudget) : FByteBudget(byteBudget) {}

TThumbnailCache::~TThumbnailCache() = default;

bool TThumbnailCache::Stamp(const AnsiString& fileName, TFileStamp& stamp)
{
    struct stat st {};
    // A file stat cannot read, or anything that is not a regular file, is never cached, so Load
    // then just calls the loader.
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.Size = int64_t(st.st_size);
    stamp.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ChangedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.Inode = uint64_t(st.st_ino);
    stamp.Device = uint64_t(st.st_dev);
    return true;
}

std::unique_ptr<TBitmap> TThumbnailCache::Load(const AnsiString& fileName, int boxWidth, int boxHeight,
                                               const TLoad& load)
{
    TFileStamp stamp;
    if (!Stamp(fileName, stamp)) return load();

    // The box size is part of the key, so one file shown in a 64 by 64 box and in a 96 by 96 box
    // gives two entries, "64x64:a.tga" and "96x96:a.tga".
    std::string key = std::to_string(boxWidth) + 'x' + std::to_string(boxHeight) + ':' + fileName;
    auto found = FIndex.find(key);
    if (found != FIndex.end()) {
        auto it = found->second;
        // A different size, time, inode or device means the file was replaced or edited; the old
        // entry is removed and the file loaded afresh.
        if (it->Stamp == stamp) {
            FEntries.splice(FEntries.begin(), FEntries, it);
            // A recorded null result is repeated without calling the loader.
            if (!it->HasBitmap) return nullptr;
            auto copy = std::make_unique<TBitmap>();
            copy->SetImage(it->Pixels.copy()); // the caller may draw on its bitmap
            copy->SetPixelFormat(TPixelFormat(it->PixelFormat));
            return copy;
        }
        Remove(it);
    }

    std::unique_ptr<TBitmap> result = load();
    TEntry entry;
    entry.Key = key;
    entry.Stamp = stamp;
    if (result) {
        entry.HasBitmap = true;
        entry.Pixels = result->Image().copy();
        entry.PixelFormat = uint8_t(result->PixelFormat());
        entry.Bytes = int64_t(entry.Pixels.sizeInBytes());
    }
    // The entry's own bookkeeping and its key count too, so even null results weigh on the budget.
    entry.Bytes += int64_t(sizeof(TEntry) + key.size());
    FBytes += entry.Bytes;
    FEntries.push_front(std::move(entry));
    FIndex[key] = FEntries.begin();
    Trim();
    return result;
}

void TThumbnailCache::Remove(std::list<TEntry>::iterator it)
{
    FBytes -= it->Bytes;
    FIndex.erase(it->Key);
    FEntries.erase(it);
}

void TThumbnailCache::Trim()
{
    // The entry just added stays even when it alone passes the budget.
    while (FBytes > FByteBudget && FEntries.size() > 1) Remove(std::prev(FEntries.end()));
}

void TThumbnailCache::Clear()
{
    FEntries.clear();
    FIndex.clear();
    FBytes = 0;
}
