#include "platform/Exception.h"
#include "platform/streams/Stream.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/RawNames.h"
#include <QDir>
#include <QFile>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(MemoryStream, ReadsWritesAndFailsLoudlyWhenShort)
{
    TMemoryStream s;
    const char data[] = "abcdef";
    s.WriteBuffer(data, 6);
    EXPECT_EQ(s.Size(), 6);
    s.SetPosition(2);
    char buf[4] = {};
    s.ReadBuffer(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    s.SetPosition(4);
    EXPECT_EQ(s.Read(buf, 4), 2);
    s.SetPosition(4);
    EXPECT_THROW(s.ReadBuffer(buf, 3), Exception);
}

TEST(MemoryStream, WritesOverwriteInsideAndAppendBeyondTheEnd)
{
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    // Across the end: two bytes overwritten, two appended.
    s.SetPosition(4);
    s.WriteBuffer("WXYZ", 4);
    // Past the end: the gap is zero.
    s.SetPosition(10);
    s.WriteBuffer("!", 1);
    EXPECT_EQ(s.Position(), 11);
    const std::vector<uint8_t> expected = {'a', 'b', 'c', 'd', 'W', 'X', 'Y', 'Z', 0, 0, '!'};
    EXPECT_EQ(s.Bytes(), expected);
    // Inside: nothing grows.
    s.SetPosition(1);
    s.WriteBuffer("B", 1);
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Bytes()[1], 'B');
}

TEST(MemoryStream, SavesAtomicallyAndLoadsBack)
{
    QTemporaryDir dir;
    AnsiString path = dir.filePath("a.bin").toStdString();
    TMemoryStream s(std::vector<uint8_t>{1, 2, 3});
    s.SaveToFile(path);
    TMemoryStream r;
    r.LoadFromFile(path);
    EXPECT_EQ(r.Bytes(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_THROW(s.SaveToFile(dir.filePath("missing/a.bin").toStdString()), Exception);
    EXPECT_THROW(r.LoadFromFile(dir.filePath("nothing").toStdString()), Exception);
    EXPECT_EQ(r.Size(), 3);
}

namespace {
// The names in a folder as the file system has them.
std::set<std::string> RawNames(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}
}

TEST(MemoryStream, FileNamesAreTheFileSystemsBytes)
{
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    // Not valid UTF-8 (Latin-1 "café"), and valid UTF-8 outside Latin-1.
    for (const std::string& name : {std::string("caf\xe9.tvd"), std::string("\xce\xa9mega \xe6\x97\xa5.tvd")}) {
        SCOPED_TRACE(name);
        TMemoryStream out(std::vector<uint8_t>{1, 2, 3});
        out.SaveToFile(folder + "/" + name);
        EXPECT_EQ(RawNames(folder).count(name), 1u);
        TMemoryStream in;
        in.LoadFromFile(folder + "/" + name);
        EXPECT_EQ(in.Bytes(), (std::vector<uint8_t>{1, 2, 3}));
        // Saving again replaces the file, still under its own name.
        TMemoryStream again(std::vector<uint8_t>{4, 5});
        again.SaveToFile(folder + "/" + name);
        in.LoadFromFile(folder + "/" + name);
        EXPECT_EQ(in.Bytes(), (std::vector<uint8_t>{4, 5}));
    }
    EXPECT_EQ(RawNames(folder).size(), 2u) << "no other file is left behind";
}

TEST(MemoryStream, SavingKeepsThePermissionsOfTheFileReplaced)
{
    QTemporaryDir dir;
    const std::string name = QFile::encodeName(dir.filePath("a.tvd")).toStdString();
    TMemoryStream(std::vector<uint8_t>{1}).SaveToFile(name);
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    TMemoryStream(std::vector<uint8_t>{2}).SaveToFile(name);
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A symbolic link is written through to its file.
    const std::string link = QFile::encodeName(dir.filePath("link.tvd")).toStdString();
    ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
    TMemoryStream(std::vector<uint8_t>{3}).SaveToFile(link);
    struct stat lst {};
    ASSERT_EQ(::lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
    TMemoryStream back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.Bytes(), std::vector<uint8_t>{3});

    // A file that may not be written stays as it is (unless run as root,
    // who may write anything).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(name.c_str(), 0440), 0);
        EXPECT_THROW(TMemoryStream(std::vector<uint8_t>{4}).SaveToFile(name), Exception);
        back.LoadFromFile(name);
        EXPECT_EQ(back.Bytes(), std::vector<uint8_t>{3});
    }
}

TEST(MemoryStream, AFolderIsAFileErrorNotAnAllocationFailure)
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    TMemoryStream stream(std::vector<uint8_t>{7});
    try {
        stream.LoadFromFile(folder);
        ADD_FAILURE() << "a folder loaded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + folder);
    }
    EXPECT_EQ(stream.Bytes(), std::vector<uint8_t>{7});
    EXPECT_THROW(TFileStream(folder, TFileMode::fmOpenRead), Exception);
    // Saving over a folder fails and leaves it alone.
    EXPECT_THROW(stream.SaveToFile(folder), Exception);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The file a save writes first lies beside the target under a short hidden
// name of its own, so a name as long as the file system allows can be
// saved, and what an interrupted save left there (no longer locked by its
// save) goes with the next save in that folder; a save still writing keeps
// its file.
TEST(MemoryStream, LongNamesSaveAndStaleSaveFilesGo)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (size_t length : {243u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".tvd";
        TMemoryStream(std::vector<uint8_t>{7, uint8_t(length)}).SaveToFile(folder + "/" + name);
        TMemoryStream r;
        r.LoadFromFile(folder + "/" + name);
        EXPECT_EQ(r.Bytes(), (std::vector<uint8_t>{7, uint8_t(length)}));
        std::remove((folder + "/" + name).c_str());
    }
    EXPECT_TRUE(RawNames(folder).empty());

    auto touch = [&](const std::string& name) {
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(fd, 0);
        return fd;
    };
    ::close(touch(".tavrune-save-0000000000000001"));          // left by an interrupted save
    const int live = touch(".tavrune-save-0000000000000002");  // a save still writing
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ::close(touch(".hidden"));
    ::close(touch("a.tvd.tmp123"));
    ::mkdir((folder + "/.tavrune-save-dir").c_str(), 0755);

    TMemoryStream(std::vector<uint8_t>{1}).SaveToFile(folder + "/a.tvd");
    EXPECT_EQ(RawNames(folder), (std::set<std::string>{".tavrune-save-0000000000000002", ".hidden", "a.tvd.tmp123",
                                                       ".tavrune-save-dir", "a.tvd"}));
    ::close(live);
    // Saved by a name without a folder, in the current one.
    const QString former = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TMemoryStream(std::vector<uint8_t>{2}).SaveToFile("b.tvd");
    QDir::setCurrent(former);
    EXPECT_EQ(RawNames(folder),
              (std::set<std::string>{".hidden", "a.tvd.tmp123", ".tavrune-save-dir", "a.tvd", "b.tvd"}));
}
