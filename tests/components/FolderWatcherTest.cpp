// The folder-change watcher on real folders: notifications on the main
// thread, merged bursts, subfolders, restarts, and stopping without a late
// notification or a thread left behind. Every wait is bounded.
#include "components/DiskChangeNotify.h"
#include "support/EventWait.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
constexpr int Timeout = 2000;
constexpr int Quiet = 300;

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

bool WorkersGone()
{
    return ProcessEventsUntil([] { return TDiskChangeNotify::RunningWorkers() == 0; }, Timeout);
}

// A watcher on a fresh temporary folder that counts its notifications and
// checks each one's sender and thread.
class FolderWatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        watcher = std::make_unique<TDiskChangeNotify>();
        watcher->OnDiskChange = [this](QObject* sender) {
            ++calls;
            if (sender != watcher.get())
                ++wrongSender;
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++wrongThread;
        };
    }
    void TearDown() override
    {
        watcher.reset();
        EXPECT_TRUE(WorkersGone());
        EXPECT_EQ(wrongSender, 0);
        EXPECT_EQ(wrongThread, 0);
    }
    void Watch(const QString& path, bool subTree = true)
    {
        watcher->SetWatchDir(path.toStdString());
        watcher->SetWatchSubTree(subTree);
        watcher->SetEnabled(true);
        WaitUntilWatching(path);
    }
    // The worker sets its watches up on its own thread: make probe changes
    // in folder until one is reported, then start counting afresh.
    void WaitUntilWatching(const QString& folder, const std::function<void()>& probe = {})
    {
        const int before = calls;
        for (int i = 0; i < 40 && calls == before; ++i) {
            if (probe) {
                probe();
            } else {
                ASSERT_TRUE(QDir(folder).mkdir("probe"));
                ASSERT_TRUE(QDir(folder).rmdir("probe"));
            }
            ProcessEventsUntil([&] { return calls != before; }, 50);
        }
        ASSERT_NE(calls, before) << "the watcher never started watching";
        ProcessEventsFor(100);
        calls = 0;
    }
    bool Notified()
    {
        return ProcessEventsUntil([this] { return calls > 0; }, Timeout);
    }
    bool StaysQuiet()
    {
        ProcessEventsFor(Quiet);
        return calls == 0;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<TDiskChangeNotify> watcher;
    int calls = 0;
    int wrongSender = 0;
    int wrongThread = 0;
};
}

TEST(FolderWatcherFilter, DefaultsAndFilterWords)
{
    TDiskChangeNotify w;
    EXPECT_EQ(w.WatchDir(), "");
    EXPECT_TRUE(w.WatchSubTree());
    EXPECT_FALSE(w.Enabled());
    EXPECT_EQ(w.FilterWord(), 0x1Fu);
    EXPECT_FALSE(w.NotifyFilter().Contains(TNotifyFilterType::SECURITY));

    const struct {
        TNotifyFilters set;
        unsigned word;
    } cases[] = {
        {{}, 0x0},
        {{TNotifyFilterType::FILE_NAME}, 0x1},
        {{TNotifyFilterType::DIR_NAME, TNotifyFilterType::LAST_WRITE}, 0x12},
        {{TNotifyFilterType::SECURITY}, 0x100},
        {{TNotifyFilterType::FILE_NAME, TNotifyFilterType::DIR_NAME, TNotifyFilterType::ATTRIBUTES,
          TNotifyFilterType::SIZE, TNotifyFilterType::LAST_WRITE, TNotifyFilterType::SECURITY},
         0x11F},
    };
    for (const auto& c : cases) {
        w.SetNotifyFilter(c.set);
        EXPECT_EQ(w.FilterWord(), c.word);
        EXPECT_EQ(w.NotifyFilter(), c.set);
    }
    // Disabled: property changes start nothing.
    w.SetWatchDir("/tmp");
    EXPECT_EQ(TDiskChangeNotify::RunningWorkers(), 0);
}

TEST_F(FolderWatcher, CreateRenameAndDeleteEachNotifyOnTheMainThread)
{
    Watch(dir.path());
    Touch(Path("a.tvd"));
    EXPECT_TRUE(Notified()) << "create";

    calls = 0;
    ASSERT_TRUE(QFile::rename(Path("a.tvd"), Path("b.tvd")));
    EXPECT_TRUE(Notified()) << "rename";

    calls = 0;
    ASSERT_TRUE(QFile::remove(Path("b.tvd")));
    EXPECT_TRUE(Notified()) << "delete";
}

TEST_F(FolderWatcher, BurstOfChangesGivesFewNotifications)
{
    Watch(dir.path());
    for (int i = 0; i < 100; ++i)
        Touch(Path(QString("f%1.tvd").arg(i)));
    EXPECT_TRUE(Notified());
    ProcessEventsFor(Quiet);
    EXPECT_LE(calls, 5);
}

TEST_F(FolderWatcher, SubfoldersOnlyWithWatchSubTree)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub/deeper"));
    Watch(dir.path(), false);
    Touch(Path("sub/deeper/x.tvd"));
    EXPECT_TRUE(StaysQuiet());

    watcher->SetWatchSubTree(true);
    WaitUntilWatching(Path("sub/deeper"));
    Touch(Path("sub/deeper/y.tvd"));
    EXPECT_TRUE(Notified());

    // A folder made while watching is watched too.
    ASSERT_TRUE(QDir(dir.path()).mkpath("later"));
    EXPECT_TRUE(ProcessEventsUntil([this] { return calls > 1; }, Timeout));
    ProcessEventsFor(100);
    calls = 0;
    Touch(Path("later/z.tvd"));
    EXPECT_TRUE(Notified());
}

TEST_F(FolderWatcher, DisableAndDestroyStopAtOnceAndDropPendingDeliveries)
{
    Watch(dir.path());
    // The worker has asked for a delivery that the main thread has not run.
    Touch(Path("a.tvd"));
    QThread::msleep(100);
    watcher->SetEnabled(false);
    EXPECT_TRUE(StaysQuiet());
    EXPECT_TRUE(WorkersGone());

    // Changes while disabled are not reported.
    Touch(Path("b.tvd"));
    EXPECT_TRUE(StaysQuiet());

    // Destroying an enabled watcher with a delivery pending.
    watcher->SetEnabled(true);
    WaitUntilWatching(dir.path());
    Touch(Path("c.tvd"));
    QThread::msleep(100);
    watcher.reset();
    EXPECT_TRUE(StaysQuiet());
    EXPECT_TRUE(WorkersGone());
}

TEST_F(FolderWatcher, HandlerThatDisablesItsWatcherEndsCleanly)
{
    Watch(dir.path());
    watcher->OnDiskChange = [this](QObject*) {
        ++calls;
        watcher->SetEnabled(false);
    };
    Touch(Path("a.tvd"));
    EXPECT_TRUE(Notified());
    Touch(Path("b.tvd"));
    ProcessEventsFor(Quiet);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(WorkersGone());
}

TEST_F(FolderWatcher, HandlerExceptionEndsTheWorkerUntilRestart)
{
    Watch(dir.path());
    const TNotifyEvent counting = watcher->OnDiskChange;
    watcher->OnDiskChange = [this](QObject*) {
        ++calls;
        throw std::runtime_error("handler failed");
    };
    Touch(Path("a.tvd"));
    EXPECT_TRUE(Notified());
    EXPECT_TRUE(WorkersGone());
    EXPECT_TRUE(watcher->Enabled());

    calls = 0;
    Touch(Path("b.tvd"));
    EXPECT_TRUE(StaysQuiet());

    watcher->SetEnabled(false);
    watcher->OnDiskChange = counting;
    watcher->SetEnabled(true);
    WaitUntilWatching(dir.path());
    Touch(Path("c.tvd"));
    EXPECT_TRUE(Notified());
}

TEST_F(FolderWatcher, AMissingFolderIsWatchedOnceItIsMade)
{
    watcher->SetWatchDir(Path("missing/deeper").toStdString());
    watcher->SetWatchSubTree(false);
    watcher->SetEnabled(true);
    EXPECT_EQ(TDiskChangeNotify::RunningWorkers(), 1);
    // Changes beside the folder that is not there are none of its business.
    Touch(Path("beside.tvd"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    EXPECT_TRUE(StaysQuiet());

    // Made with the folder above it at once: its arrival is a change, and
    // it is watched from then on.
    ASSERT_TRUE(QDir(dir.path()).mkpath("missing/deeper"));
    EXPECT_TRUE(Notified());
    ProcessEventsFor(100);
    calls = 0;
    Touch(Path("missing/deeper/a.tvd"));
    EXPECT_TRUE(Notified());
}

// A watched folder that goes (removed, or moved elsewhere) is a change; a
// folder of its name made again is watched again, and so is what is put
// into it, with or without its subfolders.
TEST_F(FolderWatcher, AFolderThatGoesAndComesBackIsWatchedAgain)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const struct {
        const char* name;
        bool subTree;
        bool movedAway;
        std::function<void(const QString&)> leave;
        std::function<void(const QString&)> comeBack;
    } cases[] = {
        {"removed and made again", false, false, [](const QString& f) { ASSERT_TRUE(QDir(f).removeRecursively()); },
         [](const QString& f) { ASSERT_TRUE(QDir().mkdir(f)); }},
        {"moved away, another moved in", false, true,
         [&](const QString& f) { ASSERT_TRUE(QDir().rename(f, outside.filePath("gone"))); },
         [&](const QString& f) {
             ASSERT_TRUE(QDir(outside.path()).mkdir("new"));
             ASSERT_TRUE(QDir().rename(outside.filePath("new"), f));
         }},
        {"removed with its subfolders, made again with one", true, false,
         [](const QString& f) { ASSERT_TRUE(QDir(f).removeRecursively()); },
         [](const QString& f) { ASSERT_TRUE(QDir().mkpath(f + "/sub")); }},
        {"removed with the folder above it, both made again", false, false,
         [](const QString& f) { ASSERT_TRUE(QDir(QFileInfo(f).path()).removeRecursively()); },
         [](const QString& f) { ASSERT_TRUE(QDir().mkpath(f)); }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QString("data%1/designs").arg(round++));
        ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
        Touch(folder + "/old.tvd");
        Watch(folder, c.subTree);

        c.leave(folder);
        EXPECT_TRUE(Notified()) << "the folder went";
        ProcessEventsFor(100);
        calls = 0;
        if (c.movedAway) {
            // What happens in the folder at its new place is not reported.
            Touch(outside.filePath("gone/old.tvd"));
            EXPECT_TRUE(StaysQuiet());
        }

        c.comeBack(folder);
        EXPECT_TRUE(Notified()) << "the folder came back";
        ProcessEventsFor(100);
        calls = 0;
        Touch(folder + "/new.tvd");
        EXPECT_TRUE(Notified()) << "a file in the folder made again";
        if (c.subTree) {
            ProcessEventsFor(100);
            calls = 0;
            Touch(folder + "/sub/deep.tvd");
            EXPECT_TRUE(Notified()) << "a file in its new subfolder";
        }
        watcher->SetEnabled(false);
        EXPECT_TRUE(WorkersGone());
        calls = 0;
    }
}

TEST_F(FolderWatcher, FolderNamesDifferingInCaseAreDifferentFolders)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Designs"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("designs"));
    Watch(Path("Designs"));
    watcher->SetWatchDir(Path("designs").toStdString());
    WaitUntilWatching(Path("designs"));
    Touch(Path("Designs/a.tvd"));
    EXPECT_TRUE(StaysQuiet());
    Touch(Path("designs/a.tvd"));
    EXPECT_TRUE(Notified());
}

TEST_F(FolderWatcher, FilterDecidesWhichChangesCount)
{
    watcher->SetNotifyFilter({TNotifyFilterType::DIR_NAME});
    Touch(Path("existing.tvd"));
    Watch(dir.path(), false);
    Touch(Path("new.tvd"));
    Touch(Path("existing.tvd"));
    EXPECT_TRUE(StaysQuiet());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_TRUE(Notified());

    watcher->SetNotifyFilter({TNotifyFilterType::LAST_WRITE});
    WaitUntilWatching(dir.path(), [this] { Touch(Path("existing.tvd")); });
    ASSERT_TRUE(QDir(dir.path()).mkdir("another"));
    EXPECT_TRUE(StaysQuiet());
    Touch(Path("existing.tvd"));
    EXPECT_TRUE(Notified());
}

TEST_F(FolderWatcher, ASubfolderMovedOutOfTheTreeStopsNotifying)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub/deeper"));
    Watch(dir.path());
    WaitUntilWatching(Path("sub/deeper"));

    // The move itself is a change of the watched tree.
    ASSERT_TRUE(QDir().rename(Path("sub"), outside.filePath("sub")));
    EXPECT_TRUE(Notified());
    ProcessEventsFor(100);
    calls = 0;
    // What happens in the folder now outside is none of the watcher's business.
    Touch(outside.filePath("sub/a.tvd"));
    Touch(outside.filePath("sub/deeper/b.tvd"));
    ASSERT_TRUE(QDir(outside.path()).mkdir("sub/made"));
    EXPECT_TRUE(StaysQuiet());

    // Moved back in, it is watched again, down to its subfolders.
    ASSERT_TRUE(QDir().rename(outside.filePath("sub"), Path("back")));
    EXPECT_TRUE(Notified());
    WaitUntilWatching(Path("back/deeper"));
    Touch(Path("back/deeper/c.tvd"));
    EXPECT_TRUE(Notified());
}

TEST_F(FolderWatcher, ARenamedSubfolderIsWatchedUnderItsNewName)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("old/deeper"));
    Watch(dir.path());
    WaitUntilWatching(Path("old/deeper"));
    ASSERT_TRUE(QDir().rename(Path("old"), Path("new")));
    EXPECT_TRUE(Notified());
    WaitUntilWatching(Path("new/deeper"));
    Touch(Path("new/deeper/a.tvd"));
    EXPECT_TRUE(Notified());
}

TEST_F(FolderWatcher, TheSubtreeIsWatchedFromTheWorkerNotTheMainThread)
{
    // A tree of 1 + 20 + 200 folders.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 10; ++j)
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString("f%1/g%2").arg(i).arg(j)));
    const long before = TDiskChangeNotify::WatchesAddedOnMainThread();
    watcher->SetWatchDir(dir.path().toStdString());
    watcher->SetEnabled(true);
    // Only the watched folder itself is opened while enabling, so that a
    // change made right after Enabled is set is not lost; the tree below is
    // walked by the worker.
    EXPECT_LE(TDiskChangeNotify::WatchesAddedOnMainThread() - before, 1);
    WaitUntilWatching(Path("f19/g9"));
    Touch(Path("f7/g3/a.tvd"));
    EXPECT_TRUE(Notified());

    // Disabling during the walk ends the worker promptly.
    watcher->SetEnabled(false);
    watcher->SetEnabled(true);
    watcher->SetEnabled(false);
    EXPECT_TRUE(WorkersGone());
}
