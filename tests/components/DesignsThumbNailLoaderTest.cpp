/*
 * Checks that the design thumbnail loader returns a thumbnail fitted to its size for a compatible
 * design file, an empty bitmap when the design stores none, and null for other versions, damaged,
 * missing or non-regular files, never throwing and never opening a message box. The fixture gives
 * each test a temporary folder, a scripted dialog service installed for its lifetime, and a loader
 * sized 140 × 120. The file's C-library open and stat entry points are replaced with counting
 * wrappers that forward to the real ones; a test names one path in WatchedPath to learn how often
 * Load opens or looks up that file. The damaged-file test reads the layout from a good file: a
 * 4-byte little-endian length, the version section, a second length, then the thumbnail section.
 */
#include "components/DesignsThumbNailLoader.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "platform/pictures/Bitmap.h"
#include "platform/application/DialogService.h"
#include "support/DesignFileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

// Every way this process opens or looks up a file by name passes through
// these, so a test can count how often the loader touches its file.
namespace {
// An empty path switches counting off, which is the state outside the one test that watches a
// file.
std::string WatchedPath;
// The counters are atomic, so an open or stat made on any thread is counted without a data race.
std::atomic<int> WatchedOpens{0};
std::atomic<int> WatchedStats{0};

void Note(const char* path, std::atomic<int>& counter)
{
    // The comparison is on the exact bytes, so the same file reached under a different spelling of
    // its path is not counted; a null path is ignored.
    if (path && !WatchedPath.empty() && WatchedPath == path)
        ++counter;
}

template <typename F>
F Next(const char* name)
{
    // RTLD_NEXT finds the next definition after this one, normally the C library's, so each
    // wrapper forwards to the real call.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {
FILE* fopen(const char* path, const char* mode)
{
    Note(path, WatchedOpens);
    // The real function is looked up once, on the first call, and kept in a function-local static.
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}
FILE* fopen64(const char* path, const char* mode)
{
    Note(path, WatchedOpens);
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}
int open(const char* path, int flags, ...)
{
    Note(path, WatchedOpens);
    va_list args;
    va_start(args, flags);
    // The mode argument exists only when O_CREAT is given; reading it otherwise would take a value
    // that was never passed.
    const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}
int open64(const char* path, int flags, ...)
{
    Note(path, WatchedOpens);
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}
// statx and the stat variants are counted as look-ups, separately from opens.
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* buf)
{
    Note(path, WatchedStats);
    static auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return next(dirfd, path, flags, mask, buf);
}
int stat(const char* path, struct stat* buf)
{
    Note(path, WatchedStats);
    static auto next = Next<int (*)(const char*, struct stat*)>("stat");
    return next(path, buf);
}
int stat64(const char* path, struct stat64* buf)
{
    Note(path, WatchedStats);
    static auto next = Next<int (*)(const char*, struct stat64*)>("stat64");
    return next(path, buf);
}
}

namespace {

std::unique_ptr<TBitmap> Thumbnail(QRgb colour)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    // An 84 × 84 image in one solid colour, so every pixel of the fitted result can be checked
    // against it.
    QImage image(84, 84, QImage::Format_RGB32);
    image.fill(colour);
    bitmap->SetImage(image);
    return bitmap;
}

class DesignsThumbNailLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fitting the square stored thumbnail into 140 × 120 gives 120 × 120, because the height
        // is the smaller limit.
        Loader.SetWidth(140);
        Loader.SetHeight(120);
    }
    AnsiString Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        // The path is encoded to the file system's bytes, which is the form Load and the
        // watched-path comparison both use.
        const AnsiString file = QFile::encodeName(Dir.filePath(name)).toStdString();
        WriteFileBytes(file, bytes);
        return file;
    }
    // Loads without throwing and without any message box.
    std::unique_ptr<TBitmap> Load(const AnsiString& file)
    {
        std::unique_ptr<TBitmap> result;
        // The result of each load is checked for both conditions: no exception and no dialog.
        EXPECT_NO_THROW(result = Loader.Load(file));
        EXPECT_TRUE(Dialogs.shown.isEmpty());
        return result;
    }

    QTemporaryDir Dir;
    TScriptedDialogService Dialogs;
    // Declared after Dialogs, so it is built after the service it installs and destroyed before
    // it.
    TScopedDialogService Scope{Dialogs};
    TDesignsThumbNailLoader Loader;
};

TEST_F(DesignsThumbNailLoaderTest, CompatibleDesignGivesItsFittedThumbnail)
{
    const auto stored = Thumbnail(qRgb(0x12, 0x34, 0x56));
    const AnsiString file = Write("Summer.tvd", DesignFileBytes(1, 7, "tvd", stored.get()));
    EXPECT_TRUE(Loader.CheckFile(file));
    const auto thumb = Load(file);
    ASSERT_TRUE(thumb);
    // An 84-pixel thumbnail comes back scaled up to 120 × 120 and converted to 24-bit.
    EXPECT_EQ(thumb->Width(), 120);
    EXPECT_EQ(thumb->Height(), 120);
    EXPECT_EQ(thumb->PixelFormat(), pf24bit);
    // Matching corners at (0, 0) and (119, 119) show that the whole fitted area carries the stored
    // colour.
    EXPECT_EQ(thumb->Image().pixel(0, 0), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(thumb->Image().pixel(119, 119), qRgb(0x12, 0x34, 0x56));
}

TEST_F(DesignsThumbNailLoaderTest, CompatibleDesignWithoutThumbnailGivesAnEmptyBitmap)
{
    // A compatible design without a thumbnail yields an empty bitmap, not null; only rejected
    // files give null.
    const auto thumb = Load(Write("empty.tvd", DesignFileBytes(1, 0, "tvd", nullptr)));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Width(), 0);
    EXPECT_EQ(thumb->Height(), 0);
}

TEST_F(DesignsThumbNailLoaderTest, IncompatibleVersionsGiveNothing)
{
    const auto stored = Thumbnail(qRgb(1, 2, 3));
    struct TCase {
        int Major;
        const char* Id;
    };
    // Another id, the id in another case, or major version 2 or 0 is each rejected, both by
    // CheckFile and by Load.
    for (const TCase& c : {TCase{1, "tvb"}, TCase{2, "tvd"}, TCase{0, "tvd"}, TCase{1, "TVD"}}) {
        const AnsiString file = Write("other.tvd", DesignFileBytes(c.Major, 0, c.Id, stored.get()));
        EXPECT_FALSE(Loader.CheckFile(file)) << c.Major << c.Id;
        EXPECT_EQ(Load(file), nullptr) << c.Major << c.Id;
    }
}

TEST_F(DesignsThumbNailLoaderTest, LoadOpensTheFileOnceAndNeverLooksItUp)
{
    const auto stored = Thumbnail(qRgb(0x12, 0x34, 0x56));
    const AnsiString file = Write("Once.tvd", DesignFileBytes(1, 7, "tvd", stored.get()));
    // Watching starts just before Load and stops just after, so writing the file and the later
    // checks are not counted.
    WatchedPath = file;
    WatchedOpens = 0;
    WatchedStats = 0;
    const auto thumb = Load(file);
    WatchedPath.clear();
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Image().pixel(60, 60), qRgb(0x12, 0x34, 0x56));
    // Exactly one open, and no stat or statx by name, from a single Load.
    EXPECT_EQ(WatchedOpens.load(), 1) << "opens";
    EXPECT_EQ(WatchedStats.load(), 0);
}

TEST_F(DesignsThumbNailLoaderTest, ANamedPipeIsNoDesignAndDoesNotBlock)
{
    // Opening a pipe for reading waits for a writer; a browser must never
    // wait on a folder entry that only looks like a design.
    const QByteArray pipe = QFile::encodeName(Dir.filePath("pipe.tvd"));
    // The pipe never gets a writer, so a blocking open for reading would hang the test; the loader
    // must reject it.
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    EXPECT_FALSE(Loader.CheckFile(pipe.toStdString()));
    EXPECT_EQ(Load(pipe.toStdString()), nullptr);
}

// Writes the value little-endian: for example 0x80000000 becomes the bytes 00 00 00 80.
void PutInt(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST_F(DesignsThumbNailLoaderTest, DamagedFilesGiveNothing)
{
    const auto stored = Thumbnail(qRgb(1, 2, 3));
    const std::vector<uint8_t> good = DesignFileBytes(1, 0, "tvd", stored.get());
    // The top byte is widened to uint32_t before shifting by 24, so a byte of 0x80 or above does
    // not shift into an int's sign bit.
    const uint32_t l1 = good[0] | (good[1] << 8) | (good[2] << 16) | (uint32_t(good[3]) << 24);
    // The second length field follows straight after the first section.
    const size_t l2At = 4 + l1;
    const uint32_t l2 = good[l2At] | (good[l2At + 1] << 8) | (good[l2At + 2] << 16) | (uint32_t(good[l2At + 3]) << 24);

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    // The cuts are: an empty file, inside the first length, the middle of the version section,
    // inside the second length, the middle of the thumbnail section, and one byte short of the
    // end.
    for (size_t cut : {size_t(0), size_t(3), size_t(4 + l1 / 2), l2At + 2, l2At + 4 + l2 / 2, l2At + 4 + l2 - 1})
        cases.push_back({"cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    // Each huge or sign-bit length is put into both length fields in turn.
    for (uint32_t garbage : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
        auto first = good;
        PutInt(first, 0, garbage);
        cases.push_back({"first length " + std::to_string(garbage), first});
        auto second = good;
        PutInt(second, l2At, garbage);
        cases.push_back({"second length " + std::to_string(garbage), second});
    }
    {
        auto bytes = good;
        // One byte in the middle of each compressed section is flipped.
        bytes[4 + l1 / 2] ^= 0xFF;
        cases.push_back({"damaged version section", bytes});
        bytes = good;
        bytes[l2At + 4 + l2 / 2] ^= 0xFF;
        cases.push_back({"damaged thumbnail section", bytes});
    }
    {
        // A thumbnail holder where the version record belongs.
        TModelSetInfo info;
        // A compressed model-set info record stands in for the version record; the good file's
        // second length and thumbnail section follow it unchanged.
        const std::vector<uint8_t> wrong = CompressedComponent(info);
        std::vector<uint8_t> bytes(4);
        PutInt(bytes, 0, uint32_t(wrong.size()));
        bytes.insert(bytes.end(), wrong.begin(), wrong.end());
        bytes.insert(bytes.end(), good.begin() + long(l2At), good.end());
        cases.push_back({"wrong record in the first section", bytes});
        // A version record where the thumbnail belongs.
        TVersion version;
        version.SetMajorVersion(1);
        version.SetStringID("tvd");
        const std::vector<uint8_t> versionSection = CompressedComponent(version);
        // Keeps the first section and the second length field, then replaces that length and the
        // thumbnail section with a valid version record.
        bytes.assign(good.begin(), good.begin() + long(l2At) + 4);
        PutInt(bytes, l2At, uint32_t(versionSection.size()));
        bytes.insert(bytes.end(), versionSection.begin(), versionSection.end());
        cases.push_back({"wrong record in the second section", bytes});
    }
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Every case overwrites the same file name.
        const AnsiString file = Write("bad.tvd", bytes);
        EXPECT_EQ(Load(file), nullptr);
    }
    EXPECT_EQ(Load(QFile::encodeName(Dir.filePath("missing.tvd")).toStdString()), nullptr);
    // A folder is not a design, even when its path is valid.
    EXPECT_FALSE(Loader.CheckFile(QFile::encodeName(Dir.path()).toStdString()));
}

}  // namespace
