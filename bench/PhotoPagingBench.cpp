// Paging through a Background browser on a folder of 500 photo-like JPEG
// pictures of camera size, 4000 x 3000 (see PhotoJpegs.h), in a box of
// 280 x 600 pixels (2 columns, 7 rows in view). Printed, each beside its
// baseline from the same run:
// - holding Page Down to the last page (a page every 20 ms through the
//   event loop): the time from the last page's arrival until every
//   picture on screen is painted, beside decoding the same files at the
//   same scale (a quarter, as the thumbnail loader reads JPEG files) on as
//   many threads as the browser's thumbnail worker has (aim: a ratio of at
//   most 1.3), in pairs;
// - the photo folder chosen while the browser shows another one: the same
//   for its first page, in pairs;
// - the longest event the GUI thread handled during both, from the paging's
//   first page to the last picture painted (aim: every event under 50 ms);
// - the first paint of the photo folder (folder listed, tiles made, the
//   browser painted with the tiles' frames, coming from another folder with
//   no picture cached) beside that of an empty folder, in pairs (aim: a
//   ratio of at most 1.2); beside the same first paint with every picture
//   in view already cached, which shows what waiting for the pictures costs
//   the paint; and with the tiles decoding their pictures while they paint,
//   as tiles without a worker do;
// - where the first paint of the photo folder goes: the folder listed, the
//   tiles made, the browser painted, and of the paint the tiles' frames and
//   the scroll bar.
// Ends with an error when a page's pictures never all arrive.
//   PhotoPagingBench [pairs]
#include "app/DesignerPage.h"
#include "app/FolderFiles.h"
#include "app/MainForm.h"
#include "app/ProgramFolder.h"
#include "app/PictureBrowser.h"
#include "components/FileViewControl.h"
#include "components/Scrollbar32.h"
#include "components/ThumbNailLoader.h"
#include "components/ThumbNailWorker.h"
#include "model/DataModule.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "BenchForm.h"
#include "BenchSmoke.h"
#include "PairedRuns.h"
#include "PhotoJpegs.h"
#include "PictureTimingApplication.h"
#include "RawDecodePool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The thumbnail loader reads JPEG files at a quarter of their size.
constexpr unsigned ThumbnailJpegScale = 4;
// How long a page's pictures may take before the run counts as failed.
constexpr int PictureTimeoutMs = 60000;

struct TPhotoWorld {
    QTemporaryDir Dir;
    std::unique_ptr<TDMod> DMod;
    TScriptedDialogService Dialogs;
    std::unique_ptr<TMainForm> Form;
    QString Photos, Empty, Elsewhere;
    std::vector<std::string> Kept;  // the different photos
    int Width, Height;

    TPhotoWorld(int count, int different, int width, int height) : Width(width), Height(height)
    {
        DMod = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
        SetDialogService(&Dialogs);
        Photos = Dir.path() + QStringLiteral("/photos");
        Empty = Dir.path() + QStringLiteral("/empty");
        Elsewhere = Dir.path() + QStringLiteral("/elsewhere");
        QDir().mkpath(Empty);
        QDir().mkpath(Elsewhere);
        Kept = PhotoJpegs::Photos(different, width, height);
        if (PhotoJpegs::FillFolder(Photos, Kept, count).size() != size_t(count)) {
            std::fprintf(stderr, "could not make the photo folder\n");
            std::exit(1);
        }

        Form = MakeBenchForm(Dir.path());
        Box()->setParent(nullptr);
        Box()->resize(280, 600);
        Box()->show();
        QCoreApplication::processEvents();
    }

    ~TPhotoWorld()
    {
        Form.reset();
        SetDialogService(nullptr);
    }

    TPictureBrowser& Browser() { return Form->Backgrounds(); }

    QWidget* Box() { return Form->Designer().Backgrounds.ScrollBox; }

    TScrollbar32* Bar() { return Form->Designer().Backgrounds.ScrollBar; }

    // Untimed: the browser shows another (empty) folder, painted; no
    // decode is under way and no thumbnail is cached unless keepPictures.
    void Leave(bool keepPictures = false)
    {
        Browser().Worker().CancelWaiting();
        Browser().Worker().WaitIdle(PictureTimeoutMs);
        if (!keepPictures)
            Browser().Loader().Cache().Clear();
        Browser().SetFolder(PathToAnsi(Elsewhere));
        Box()->repaint();
    }

    // Untimed: the photo folder shown until every picture in view is in
    // the cache, then left with the pictures kept.
    void CachePicturesInView()
    {
        Browser().SetFolder(PathToAnsi(Photos));
        Box()->repaint();
        Browser().Worker().WaitIdle(PictureTimeoutMs);
        Leave(true);
    }

    // The folder shown and the browser painted. With decodeInPaint the
    // tiles decode their pictures while they paint, as tiles without a
    // worker do.
    void FirstPaint(const QString& folder, bool decodeInPaint = false)
    {
        Browser().SetFolder(PathToAnsi(folder));
        if (decodeInPaint)
            for (TFileViewControl* tile : Browser().Tiles())
                tile->SetThumbNailWorker(nullptr);
        Box()->repaint();
    }

    // The last scroll position.
    int LastPosition() { return Bar()->Max() - int(Bar()->PageSize()) + 1; }

    // The files of the tiles on screen.
    std::vector<std::string> FilesOnScreen()
    {
        std::vector<std::string> files;
        for (TFileViewControl* tile : TPictureTimingApplication::OnScreen(Browser().Tiles()))
            files.push_back(tile->FileName());
        return files;
    }
};

void ProcessEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// What the user does, delivered as an event as a key press or click would
// be, and handled now.
template <typename F>
void UserAction(QObject* target, F action)
{
    QMetaObject::invokeMethod(target, action, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TPictureTimingApplication app(argc, argv);
    const bool smoke = BenchSmoke();
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(9);
    const int count = smoke ? 30 : 500;
    const int width = smoke ? 800 : 4000, height = smoke ? 600 : 3000;
    auto world = std::make_unique<TPhotoWorld>(count, smoke ? 2 : 16, width, height);
    TPictureBrowser& b = world->Browser();
    TScrollbar32* bar = world->Bar();
    TRawDecodePool pool(b.Worker().Threads(), ThumbnailJpegScale);
    bool timedOut = false;

    {
        qint64 bytes = 0;
        for (const std::string& file : world->Kept)
            bytes += QFileInfo(QString::fromStdString(file)).size();
        std::vector<double> decodes;
        TRawDecodePool one(1, ThumbnailJpegScale);
        for (int i = 0; i < BenchCount(9); ++i)
            decodes.push_back(
                TPairedRuns::Seconds([&] { one.DecodeAll({world->Kept[size_t(i) % world->Kept.size()]}); }));
        std::printf(
            "%d photo-like JPEG files of %d x %d (%zu different, %.2f MB on average); one decoded at a quarter of "
            "its size on one thread: %.1f ms (median); the thumbnail worker has %d threads\n",
            count, width, height, world->Kept.size(), double(bytes) / double(world->Kept.size()) / 1e6,
            TPairedRuns::Median(decodes) * 1e3, b.Worker().Threads());
    }

    // Holding Page Down from the first page to the one before the last
    // whole page (the last page that shows no tile of the page before it),
    // then that page: until its pictures are painted.
    const auto lastWholePage = [&] { return world->LastPosition() / bar->LargeChange(); };
    const auto pageToTheLastButOne = [&] {
        world->Leave();
        UserAction(bar, [&] { b.SetFolder(PathToAnsi(world->Photos)); });
        for (int page = 1; page < lastWholePage(); ++page) {
            ProcessEventsFor(20);
            UserAction(bar, [bar, page] { bar->SetPosition(page * bar->LargeChange()); });
        }
        ProcessEventsFor(20);
    };
    const auto lastPage = [&] {
        UserAction(bar, [&] { bar->SetPosition(lastWholePage() * bar->LargeChange()); });
        timedOut = !app.WaitForPictures(b.Tiles(), PictureTimeoutMs) || timedOut;
    };
    pageToTheLastButOne();
    lastPage();
    const std::vector<std::string> lastFiles = world->FilesOnScreen();
    const int pages = lastWholePage() + 1;
    app.StartTiming();
    TPairedRuns::Measure(
        lastPage, [&] { pool.DecodeAll(lastFiles); }, pairs, pageToTheLastButOne)
        .Print(qPrintable(QString::asprintf("paging through %d pages, a page every 20 ms: the last page's %zu pictures "
                                            "painted",
                                            pages, lastFiles.size())),
               qPrintable(QString::asprintf("the same files decoded at a quarter of their size on %d threads",
                                            pool.Threads())),
               1.3);

    // The photo folder chosen: until the pictures of its first page are
    // painted.
    const auto choose = [&] {
        UserAction(bar, [&] { b.SetFolder(PathToAnsi(world->Photos)); });
        timedOut = !app.WaitForPictures(b.Tiles(), PictureTimeoutMs) || timedOut;
    };
    world->Leave();
    choose();
    const std::vector<std::string> firstFiles = world->FilesOnScreen();
    TPairedRuns::Measure(
        choose, [&] { pool.DecodeAll(firstFiles); }, pairs, [&] { world->Leave(); })
        .Print(qPrintable(QString::asprintf("the photo folder chosen: its first page's %zu pictures painted",
                                            firstFiles.size())),
               qPrintable(QString::asprintf("the same files decoded at a quarter of their size on %d threads",
                                            pool.Threads())),
               1.3);
    app.StopTiming();
    std::printf("  longest GUI-thread event while paging and choosing: %.1f ms (event type %d; aim: under 50 ms)\n",
                app.Longest, app.LongestType);

    const auto leave = [&] { world->Leave(); };
    TPairedRuns::Measure([&] { world->FirstPaint(world->Photos); }, [&] { world->FirstPaint(world->Empty); }, pairs,
                         leave, leave)
        .Print("first paint of the photo folder", "of an empty folder", 1.2);
    TPairedRuns::Measure([&] { world->FirstPaint(world->Photos); }, [&] { world->FirstPaint(world->Photos); }, pairs,
                         leave, [&] { world->CachePicturesInView(); })
        .Print("first paint of the photo folder", "of the same with every picture in view cached", 0);
    TPairedRuns::Measure([&] { world->FirstPaint(world->Photos, true); }, [&] { world->FirstPaint(world->Empty); },
                         pairs, leave, leave)
        .Print("the same with the pictures decoded in the paint", "of an empty folder", 0);
    // Where the first paint of the photo folder goes.
    {
        std::vector<double> listing, fill, paint, tiles, scrollBar;
        const AnsiString photos = TMainForm::AddTrailingBackslash(PathToAnsi(world->Photos));
        QWidget* box = world->Box();
        for (int i = 0; i < pairs; ++i) {
            world->Leave();
            listing.push_back(TPairedRuns::Seconds([&] {
                ListFolderFiles(photos, [](const AnsiString& name) { return TPictureBrowser::IsImageFile(name); });
            }));
            fill.push_back(TPairedRuns::Seconds([&] { b.SetFolder(photos); }));
            paint.push_back(TPairedRuns::Seconds([&] { box->repaint(); }));
            tiles.push_back(TPairedRuns::Seconds([&] {
                for (TFileViewControl* tile : b.Tiles())
                    tile->Paint();
            }));
            scrollBar.push_back(TPairedRuns::Seconds([&] { bar->repaint(); }));
        }
        std::printf(
            "first paint of the photo folder in parts (medians): folder listed %.2f ms, listed with the tiles "
            "made %.2f ms, browser painted %.2f ms; of the paint, the tiles' frames %.2f ms, the scroll bar "
            "%.2f ms\n",
            TPairedRuns::Median(listing) * 1e3, TPairedRuns::Median(fill) * 1e3, TPairedRuns::Median(paint) * 1e3,
            TPairedRuns::Median(tiles) * 1e3, TPairedRuns::Median(scrollBar) * 1e3);
    }
    world->Leave();
    world.reset();
    if (timedOut) {
        std::printf("a page's pictures were not all painted within %d s\n", PictureTimeoutMs / 1000);
        return 1;
    }
    return 0;
}
