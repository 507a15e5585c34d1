// The single edition has no dictionary: it words file errors from what
// failed through its fixed texts, in English, as the main program does in
// the user's language.
#include "app/StarterPictures.h"
#include "platform/application/Application.h"
#include "platform/files/FileError.h"
#include "support/DialogsShown.h"
#include "support/MainFormFixture.h"
#include "support/SingleMainFormFixture.h"
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

TEST(SingleErrorWording, AFailedSaveAndAnEscapedFileErrorAreWordedInEnglish)
{
    TSingleMainFormFixture f;
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // A failed save: the path, then the system's reason.
    const QString target = blocker.fileName() + QStringLiteral("/x.tvd");
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("YourDesignsDirectoryButton"));
    f.Dialogs.pathAnswers << target;
    EXPECT_FALSE(f.Form().SaveDesign());
    auto boxes = OfKind(f.Dialogs, "message");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Can not save file:\n") + target + QStringLiteral("\nNot a directory."));

    // An error box of the single edition shows other messages as raised,
    // but a file error from what failed.
    TApplication::RawExceptionMessages = true;
    f.Dialogs.shown.clear();
    try {
        InstallStarterPictures(QFile::encodeName(blocker.fileName()).toStdString());
        ADD_FAILURE() << "the folder was made";
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    TApplication::RawExceptionMessages = false;
    boxes = OfKind(f.Dialogs, "message");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Can not create folder:\n") + blocker.fileName() +
                                 QStringLiteral("/Backgrounds\nNot a directory."));
}
