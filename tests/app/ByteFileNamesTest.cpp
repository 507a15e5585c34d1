// Design files whose names are not valid UTF-8, in both programs: opened
// from the command line or a design tab, saved again in place under the
// same bytes, and another such file replaced only after the overwrite
// question.
#include "app/DesignBrowser.h"
#include "app/FileCommands.h"
#include "components/FileViewControl.h"
#include "model/ModelSet.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/files/FileNames.h"
#include "platform/streams/Stream.h"
#include "app/ProgramFolder.h"
#include "support/DialogsShown.h"
#include "support/MainFormFixture.h"
#include "support/RawNames.h"
#include "support/SingleMainFormFixture.h"
#include <dirent.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

template <class Fixture>
void OpenFromTheCommandLineAndSave(const std::string& folder)
{
    const std::string latin1 = folder + "caf\xe9.tvd";
    const std::string other = folder + "na\xefve.tvd";
    // Each program registers its own document classes; its windows start
    // from none, as in a process of its own.
    UnregisterAllClasses();
    {
        // Designs of the window's own edition.
        Fixture maker;
        maker.Doc().NewSet()->SaveToFile(latin1);
        maker.Doc().NewSet()->SaveToFile(other);
    }
    Fixture f(QStringList{FileNameToDisplay(latin1)});
    TMainForm& form = f.Form();
    TScriptedDialogService& dialogs = f.Dialogs;
    EXPECT_TRUE(OfKind(dialogs, "message").isEmpty());
    ASSERT_EQ(form.LabelSet()->GetFileName(), latin1);

    // Saved again: the dialog proposes the name as shown, and taking it
    // writes the same file, with no question about replacing it.
    form.LabelSet()->SetModified(true);
    dialogs.pathAnswers << FileNameToDisplay(latin1);
    EXPECT_TRUE(form.SaveDesign());
    ASSERT_EQ(OfKind(dialogs, "save").size(), 1);
    EXPECT_EQ(OfKind(dialogs, "save")[0].text, FileNameToDisplay(latin1));
    EXPECT_TRUE(OfKind(dialogs, "message").isEmpty());
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"caf\xe9.tvd", "na\xefve.tvd"}));
    EXPECT_EQ(form.LabelSet()->GetFileName(), latin1);
    EXPECT_FALSE(form.LabelSet()->IsModified());

    // Another such file is replaced only after the question.
    dialogs.shown.clear();
    dialogs.pathAnswers << FileNameToDisplay(other) << FileNameToDisplay(other);
    dialogs.messageAnswers << IDCANCEL << IDOK;
    EXPECT_TRUE(form.SaveDesign());
    const auto boxes = OfKind(dialogs, "message");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Warning: File already exists"));
    EXPECT_EQ(form.LabelSet()->GetFileName(), other);
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"caf\xe9.tvd", "na\xefve.tvd"}));
}

}  // namespace

TEST(ByteFileNames, ADesignNamedByBytesOpensFromTheCommandLineAndSavesInPlace)
{
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    {
        SCOPED_TRACE("main program");
        OpenFromTheCommandLineAndSave<TMainFormFixture>(dir.path().toStdString() + "/");
    }
    RemoveFolderContents(dir.path().toStdString());
    {
        SCOPED_TRACE("single edition");
        OpenFromTheCommandLineAndSave<TSingleMainFormFixture>(dir.path().toStdString() + "/");
    }
}

TEST(ByteFileNames, ADesignTabListsOpensAndSavesADesignByItsBytes)
{
    UnregisterAllClasses();
    TMainFormFixture f;
    const std::string folder = PathToAnsi(f.Folder() + QStringLiteral("Audio Designs/"));
    const std::string latin1 = folder + "caf\xe9.tvd";
    f.Doc().NewSet()->SaveToFile(latin1);
    TDesignBrowser& tab = f.Form().DesignBrowser(0);
    tab.RefreshTab();
    ASSERT_EQ(tab.Tiles().size(), 1u);
    EXPECT_EQ(tab.Tiles()[0]->FileName(), latin1);
    f.Form().DesignsThumbNailClick(tab.Tiles()[0]);
    EXPECT_TRUE(OfKind(f.Dialogs, "message").isEmpty());
    EXPECT_EQ(f.Form().LabelSet()->GetFileName(), latin1);

    f.Form().LabelSet()->SetModified(true);
    f.Dialogs.pathAnswers << FileNameToDisplay(latin1);
    EXPECT_TRUE(f.Form().SaveDesign());
    EXPECT_TRUE(OfKind(f.Dialogs, "message").isEmpty());
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"caf\xe9.tvd"}));
    RemoveFolderContents(folder);
}
