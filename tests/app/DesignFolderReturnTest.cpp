// Design and picture folders removed while the program runs: a save into a
// design folder makes it again before Qt's save dialog opens there (or says
// why it cannot, saving nothing), and the tabs and browsers watch a folder
// made again, in both programs.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/FileCommands.h"
#include "app/PictureBrowser.h"
#include "app/ProgramFolder.h"
#include "components/DiskChangeNotify.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "components/ThumbNailWorker.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "platform/streams/ClassRegistry.h"
#include "support/DesignFileBytes.h"
#include "support/DialogsShown.h"
#include "support/EventWait.h"
#include "support/ForwardingDialogs.h"
#include "support/MainFormFixture.h"
#include "support/PaintCounter.h"
#include "support/SampleDesign.h"
#include "support/SingleMainFormFixture.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Qt's own save dialog in place of the scripted one; every other dialog
// comes from the service in force. It notes the folder the dialog opened
// in, types the name Mine.tvd and presses Save, as a user does.
class TRealSaveDialogs : public TForwardingDialogService {
public:
    TRealSaveDialogs(TDialogService& other, TDialogService& real) : TForwardingDialogService(other), FReal(real) {}

    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                            bool confirmOverwrite) override
    {
        ++Shown;
        QTimer poll;
        poll.setInterval(10);
        // The name is typed once the dialog has settled: the dialog may set
        // its proposal again while it reads the folder.
        int settled = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!save || !edit || Shown > 1) {
                poll.stop();
                ADD_FAILURE() << "the save dialog has no Save button or name, or was shown again";
                dialog->reject();
                return;
            }
            if (settled == 0)
                OpenedIn = dialog->directory().absolutePath();
            if (edit->text() != QStringLiteral("Mine.tvd")) {
                edit->setText(QStringLiteral("Mine.tvd"));
                settled = 1;
                return;
            }
            if (++settled < 5)
                return;
            poll.stop();
            save->click();
        });
        poll.start();
        return FReal.GetSaveFileName(parent, caption, dir, filter, confirmOverwrite);
    }
    // The folder Qt's dialog showed when it last opened; how often it did.
    QString OpenedIn;
    int Shown = 0;

private:
    TDialogService& FReal;
};

// Runs the action with Qt's save dialog and the program's working folder in
// a folder of its own; what the dialog opened in and what the working
// folder holds afterwards.
struct TRealSave {
    QString OpenedIn;
    QStringList WorkingFolderFiles;
};
TRealSave SaveWithRealDialog(const std::function<void()>& action)
{
    QTemporaryDir working;
    const QString formerWorking = QDir::currentPath();
    QDir::setCurrent(working.path());
    TDialogService* former = &Dialogs();
    SetDialogService(nullptr);
    TDialogService* real = &Dialogs();
    TRealSaveDialogs mixed(*former, *real);
    SetDialogService(&mixed);
    action();
    SetDialogService(former);
    QDir::setCurrent(formerWorking);
    return {mixed.OpenedIn, QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)};
}

void WriteReturnDesign(const QString& path)
{
    WriteFileBytes(PathToAnsi(path), MakeSampleDesignFile());
}

// The window shown on its designer page, so that the watchers' handlers run.
template <class Fixture>
void ShowReturnWindow(Fixture& f)
{
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("DesignerButton"));
    f.Form().show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return f.Form().NotebookPage() == QLatin1String("MainPage"); }, 2000));
}

// Save of a never-saved set into the design folder "Game Designs", removed
// beforehand, through Qt's own save dialog.
template <class Fixture>
void SaveIntoRemovedGameDesigns(Fixture& f)
{
    const QString folder = f.Folder() + QStringLiteral("Game Designs");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    f.Doc().SetModified(true);
    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("GamesDesignsDirectoryButton"));
    bool saved = false;
    const TRealSave real = SaveWithRealDialog([&] { saved = f.Form().SaveDesign(); });

    EXPECT_TRUE(saved);
    EXPECT_EQ(real.OpenedIn.toStdString(), folder.toStdString());
    EXPECT_EQ(real.WorkingFolderFiles.join(QLatin1Char(',')).toStdString(), "");
    const QString design = folder + QStringLiteral("/Mine.tvd");
    EXPECT_TRUE(QFileInfo(design).isFile());
    EXPECT_EQ(f.Form().LabelSet()->GetFileName(), PathToAnsi(design));
    EXPECT_TRUE(OfKind(f.Dialogs, "message").isEmpty());
}

// The design folder cannot be made again (a file has its name): the file
// error box says so and why, no save dialog opens, and the set stays as it
// was, on the Save command and on closing alike.
template <class Fixture>
void SaveIntoUnmakeableAudioDesigns(Fixture& f)
{
    const QString folder = f.Folder() + QStringLiteral("Audio Designs");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    f.Doc().SetModified(true);
    const QString caption = f.Form().windowTitle();
    auto expectNothingSaved = [&](const char* road) {
        SCOPED_TRACE(road);
        EXPECT_TRUE(OfKind(f.Dialogs, "save").isEmpty());
        const auto boxes = OfKind(f.Dialogs, "message");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("File Error"));
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Can not create folder:\n") + folder + QStringLiteral("\nFile exists."));
        EXPECT_TRUE(QFileInfo(folder).isFile());
        EXPECT_TRUE(f.Form().LabelSet()->IsModified());
        EXPECT_EQ(f.Form().LabelSet()->GetFileName(), "");
        EXPECT_EQ(f.Form().windowTitle(), caption);
        f.Dialogs.shown.clear();
    };

    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("AudioDesignsDirectoryButton"));
    EXPECT_FALSE(f.Form().SaveDesign());
    expectNothingSaved("Save");

    f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("SaveButton"))
                            << TMainFormFixture::Click(QStringLiteral("AudioDesignsDirectoryButton"));
    bool canClose = true;
    f.Form().FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    expectNothingSaved("close");
    f.Form().LabelSet()->SetModified(false);
}

}  // namespace

TEST(DesignFolderReturn, SaveMakesTheRemovedDesignFolderAgainBeforeTheDialogOpensThere)
{
    {
        SCOPED_TRACE("main program");
        TMainFormFixture f;
        SaveIntoRemovedGameDesigns(f);
    }
    {
        SCOPED_TRACE("single edition");
        TSingleMainFormFixture f;
        SaveIntoRemovedGameDesigns(f);
    }
    // The main program's windows register their own document classes.
    UnregisterAllClasses();
}

TEST(DesignFolderReturn, ADesignFolderThatCannotBeMadeIsReportedAndNothingIsSaved)
{
    {
        SCOPED_TRACE("main program");
        TMainFormFixture f;
        SaveIntoUnmakeableAudioDesigns(f);
    }
    {
        SCOPED_TRACE("single edition");
        TSingleMainFormFixture f;
        SaveIntoUnmakeableAudioDesigns(f);
    }
    UnregisterAllClasses();
}

// The tab's watcher follows its folder through removal and return: a design
// copied into the folder made again, or saved into it, shows in the tab. The
// single edition's window runs its watchers as the program does.
TEST(DesignFolderReturn, ATabWhoseFolderIsMadeAgainShowsTheDesignsPutThere)
{
    {
        TSingleMainFormFixture f({}, nullptr, true);
        const QString backup = f.Folder() + QStringLiteral("Backup Designs");
        const QString game = f.Folder() + QStringLiteral("Game Designs");
        WriteReturnDesign(backup + QStringLiteral("/old.tvd"));
        WriteReturnDesign(game + QStringLiteral("/old.tvd"));
        ShowReturnWindow(f);
        TTabSheet* sheets[] = {f.Form().Designer().DesignTabs[1].Sheet, f.Form().Designer().DesignTabs[2].Sheet};
        TDesignBrowser* tabs[] = {&f.Form().DesignBrowser(1), &f.Form().DesignBrowser(2)};
        ASSERT_TRUE(tabs[0]->Monitor()->Enabled() && tabs[1]->Monitor()->Enabled());
        ASSERT_TRUE(sheets[0]->Enabled() && sheets[1]->Enabled());

        // Both folders go: the tabs empty and grey.
        ASSERT_TRUE(QDir(backup).removeRecursively());
        ASSERT_TRUE(QDir(game).removeRecursively());
        EXPECT_TRUE(ProcessEventsUntil([&] { return !sheets[0]->Enabled() && !sheets[1]->Enabled(); }, 3000));

        // Backup Designs made again by hand, a design copied in.
        ASSERT_TRUE(QDir().mkdir(backup));
        ProcessEventsFor(50);
        WriteReturnDesign(backup + QStringLiteral("/copied.tvd"));
        EXPECT_TRUE(ProcessEventsUntil([&] { return tabs[0]->Tiles().size() == 1 && sheets[0]->Enabled(); }, 3000));

        // Game Designs made again by a save into it.
        f.Doc().SetModified(true);
        f.Dialogs.dialogAnswers << TMainFormFixture::Click(QStringLiteral("GamesDesignsDirectoryButton"));
        f.Dialogs.pathAnswers << game + QStringLiteral("/saved.tvd");
        ASSERT_TRUE(f.Form().SaveDesign());
        EXPECT_TRUE(ProcessEventsUntil([&] { return tabs[1]->Tiles().size() == 1 && sheets[1]->Enabled(); }, 3000));
        f.Form().hide();
    }
    UnregisterAllClasses();
}

// A picture browser's folder made again with its pictures: the tiles it
// kept show them again, while its list stays as it was.
TEST(DesignFolderReturn, APictureBrowserRepaintsItsTilesWhenItsFolderIsMadeAgain)
{
    TMainFormFixture f;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkdir(folder));
    auto writePicture = [&](Qt::GlobalColor colour) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder + QStringLiteral("/a.png")));
    };
    writePicture(Qt::red);
    ShowReturnWindow(f);
    TPictureBrowser& b = f.Form().Backgrounds();
    f.Form().SetBackgroundsFolder(PathToAnsi(folder));
    b.Monitor()->SetEnabled(true);
    ProcessEventsFor(50);
    ASSERT_EQ(b.Tiles().size(), 1u);
    TFileViewControl* tile = b.Tiles()[0];
    auto centre = [&] {
        b.Worker().WaitIdle(5000);
        QCoreApplication::processEvents();
        const QImage shot = tile->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 3);
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return centre() == QColor(Qt::red); }, 3000));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(ProcessEventsUntil([&] { return centre() != QColor(Qt::red); }, 3000));
    TPaintCounter paints;
    tile->installEventFilter(&paints);
    ProcessEventsFor(100);
    paints.Count = 0;

    ASSERT_TRUE(QDir().mkdir(folder));
    ProcessEventsFor(50);
    writePicture(Qt::green);
    EXPECT_TRUE(ProcessEventsUntil([&] { return paints.Count > 0; }, 3000));
    EXPECT_TRUE(ProcessEventsUntil([&] { return centre() == QColor(Qt::green); }, 3000));
    EXPECT_EQ(b.Files().size(), 1u);
    b.Monitor()->SetEnabled(false);
    f.Form().hide();
}
