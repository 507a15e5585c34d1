/*
 * Caches fitted thumbnails under a key of box size and path, and trusts a hit only while the
 * file's current stat stamp matches the stored one. Load runs Find and, on a miss for a file that
 * can be examined, calls the loader and then Store. FEntries keeps entries most recently used
 * first and FIndex points at their list nodes, so Remove changes both together. Trim uses each
 * entry's byte count and drops entries from the back of the list.
 */
#include "platform/pictures/ThumbnailCache.h"

#include "platform/pictures/Bitmap.h"

#include <sys/stat.h>

TThumbnailCache::TThumbnailCache(int64_t byteBudget) : FByteBudget(byteBudget) {}

TThumbnailCache::~TThumbnailCache() = default;

bool TThumbnailCache::Stamp(const AnsiString& fileName, TFileStamp& stamp)
{
    struct stat st {};
    // A missing path, or anything that is not a regular file, gets no stamp, so its loads are
    // never remembered.
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.Size = int64_t(st.st_size);
    // Times are kept in nanoseconds: 5 s and 200 ns give 5000000200, so two writes within the same
    // second still differ.
    stamp.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ChangedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.Inode = uint64_t(st.st_ino);
    stamp.Device = uint64_t(st.st_dev);
    return true;
}

std::string TThumbnailCache::Key(const AnsiString& fileName, int boxWidth, int boxHeight)
{
    // For example, a 96 by 64 box and "a.tga" give "96x64:a.tga"; the numbers hold no ':', so the
    // first ':' always ends the box part.
    return std::to_string(boxWidth) + 'x' + std::to_string(boxHeight) + ':' + fileName;
}

bool TThumbnailCache::Find(const AnsiString& fileName, int boxWidth, int boxHeight, std::unique_ptr<TBitmap>& picture,
                           TFileStamp& stamp, bool& stampable)
{
    picture.reset();
    stampable = Stamp(fileName, stamp);
    if (!stampable)
        return false;
    auto found = FIndex.find(Key(fileName, boxWidth, boxHeight));
    if (found == FIndex.end())
        return false;
    auto it = found->second;
    // A stale entry is dropped at once, which frees its bytes before the caller stores the fresh
    // result.
    if (!(it->Stamp == stamp)) {
        Remove(it);
        return false;
    }
    // splice moves the node to the front without invalidating the iterator that FIndex holds.
    FEntries.splice(FEntries.begin(), FEntries, it);
    if (it->HasBitmap) {
        picture = std::make_unique<TBitmap>();
        picture->SetImage(it->Pixels.copy());  // the caller may draw on its bitmap
        picture->SetPixelFormat(TPixelFormat(it->PixelFormat));
    }
    return true;
}

void TThumbnailCache::Store(const AnsiString& fileName, int boxWidth, int boxHeight, const TFileStamp& stamp,
                            const TBitmap* picture)
{
    std::string key = Key(fileName, boxWidth, boxHeight);
    auto found = FIndex.find(key);
    // Removing the old entry first keeps FBytes from counting the same key twice.
    if (found != FIndex.end())
        Remove(found->second);
    TEntry entry;
    entry.Key = key;
    entry.Stamp = stamp;
    if (picture) {
        entry.HasBitmap = true;
        entry.Pixels = picture->Image().copy();
        entry.PixelFormat = uint8_t(picture->PixelFormat());
        entry.Bytes = int64_t(entry.Pixels.sizeInBytes());
    }
    // An entry without pixels still costs its struct and its key, so remembered failures also
    // count toward the budget.
    entry.Bytes += int64_t(sizeof(TEntry) + key.size());
    FBytes += entry.Bytes;
    FEntries.push_front(std::move(entry));
    FIndex[FEntries.front().Key] = FEntries.begin();
    Trim();
}

std::unique_ptr<TBitmap> TThumbnailCache::Load(const AnsiString& fileName, int boxWidth, int boxHeight,
                                               const TLoad& load)
{
    std::unique_ptr<TBitmap> picture;
    TFileStamp stamp;
    bool stampable = false;
    if (Find(fileName, boxWidth, boxHeight, picture, stamp, stampable))
        return picture;
    // Without a stamp, a later hit could not be checked, so the result is returned unstored.
    if (!stampable)
        return load();
    // The stamp was taken before the load, so a file changed during the load fails the next check
    // and is read again.
    std::unique_ptr<TBitmap> result = load();
    Store(fileName, boxWidth, boxHeight, stamp, result.get());
    return result;
}

void TThumbnailCache::Remove(std::list<TEntry>::iterator it)
{
    // The byte count and the index entry are read through it before erase invalidates it.
    FBytes -= it->Bytes;
    FIndex.erase(it->Key);
    FEntries.erase(it);
}

void TThumbnailCache::Trim()
{
    // The entry just added stays even when it alone passes the budget.
    while (FBytes > FByteBudget && FEntries.size() > 1)
        Remove(std::prev(FEntries.end()));
}

void TThumbnailCache::Clear()
{
    FEntries.clear();
    FIndex.clear();
    FBytes = 0;
}
