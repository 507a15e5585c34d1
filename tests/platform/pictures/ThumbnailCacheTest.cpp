/*
 * Tests of a thumbnail cache whose Load takes a file name, a size and a loader, calls the loader
 * only when no entry fits, and hands back a copy of the bitmap. Entries are held within a byte
 * budget, and the least recently used goes first. A loader that returns nothing for a missing file
 * is asked again on every call. A file rewritten with the same size and modification time counts
 * as new once its change time moves.
 */
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/ThumbnailCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

AnsiString Touch(const QTemporaryDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return QFile::encodeName(f.fileName()).toStdString();
}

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
    // Counts the loader's calls, which tells a miss from a hit.
    int loads = 0;
    auto load = [&] {
        ++loads;
        return Picture(100);
    };
    const AnsiString a = Touch(dir, "a"), b = Touch(dir, "b"), c = Touch(dir, "c");
    cache.Load(a, 100, 100, load);
    cache.Load(b, 100, 100, load);
    cache.Load(a, 100, 100, load);  // a is now the most recent
    EXPECT_EQ(loads, 2);
    // The third entry passes the budget, so b, the least recently used, is dropped.
    cache.Load(c, 100, 100, load);  // b goes
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_LE(cache.Bytes(), 90 * 1024);
    cache.Load(a, 100, 100, load);
    // a was kept, so there have been three loads: a, b and c.
    EXPECT_EQ(loads, 3);
    cache.Load(b, 100, 100, load);
    // b had been dropped and is loaded again.
    EXPECT_EQ(loads, 4);

    // A copy is handed out each time: drawing on it leaves the entry alone.
    auto first = cache.Load(b, 100, 100, load);
    first->Canvas()->Brush.Color = clRed;
    first->Canvas()->FillRect(Rect(0, 0, 100, 100));
    // The entry still shows white where the copy was painted red.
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
            return std::unique_ptr<TBitmap>();
        });
    // Each call reached the loader and nothing was stored.
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(cache.Count(), 0);
}

TEST(ThumbnailCacheTest, SameSizeRewriteWithTheModificationTimeRestoredIsSeen)
{
    QTemporaryDir dir;
    const AnsiString name = Touch(dir, "picture.png");
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);

    TThumbnailCache cache;
    int loads = 0;
    auto load = [&] {
        ++loads;
        return Picture(10);
    };
    cache.Load(name, 10, 10, load);
    cache.Load(name, 10, 10, load);
    EXPECT_EQ(loads, 1);

    // Rewrite in place with the same size and the old modification time
    // put back (as copying tools and archive extractors do); the file's
    // change time moves on, which the file system keeps for itself.
    struct stat after {};
    // Retried with short sleeps until the change time differs, since a file system with coarse
    // timestamps may leave it equal within one tick.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int fd = ::open(name.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "y", 1), 1);
        ::close(fd);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
        ASSERT_EQ(::stat(name.c_str(), &after), 0);
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
    }
    // Size, inode and modification time all match, which leaves the change time as the only sign
    // of the rewrite.
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    cache.Load(name, 10, 10, load);
    EXPECT_EQ(loads, 2) << "the rewritten file is read again";
    // The reloaded entry is held under the file's new state.
    cache.Load(name, 10, 10, load);
    EXPECT_EQ(loads, 2);
}

}  // namespace
