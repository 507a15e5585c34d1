// Cancel in each step of a long save, in both programs: in the encodes, the
// compression and the write it stops the save (the file that was there
// stays, no temporary file is left, the design still counts as changed);
// in the flush and the rename the box stays, says the save is finishing and
// offers no Cancel, and the save ends whole. Input that comes meanwhile runs
// no command of the window; the commands after the save work on the design
// on screen, and closing asks about it exactly when it is not the one on
// disk. A window destroyed from outside during a save closes once the save
// is whole.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/FileCommands.h"
#include "app/ProgramFolder.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/application/AsideWork.h"
#include "platform/application/CloseWhenDestroyed.h"
#include "platform/files/SaveCommit.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "support/DialogsShown.h"
#include "support/EitherWindow.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include "support/ProgressWatcher.h"
#include "support/SingleMainFormFixture.h"
#include "support/WidgetInput.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

const char* StepName(TSaveStep step)
{
    switch (step) {
    case TSaveStep::Encodes:
        return "encodes";
    case TSaveStep::Compression:
        return "compression";
    case TSaveStep::Write:
        return "write";
    case TSaveStep::Flush:
        return "flush";
    case TSaveStep::Rename:
        return "rename";
    }
    return "";
}

// Either program's window, shown on the designer with a design in the
// first design tab and another one to open.
struct TSavingWindow : TEitherWindow {
    explicit TSavingWindow(TProgram program) : TEitherWindow(program)
    {
        Tile = Folder() + QStringLiteral("Audio Designs/tile.tvd");
        Doc().NewSet()->SaveToFile(PathToAnsi(Tile));
        Other = Folder() + QStringLiteral("other.tvd");
        Doc().NewSet()->SaveToFile(PathToAnsi(Other));
        Form().DesignBrowser(0).RefreshTab();
        Form().show();
        Form().SetNotebookPage(QStringLiteral("MainPage"));
        Form().FileCommands().SaveProgressAfterMs = 0;
        QCoreApplication::processEvents();
        Dialogs().shown.clear();
    }

    // The tool button of an action.
    QToolButton* ButtonOf(QAction* action)
    {
        for (QObject* o : action->associatedObjects())
            if (auto* button = qobject_cast<QToolButton*>(o))
                return button;
        ADD_FAILURE() << "no button for " << action->text().toStdString();
        return nullptr;
    }

    // Input of a user: Delete (with a clipart selected, it deletes it), a
    // click on New and one on Open.
    void PressDeleteNewAndOpen()
    {
        KeyClick(&Form(), Qt::Key_Delete);
        TDesignerPage& d = Form().Designer();
        for (QAction* action : {d.NewAction, d.OpenAction})
            if (QToolButton* button = ButtonOf(action))
                MouseClick(button, Qt::LeftButton, button->rect().center());
    }

    // Closes the window's design the way closing the window does, answering
    // Cancel when asked: true when it asked "Save Changes?".
    bool ClosingAsks()
    {
        Dialogs().shown.clear();
        bool canClose = true;
        Form().FormCloseQuery(canClose);
        const bool asked = !OfKind(Dialogs(), "dialog").isEmpty();
        EXPECT_EQ(canClose, !asked);
        Dialogs().shown.clear();
        return asked;
    }

    // Gives the shown face a text, as an edit does.
    void Change()
    {
        auto* text = new TTextObject();
        text->Lines().Add("changed");
        Doc().CurrentModel()->AddText(text);
        Doc().Edited();
    }

    QString Tile, Other;
};

// A noise clipart, selected: one whose design file the write takes in
// several blocks (the main program keeps it as PNG, the single edition as
// JPEG, which packs noise tighter).
TClipartObject* AddSelectedNoise(TDocument& document, TProgram program)
{
    static const QImage png = NoiseImage(720, 720), jpeg = NoiseImage(1200, 1200);
    TBitmap picture;
    picture.SetImage(program == TProgram::Main ? png : jpeg);
    auto* clipart = new TClipartObject(document.CurrentModel());
    document.CurrentModel()->AddClipart(clipart);
    clipart->SetBitmap(&picture);
    document.Edited();
    document.Select(clipart);
    return clipart;
}

// Holds a save in one of its steps until the test has acted: the writer's
// steps wait on their thread; in the steps the saving thread waits for (the
// encodes, the compression) that thread goes on waiting through its waiter,
// as it does for work that takes long.
class THeldSave {
public:
    // step Write: held in the second block, with a block written.
    explicit THeldSave(TSaveStep step) : FStep(step)
    {
        SaveStepHook = [this](TSaveStep reached) { Reach(reached); };
    }
    ~THeldSave()
    {
        Release();
        SaveStepHook = nullptr;
    }
    bool Reached() const { return FReached; }
    void Release()
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FReleased = true;
        }
        FWake.notify_all();
    }

private:
    void Reach(TSaveStep reached)
    {
        if (reached != FStep || (reached == TSaveStep::Write && ++FBlocks != 2))
            return;
        FReached = true;
        if (QThread::currentThread() == qApp->thread()) {
            while (!Released())
                TAsideWaiter::Current()->Waiting();
            return;
        }
        std::unique_lock<std::mutex> lock(FMutex);
        FWake.wait_for(lock, std::chrono::seconds(20), [this] { return FReleased; });
    }
    bool Released()
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FReleased;
    }

    const TSaveStep FStep;
    int FBlocks = 0;
    std::atomic<bool> FReached{false};
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FReleased = false;
};

// What a test saw of the box when it pressed Cancel in the held step.
struct TCancelSeen {
    bool Pressed = false;
    QString Title;
    bool ShowsAfter = false, CancelEnabledAfter = false;
    QString TextAfter;
    // The set, the selected clipart's face's clipart count and the dialogs
    // shown right after the input.
    TModelSet* Set = nullptr;
    int Cliparts = -1;
    int Dialogs = -1;
};

// Saves the window's design to path, pressing Cancel once the save is held
// in step, and then giving the window a user's input before the save goes
// on.
bool SaveCancellingIn(TSavingWindow& w, TSaveStep step, const QString& path, TCancelSeen& seen)
{
    THeldSave held(step);
    QTimer actor;
    actor.setInterval(0);
    QObject::connect(&actor, &QTimer::timeout, [&] {
        QProgressDialog* box = TProgressWatcher::Box();
        if (seen.Pressed || !held.Reached() || !box)
            return;
        seen.Pressed = true;
        seen.Title = box->windowTitle();
        box->findChild<QPushButton*>()->click();
        seen.ShowsAfter = box->isVisible();
        seen.CancelEnabledAfter = box->findChild<QPushButton*>()->isEnabled();
        seen.TextAfter = box->labelText();
        w.PressDeleteNewAndOpen();
        seen.Set = w.Doc().LabelSet();
        seen.Cliparts = w.Doc().CurrentModel()->GetClipartCount();
        seen.Dialogs = int(w.Dialogs().shown.size());
        held.Release();
    });
    actor.start();
    return w.Form().FileCommands().SaveLabelSet(PathToAnsi(path));
}

QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(SaveSteps, CancelInEachStepStopsTheSaveOrLetsItFinishAndNoCommandRunsMeanwhile)
{
    struct Row {
        TSaveStep step;
        bool stops;
    };
    const Row rows[] = {{TSaveStep::Encodes, true},
                        {TSaveStep::Compression, true},
                        {TSaveStep::Write, true},
                        {TSaveStep::Flush, false},
                        {TSaveStep::Rename, false}};
    for (TProgram program : {TProgram::Main, TProgram::Single}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(program == TProgram::Main ? "main program, " : "single edition, ") +
                         StepName(r.step));
            TSavingWindow w(program);
            const QString folder = w.Folder() + QStringLiteral("saves");
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/long.tvd");
            TModelSet* set = w.Doc().LabelSet();
            TClipartObject* clipart = AddSelectedNoise(w.Doc(), program);
            const QByteArray former("the former file");
            QFile formerFile(path);
            ASSERT_TRUE(formerFile.open(QIODevice::WriteOnly));
            formerFile.write(former);
            formerFile.close();
            w.Change();
            w.Doc().Select(clipart);
            w.Dialogs().shown.clear();

            TCancelSeen seen;
            EXPECT_EQ(SaveCancellingIn(w, r.step, path, seen), !r.stops);

            // The box showed, and after Cancel told the truth.
            ASSERT_TRUE(seen.Pressed);
            EXPECT_EQ(seen.Title, QStringLiteral("Saving"));
            EXPECT_EQ(seen.ShowsAfter, !r.stops);
            if (!r.stops) {
                EXPECT_FALSE(seen.CancelEnabledAfter);
                EXPECT_EQ(seen.TextAfter,
                          QStringLiteral("long.tvd\nFinishing the save; it can no longer be cancelled."));
            }
            // Delete, New and Open ran nothing during the save.
            EXPECT_EQ(seen.Set, set);
            EXPECT_EQ(seen.Cliparts, 1);
            EXPECT_EQ(seen.Dialogs, 0);
            EXPECT_EQ(TProgressWatcher::Box(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            // The file is the former one or the new one, whole, alone.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("long.tvd")});
            const QByteArray now = FileContent(path);
            if (r.stops) {
                EXPECT_TRUE(now == former);
            } else {
                EXPECT_FALSE(now == former);
                const std::unique_ptr<TModelSet> reread = w.Doc().NewSet();
                EXPECT_EQ(reread->LoadFromFile(PathToAnsi(path)), loComplete);
                EXPECT_EQ(reread->GetFace(w.Form().CurrentLabelIndex())->GetTextCount(), 1);
            }
            EXPECT_EQ(w.Doc().LabelSet(), set);
            EXPECT_EQ(set->IsModified(), r.stops);
            EXPECT_EQ(w.ClosingAsks(), r.stops);

            // The commands after the save: an edit, New, Open and a design
            // tile, each giving up a changed design without saving it.
            w.Doc().Select(clipart);
            KeyClick(&w.Form(), Qt::Key_Delete);
            EXPECT_EQ(w.Doc().CurrentModel()->GetClipartCount(), 0);
            EXPECT_TRUE(w.ClosingAsks());
            const auto dontSave = TMainFormFixture::Click(QStringLiteral("DontSaveButton"));
            w.Dialogs().dialogAnswers << dontSave;
            w.Form().NewButtonClick();
            EXPECT_NE(w.Doc().LabelSet(), set);
            EXPECT_FALSE(w.ClosingAsks());

            w.Change();
            w.Dialogs().dialogAnswers << dontSave;
            w.Dialogs().pathAnswers << w.Other;
            EXPECT_TRUE(w.Form().OpenDesign());
            EXPECT_EQ(w.Doc().LabelSet()->GetFileName(), PathToAnsi(w.Other));
            EXPECT_FALSE(w.ClosingAsks());

            w.Change();
            w.Dialogs().dialogAnswers << dontSave;
            TDesignerPage& d = w.Form().Designer();
            d.MainPageControl->SetActivePage(d.DesignTabs[0].Sheet);
            const auto tiles = w.Form().DesignBrowser(0).Tiles();
            ASSERT_EQ(tiles.size(), 1u);
            w.Form().DesignsThumbNailClick(tiles[0]);
            EXPECT_EQ(w.Doc().LabelSet()->GetFileName(), PathToAnsi(w.Tile));
            EXPECT_FALSE(w.ClosingAsks());
        }
    }
}

// The window's native window destroyed from outside during a save: the save
// runs to its end, and then the window closes as a close request repeated
// after the save would: at once when the design was saved, after asking
// when the user stopped the save.
TEST(SaveSteps, AWindowDestroyedDuringASaveClosesOnceTheSaveIsOver)
{
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "save cancelled" : "save whole");
        TSavingWindow w(TProgram::Main);
        TCloseWhenDestroyed watch(w.Form());
        AddSelectedNoise(w.Doc(), TProgram::Main);
        const QString path = w.Folder() + QStringLiteral("closing.tvd");
        THeldSave held(cancel ? TSaveStep::Write : TSaveStep::Flush);
        QTimer actor;
        actor.setInterval(0);
        bool destroyed = false;
        QObject::connect(&actor, &QTimer::timeout, [&] {
            if (destroyed || !held.Reached())
                return;
            destroyed = true;
            watch.WindowDestroyed();
            if (cancel)
                TProgressWatcher::Box()->findChild<QPushButton*>()->click();
            // The program goes on waiting for the save a while.
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 150)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            held.Release();
        });
        actor.start();
        EXPECT_EQ(w.Form().FileCommands().SaveLabelSet(PathToAnsi(path)), !cancel);
        actor.stop();
        ASSERT_TRUE(destroyed);
        EXPECT_TRUE(w.Form().isVisible());
        EXPECT_TRUE(w.Dialogs().shown.isEmpty());

        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300 && w.Form().isVisible() && w.Dialogs().shown.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (cancel) {
            // Asked, and the question's Cancel keeps the window.
            ASSERT_EQ(w.Dialogs().shown.size(), 1);
            EXPECT_EQ(w.Dialogs().shown[0].text, QStringLiteral("TSaveChangesForm"));
            EXPECT_FALSE(QFile::exists(path));
        } else {
            EXPECT_FALSE(w.Form().isVisible());
            EXPECT_TRUE(w.Dialogs().shown.isEmpty());
            const std::unique_ptr<TModelSet> reread = w.Doc().NewSet();
            EXPECT_EQ(reread->LoadFromFile(PathToAnsi(path)), loComplete);
        }
    }
}
