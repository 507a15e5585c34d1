/*
 * Tests the thumbnail cache. It keeps bitmaps by file path within a byte budget and calls the load
 * function only on a miss. When a new entry would go past the budget, the least recently used one
 * is dropped. Each lookup hands out a copy. A path whose file does not exist is loaded afresh on
 * every call and never counted as cached.
 */
#include "platform/Bitmap.h"
#include "platform/ThumbnailCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates a one-byte file so that the cache sees an existing path, and returns its name in the
// file system's 8-bit encoding.
AnsiString Touch(const QTemporaryDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return QFile::encodeName(f.fileName()).toStdString();
}

// A blank square bitmap of the given side, in 24-bit pixel format.
std::unique_ptr<TBitmap> Picture(int side)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(side, side);
    return bitmap;
}

TEST(ThumbnailCacheTest, LeastRecentlyUsedEntriesGoBeyondTheBudget)
{
    QTemporaryDir dir;
    // Room for about two 100 x 100 thumbnails of 40 KB each.
    TThumbnailCache cache(90 * 1024);
    int loads = 0;
    auto load = [&] {
        ++loads;
        return Picture(100);
    };
    const AnsiString a = Touch(dir, "a"), b = Touch(dir, "b"), c = Touch(dir, "c");
    cache.Load(a, 100, 100, load);
    cache.Load(b, 100, 100, load);
    cache.Load(a, 100, 100, load); // a is now the most recent
    EXPECT_EQ(loads, 2);
    cache.Load(c, 100, 100, load); // b goes
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_LE(cache.Bytes(), 90 * 1024);
    // a survived the eviction of b, so loading it is a hit and loads stays at 3; b is loaded
    // afresh, which is the fourth call.
    cache.Load(a, 100, 100, load);
    EXPECT_EQ(loads, 3);
    cache.Load(b, 100, 100, load);
    EXPECT_EQ(loads, 4);

    // A copy is handed out each time: drawing on it leaves the entry alone.
    auto first = cache.Load(b, 100, 100, load);
    first->Canvas()->Brush.Color = clRed;
    first->Canvas()->FillRect(Rect(0, 0, 100, 100));
    // The next copy of b is still white, as the blank bitmap was, and the loader is not called
    // again.
    EXPECT_EQ(cache.Load(b, 100, 100, load)->Image().pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(loads, 4);

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Bytes(), 0);
}

TEST(ThumbnailCacheTest, MissingFilesAreNeverRemembered)
{
    int loads = 0;
    TThumbnailCache cache;
    for (int i = 0; i < 3; ++i)
        cache.Load("/nonexistent/picture.png", 10, 10, [&] {
            ++loads;
            // An empty pointer stands for a failed load; with a missing file the loader runs on
            // each of the 3 calls and Count stays 0.
            return std::unique_ptr<TBitmap>();
        });
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(cache.Count(), 0);
}

} // namespace
