// Folder names as bytes: paths shown as text come back to the folders they
// show, Qt's file classes and its real file dialog reach a folder whose
// name does not decode through the name FolderNameForQt gives, and paths are
// made absolute and created by their bytes.
#include "platform/files/FileNames.h"
#include "platform/files/FolderNames.h"
#include "support/EventWait.h"
#include "support/RawNames.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Touch(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << file;
    ::close(fd);
}

struct TByteFolders {
    TByteFolders() : Root(QFile::encodeName(Dir.path()).toStdString() + "/")
    {
        ::mkdir((Root + "dat\xe9").c_str(), 0777);
        ::mkdir((Root + "dat\xe9/Other Designs").c_str(), 0777);
    }
    QTemporaryDir Dir;
    TRemoveContentsOnExit Cleanup{Dir};
    std::string Root;
};

}  // namespace

TEST(FolderNames, AShownPathComesBackToTheFolderItShows)
{
    TByteFolders f;
    Touch(f.Root + "dat\xe9/Other Designs/old.tvd");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"an existing file", f.Root + "dat\xe9/Other Designs/old.tvd"},
        {"a new file", f.Root + "dat\xe9/Other Designs/new.tvd"},
        {"a new file in a new folder", f.Root + "dat\xe9/New Folder/new.tvd"},
        {"the folder", f.Root + "dat\xe9/Other Designs/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameFromDisplay(FileNameToDisplay(c.bytes)), c.bytes);
        // So does the same path below the name Qt was given for the folder.
        const QString alias = FolderNameForQt(f.Root + "dat\xe9");
        EXPECT_FALSE(alias.contains(QChar::ReplacementCharacter)) << alias.toStdString();
        const QString below = QString::fromStdString(c.bytes.substr(f.Root.size() + 4));
        EXPECT_EQ(FileNameFromDisplay(alias + below), c.bytes);
    }
    // A folder whose text encodes back to it is given as that text.
    EXPECT_EQ(FolderNameForQt(f.Root + "plain/caf\xc3\xa9"),
              QString::fromUtf8(QByteArray::fromStdString(f.Root + "plain/caf\xc3\xa9")));
    EXPECT_EQ(FolderEntries(f.Root), (std::set<std::string>{"dat\xe9"}));
}

TEST(FolderNames, QtReachesTheFolderThroughItsName)
{
    TByteFolders f;
    const std::string folder = f.Root + "dat\xe9/Other Designs";
    Touch(folder + "/a.tvd");
    const QString name = FolderNameForQt(folder);
    EXPECT_TRUE(name.endsWith(QStringLiteral("/Other Designs"))) << name.toStdString();
    EXPECT_EQ(QDir(name).entryList(QDir::Files), QStringList{QStringLiteral("a.tvd")});
    QFile written(name + QStringLiteral("/b.tvd"));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.close();
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"a.tvd", "b.tvd"}));
    // The same folder asked for again gets the same name.
    EXPECT_EQ(FolderNameForQt(folder + "/"), name + QLatin1Char('/'));
    EXPECT_EQ(FolderEntries(f.Root), (std::set<std::string>{"dat\xe9"}));
}

TEST(FolderNames, QtsOwnFileDialogListsTheFolderAndAnswersInsideIt)
{
    // Qt's own dialog, as the program shows it where the desktop offers
    // none; shown without a modal loop, its answer read as accept leaves it.
    TByteFolders f;
    const std::string folder = f.Root + "dat\xe9/Other Designs";
    Touch(folder + "/a.tvd");
    QFileDialog dialog(nullptr, QStringLiteral("Save"), FolderNameForQt(folder) + QStringLiteral("/Untitled.tvd"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(FolderNameForQt(folder) + QStringLiteral("/Untitled.tvd"));
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex shown = model->index(dialog.directory().absolutePath());
    EXPECT_TRUE(ProcessEventsUntil([&] { return model->rowCount(shown) == 1; }, 5000));
    EXPECT_EQ(model->fileName(model->index(0, 0, shown)), QStringLiteral("a.tvd"));
    QMetaObject::invokeMethod(&dialog, "accept");
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(FileNameFromDisplay(dialog.selectedFiles()[0]), folder + "/Untitled.tvd");
}

TEST(FolderNames, PathsAreMadeAbsoluteAndCreatedByTheirBytes)
{
    TByteFolders f;
    const std::string cwd = QFile::encodeName(QDir::currentPath()).toStdString();
    struct Case {
        std::string name, expanded;
    };
    const Case cases[] = {
        {"", ""}, {"/", "/"}, {"/a\xe9//b/./c/../d/", "/a\xe9/b/d/"}, {"/..", "/"}, {"rel\xe9/x", cwd + "/rel\xe9/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFileName(c.name), c.expanded) << c.name;
    EXPECT_EQ(ExtractFileDir("/a\xe9/b.tvd"), "/a\xe9");
    EXPECT_EQ(ExtractFileDir("/b.tvd"), "/");
    EXPECT_EQ(ExtractFileDir("b.tvd"), "");
    EXPECT_EQ(ExtractFileName("/a\xe9/b\xe9.tvd"), "b\xe9.tvd");

    EXPECT_TRUE(ForceDirectories(f.Root + "new\xe9/deeper/"));
    EXPECT_TRUE(DirectoryExists(f.Root + "new\xe9/deeper"));
    EXPECT_TRUE(ForceDirectories(f.Root + "new\xe9/deeper"));
    Touch(f.Root + "file\xe9");
    EXPECT_FALSE(ForceDirectories(f.Root + "file\xe9/below"));
    EXPECT_EQ(FolderEntries(f.Root), (std::set<std::string>{"dat\xe9", "new\xe9", "file\xe9"}));
}
