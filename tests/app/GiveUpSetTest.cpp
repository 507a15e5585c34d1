// Giving up a modified set, in both programs and on every road that does it
// (New, Open, closing the window, a design tile): the save each road offers
// when the user answers "Save", with its own proposal and overwrite
// question, and a save cancelled or failed that stops every road with the
// set, its name, its caption and its modified state kept.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/FileCommands.h"
#include "app/ProgramFolder.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "model/ModelSet.h"
#include "platform/streams/ClassRegistry.h"
#include "support/DialogsShown.h"
#include "support/EitherWindow.h"
#include "support/MainFormFixture.h"
#include "support/SingleMainFormFixture.h"
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char* Name(TProgram p)
{
    return p == TProgram::Main ? "main program" : "single edition";
}

const char* Name(TGiveUpRoad r)
{
    switch (r) {
    case TGiveUpRoad::New:
        return "New";
    case TGiveUpRoad::Open:
        return "Open";
    case TGiveUpRoad::Close:
        return "close";
    case TGiveUpRoad::DesignTile:
        return "design tile";
    }
    return "";
}

// Either program's test window, with a design of its own edition in the
// first design tab.
struct TWindow : TEitherWindow {
    explicit TWindow(TProgram program) : TEitherWindow(program)
    {
        Tile = Folder() + QStringLiteral("Audio Designs/clicked.tvd");
        Doc().NewSet()->SaveToFile(PathToAnsi(Tile));
        Form().DesignBrowser(0).RefreshTab();
        TDesignerPage& d = Form().Designer();
        d.MainPageControl->SetActivePage(d.DesignTabs[0].Sheet);
    }

    QList<TScriptedDialogService::Shown> OfKind(const char* kind) { return ::OfKind(Dialogs(), kind); }

    // Runs the command that gives up the set on that road; true when it went
    // past the giving up.
    bool Run(TGiveUpRoad road)
    {
        TModelSet* before = Doc().LabelSet();
        switch (road) {
        case TGiveUpRoad::New:
            Form().NewButtonClick();
            // New always ends with the New Design question.
            return Doc().LabelSet() != before;
        case TGiveUpRoad::Open:
            Form().OpenDesign();
            return !OfKind("open").isEmpty();
        case TGiveUpRoad::Close: {
            bool canClose = true;
            Form().FormCloseQuery(canClose);
            return canClose;
        }
        case TGiveUpRoad::DesignTile: {
            const auto tiles = Form().DesignBrowser(0).Tiles();
            EXPECT_EQ(tiles.size(), 1u);
            if (tiles.empty())
                return false;
            Form().DesignsThumbNailClick(tiles[0]);
            return Doc().LabelSet() != before;
        }
        }
        return false;
    }

    QString Tile;
};

// A path the save cannot write, even for root: below a regular file.
QString Unwritable(const QString& folder)
{
    QFile blocker(folder + QStringLiteral("blocker"));
    EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
    return blocker.fileName() + QStringLiteral("/x.tvd");
}

constexpr TGiveUpRoad Roads[] = {TGiveUpRoad::New, TGiveUpRoad::Open, TGiveUpRoad::Close, TGiveUpRoad::DesignTile};

// Whether a road asks for the design folder before saving a set never
// saved.
bool AsksFolder(TProgram program, TGiveUpRoad road)
{
    if (road == TGiveUpRoad::DesignTile)
        return false;
    return program == TProgram::Main || road == TGiveUpRoad::Close;
}

}  // namespace

TEST(GiveUpSet, ACancelledOrFailedSaveStopsEveryRoadAndKeepsTheSet)
{
    for (TProgram program : {TProgram::Main, TProgram::Single}) {
        for (TGiveUpRoad road : Roads) {
            for (bool fails : {false, true}) {
                SCOPED_TRACE(std::string(Name(program)) + ", " + Name(road) + (fails ? ", save fails" : ", cancelled"));
                TWindow w(program);
                TModelSet* set = w.Doc().LabelSet();
                set->SetModified(true);
                const QString caption = w.Form().windowTitle();
                TDesignerPage& d = w.Form().Designer();
                const QString target = fails ? Unwritable(w.Folder()) : QString();
                w.Dialogs().dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"));
                if (AsksFolder(program, road))
                    w.Dialogs().dialogAnswers << TMainFormFixture::Click(QStringLiteral("OtherDirectoryButton"));
                w.Dialogs().pathAnswers << target;

                EXPECT_FALSE(w.Run(road));

                EXPECT_TRUE(w.Dialogs().dialogAnswers.isEmpty());
                EXPECT_EQ(w.OfKind("save").size(), 1);
                const auto boxes = w.OfKind("message");
                if (fails) {
                    ASSERT_EQ(boxes.size(), 1);
                    EXPECT_EQ(boxes[0].caption, QStringLiteral("File Error"));
                    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Can not save file:")))
                        << boxes[0].text.toStdString();
                } else {
                    EXPECT_TRUE(boxes.isEmpty());
                }
                EXPECT_EQ(w.Doc().LabelSet(), set);
                EXPECT_TRUE(set->IsModified());
                EXPECT_EQ(set->GetFileName(), "");
                EXPECT_EQ(w.Form().windowTitle(), caption);
                // Nothing past the giving up ran: no New Design question, no
                // open dialog, no switch away from the design tab.
                EXPECT_EQ(w.OfKind("dialog").size(), AsksFolder(program, road) ? 2 : 1);
                EXPECT_TRUE(w.OfKind("open").isEmpty());
                EXPECT_EQ(d.MainPageControl->ActivePage(), d.DesignTabs[0].Sheet);
            }
        }
    }
}

// The save dialog each road shows: what it proposes for a set never saved
// and for a named one, and who asks before another file is replaced.
TEST(GiveUpSet, EachRoadSavesItsOwnWay)
{
    enum TProposal { ProgramFolderUntitled, ProgramFolderExtension, LeftFolderExtension, AsLeft };
    struct Row {
        TProgram program;
        TGiveUpRoad road;
        TProposal unnamed;
        bool namedProposesOwnName;
        bool dialogConfirms;
    };
    const Row rows[] = {
        {TProgram::Main, TGiveUpRoad::New, ProgramFolderUntitled, true, false},
        {TProgram::Main, TGiveUpRoad::Open, ProgramFolderUntitled, true, false},
        {TProgram::Main, TGiveUpRoad::Close, ProgramFolderExtension, true, false},
        {TProgram::Main, TGiveUpRoad::DesignTile, LeftFolderExtension, true, true},
        {TProgram::Single, TGiveUpRoad::New, AsLeft, false, false},
        {TProgram::Single, TGiveUpRoad::Open, LeftFolderExtension, true, false},
        {TProgram::Single, TGiveUpRoad::Close, ProgramFolderExtension, true, false},
        {TProgram::Single, TGiveUpRoad::DesignTile, LeftFolderExtension, true, true},
    };
    for (const Row& r : rows) {
        for (bool named : {false, true}) {
            SCOPED_TRACE(std::string(Name(r.program)) + ", " + Name(r.road) +
                         (named ? ", named set" : ", unnamed set"));
            TWindow w(r.program);
            TFileCommands& commands = w.Form().FileCommands();
            const QString left = w.Folder() + QStringLiteral("Backup Designs");
            commands.SaveDialogFolder = PathToAnsi(left);
            commands.SaveDialogFileName = "last.tvd";
            const QString own = w.Folder() + QStringLiteral("Other Designs/own.tvd");
            const QString other = w.Folder() + QStringLiteral("Game Designs/other.tvd");
            QFile(other).open(QIODevice::WriteOnly);
            TModelSet* set = w.Doc().LabelSet();
            if (named)
                set->SetFileName(PathToAnsi(own));
            set->SetModified(true);
            const bool asksFolder = !named && AsksFolder(r.program, r.road);
            w.Dialogs().dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"));
            if (asksFolder)
                w.Dialogs().dialogAnswers << TMainFormFixture::Click(QStringLiteral("OtherDirectoryButton"));
            // Another existing file is chosen; where the window asks itself,
            // Cancel brings the dialog back, and the set's own name is taken
            // then without a question.
            w.Dialogs().pathAnswers << other;
            if (!r.dialogConfirms) {
                w.Dialogs().messageAnswers << IDCANCEL;
                w.Dialogs().pathAnswers << own;
            }

            w.Run(r.road);

            const auto saves = w.OfKind("save");
            ASSERT_EQ(saves.size(), r.dialogConfirms ? 1 : 2);
            QString proposed;
            if (named && r.namedProposesOwnName) {
                proposed = own;
            } else {
                switch (named ? AsLeft : r.unnamed) {
                case ProgramFolderUntitled:
                    proposed = w.Folder() + QStringLiteral("Untitled.tvd");
                    break;
                case ProgramFolderExtension:
                    proposed = w.Folder() + QStringLiteral(".tvd");
                    break;
                case LeftFolderExtension:
                    proposed = left + QStringLiteral("/.tvd");
                    break;
                case AsLeft:
                    proposed = left + QStringLiteral("/last.tvd");
                    break;
                }
            }
            EXPECT_EQ(saves[0].text, proposed);
            EXPECT_EQ(saves[0].flags, r.dialogConfirms ? 1u : 0u);
            const auto boxes = w.OfKind("message");
            if (r.dialogConfirms) {
                EXPECT_TRUE(boxes.isEmpty());
                EXPECT_GT(QFileInfo(other).size(), 0);
            } else {
                // The window's own question, in the program's words; the
                // dialog comes back where the refused name was.
                ASSERT_EQ(boxes.size(), 1);
                EXPECT_EQ(boxes[0].caption, QStringLiteral("Warning: File already exists"));
                EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("other.tvd")));
                EXPECT_EQ(saves[1].text, other);
                EXPECT_EQ(QFileInfo(other).size(), 0);
                EXPECT_TRUE(QFileInfo::exists(own));
            }
            bool folderAsked = false;
            for (const auto& shown : w.OfKind("dialog"))
                folderAsked |= shown.text == QLatin1String("TSaveDirectoryForm");
            EXPECT_EQ(folderAsked, asksFolder);
        }
    }
}
