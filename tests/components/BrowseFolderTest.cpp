// The folder-browse component through scripted dialog answers, and the path
// shortening of its status text.
#include "components/BrowseFolder.h"
#include "platform/application/DialogService.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/RawNames.h"
#include <QFile>
#include <sys/stat.h>

TEST(BrowseFolder, BreakApartKeepsEmptyParts)
{
    const struct {
        QString text;
        QStringList parts;
    } cases[] = {
        {"C:\\Dir", {"C:", "Dir"}},
        {"C:\\a\\", {"C:", "a", ""}},
        {"NoSeparator", {"NoSeparator"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        QStringList parts{"stale"};
        EXPECT_EQ(BreakApart(c.text, "\\", parts), c.parts.size()) << c.text.toStdString();
        EXPECT_EQ(parts, c.parts) << c.text.toStdString();
    }
}

TEST(BrowseFolder, CompressStringShortensTheMiddle)
{
    const struct {
        QString text, sep, expected;
    } cases[] = {
        // 43 characters: the second part gives way, and 33 are short enough.
        {"C:\\Program Files\\Common Files\\System\\Shared", "\\", "C:\\...\\Common Files\\System\\Shared"},
        // 35 characters or fewer stay.
        {"C:\\Program Files\\Common Files\\Syst", "\\", "C:\\Program Files\\Common Files\\Syst"},
        // Two parts are never shortened.
        {"C:\\A folder name far longer than thirty-five characters", "\\",
         "C:\\A folder name far longer than thirty-five characters"},
        // Middle parts go one by one, down to first, replacement and last.
        {"C:\\aaaaaaaaaa\\bbbbbbbbbb\\cccccccccc\\dddddddddd\\eeeeeeeeee", "\\", "C:\\...\\dddddddddd\\eeeeeeeeee"},
        {"C:\\a\\bbbbbbbbbbbbbbbbbbbb\\a very long last part of forty characters", "\\",
         "C:\\...\\a very long last part of forty characters"},
        // Folder paths of this system: the first part is empty.
        {"/home/user/Tavrune Lite/Backgrounds/Nature/Flowers", "/", "/.../Backgrounds/Nature/Flowers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressString(c.text, c.sep, "...", 35), c.expected) << c.text.toStdString();
}

TEST(BrowseFolder, ExecuteAsksTheDialogServiceAndKeepsTheResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TScriptedDialogService dialogs;
    TScopedDialogService scope(dialogs);

    TBrowseFolder browse;
    EXPECT_EQ(browse.Flags, BrowseFlag(TBrowseInfoFlag::bfFileSysDirsOnly) | BrowseFlag(TBrowseInfoFlag::bfStatusText));
    EXPECT_FALSE(browse.ShowPathInStatusArea);
    browse.Title = "Select a folder to browse...";
    browse.Directory = dir.path().toStdString();

    // Picked: the path without its trailing separator.
    dialogs.pathAnswers = {dir.path() + "/Cliparts/"};
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, (dir.path() + "/Cliparts").toStdString());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, "folder");
    EXPECT_EQ(dialogs.shown[0].caption, "Select a folder to browse...");
    EXPECT_EQ(dialogs.shown[0].text, dir.path()) << "an existing folder is preselected";

    // Cancelled: false, and Directory as it was; a missing folder is not preselected.
    browse.Directory = (dir.path() + "/missing").toStdString();
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.Directory, (dir.path() + "/missing").toStdString());
    EXPECT_EQ(dialogs.shown[1].text, "");

    // The root keeps its separator; names outside Latin-1 survive.
    dialogs.pathAnswers = {"/", QString::fromUtf8("/tmp/\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0")};
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, "/");
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, "/tmp/\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0");
}

namespace {
// Qt's name for a folder leads to the folder named by the bytes.
bool SameFolder(const QString& qtName, const AnsiString& folder)
{
    struct stat seen {
    }, named{};
    return ::stat(QFile::encodeName(qtName).constData(), &seen) == 0 && ::stat(folder.c_str(), &named) == 0 &&
           S_ISDIR(seen.st_mode) && seen.st_dev == named.st_dev && seen.st_ino == named.st_ino;
}
}  // namespace

TEST(BrowseFolder, FolderNamesKeepTheirBytesBothWays)
{
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    ASSERT_TRUE(dir.isValid());
    TScriptedDialogService dialogs;
    TScopedDialogService scope(dialogs);
    const AnsiString root = QFile::encodeName(dir.path()).toStdString();
    // A folder whose name is Latin-1 "café" (not valid UTF-8), with a
    // subfolder, and one named in UTF-8 outside Latin-1.
    const AnsiString latin1 = root + "/caf\xe9";
    const AnsiString utf8 = root + "/\xce\xa9mega \xe6\x97\xa5\xe6\x9c\xac";
    ASSERT_EQ(::mkdir(latin1.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((latin1 + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(utf8.c_str(), 0755), 0);

    TBrowseFolder browse;
    for (const AnsiString& folder : {latin1, utf8}) {
        SCOPED_TRACE(folder);
        browse.Directory = folder;
        // The chooser starts at the folder, under a name by which Qt finds
        // that folder (its decoded text does not name it when it does not
        // decode); picking it as shown decoded gives its bytes back.
        dialogs.pathAnswers = {QFile::decodeName(QByteArray::fromStdString(folder))};
        ASSERT_TRUE(browse.Execute());
        EXPECT_TRUE(SameFolder(dialogs.shown.back().text, folder)) << "the existing folder is preselected";
        if (folder == utf8) {
            EXPECT_EQ(dialogs.shown.back().text, QFile::decodeName(QByteArray::fromStdString(folder)));
        }
        EXPECT_EQ(browse.Directory, folder);
    }
    // A folder picked below one that does not decode.
    dialogs.pathAnswers = {QFile::decodeName(QByteArray::fromStdString(latin1)) + "/sub/"};
    ASSERT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Directory, latin1 + "/sub");
}
