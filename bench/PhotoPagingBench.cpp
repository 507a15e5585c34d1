// Paging through a Background browser on a folder of 500 JPEG photos of
// 2000 x 2000 (280 x 600 pixels: 2 columns, 7 rows in view), a page every
// 20 ms through the event loop, as a user holding Page Down does. Printed:
// - the longest event the GUI thread handled while paging and until every
//   picture in view had arrived (aim: under 50 ms), beside decoding one of
//   the photos at a quarter of its size with libjpeg, which a paint that
//   decodes its picture itself must wait for at least;
// - the first paint of the photo folder (folder listed, tiles made, the
//   browser painted, coming from another folder with no picture cached)
//   beside that of an empty folder, in pairs (aim: a ratio of at most 1.2);
//   beside the same first paint with every picture in view already cached,
//   which shows what waiting for the pictures costs the paint; and with the
//   tiles decoding their pictures while they paint, as tiles without a
//   worker do;
// - where the first paint of the photo folder goes: the folder listed, the
//   tiles made, the browser painted, and of the paint the tiles' frames and
//   the scroll bar.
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
#include "platform/Bitmap.h"
#include "platform/DialogService.h"
#include "platform/JpegCodec.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Stream.h"
#include "BenchForm.h"
#include "BenchSmoke.h"
#include "PairedRuns.h"
#include "RawJpeg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Times every event the GUI thread handles from its event loop (nested
// sends count within the event that made them).
class TTimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (FDepth > 0 || !FTiming)
            return QApplication::notify(receiver, event);
        ++FDepth;
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        --FDepth;
        if (ms > Longest) {
            Longest = ms;
            LongestType = int(event->type());
        }
        return result;
    }

    void StartTiming()
    {
        Longest = 0;
        LongestType = 0;
        FTiming = true;
    }
    void StopTiming() { FTiming = false; }

    double Longest = 0;
    int LongestType = 0;

private:
    int FDepth = 0;
    bool FTiming = false;
};

struct TPhotoWorld {
    QTemporaryDir Dir;
    std::unique_ptr<TDMod> DMod;
    TScriptedDialogService Dialogs;
    std::unique_ptr<TMainForm> Form;
    QString Photos, Empty, Elsewhere;
    std::vector<uint8_t> Jpeg;

    explicit TPhotoWorld(int count)
    {
        DMod = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
        SetDialogService(&Dialogs);
        Photos = Dir.path() + QStringLiteral("/photos");
        Empty = Dir.path() + QStringLiteral("/empty");
        Elsewhere = Dir.path() + QStringLiteral("/elsewhere");
        QDir().mkpath(Photos);
        QDir().mkpath(Empty);
        QDir().mkpath(Elsewhere);
        QImage photo(2000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < 2000; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < 2000; ++x)
                line[x] = qRgb(x * 255 / 2000, y * 255 / 2000, ((x ^ y) >> 3) & 255);
        }
        Jpeg = TJpegCodec::Encode(photo);
        for (int i = 0; i < count; ++i)
            TMemoryStream(Jpeg).SaveToFile(PathToAnsi(Photos + QString::asprintf("/photo%03d.jpg", i)));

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

    // Untimed: the browser shows another (empty) folder, painted, and no
    // thumbnail is cached or waiting unless keepPictures.
    void Leave(bool keepPictures = false)
    {
        Browser().Worker().CancelWaiting();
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
        Browser().Worker().WaitIdle(60000);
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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimingApplication app(argc, argv);
    const bool smoke = BenchSmoke();
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(9);
    const int count = smoke ? 30 : 500;
    auto world = std::make_unique<TPhotoWorld>(count);

    // The raw decode of one photo at a quarter of its size.
    std::vector<double> decodes;
    for (int i = 0; i < BenchCount(9); ++i)
        decodes.push_back(TPairedRuns::Seconds([&] { RawJpegDecode(world->Jpeg, 4); }));
    const double decode = TPairedRuns::Median(decodes);

    // Paging from the first page to the last.
    world->Leave();
    world->FirstPaint(world->Photos);
    TPictureBrowser& b = world->Browser();
    TScrollbar32* bar = world->Form->Designer().Backgrounds.ScrollBar;
    const int last = bar->Max() - int(bar->PageSize()) + 1;
    QElapsedTimer paging;
    paging.start();
    app.StartTiming();
    int pages = 0;
    for (int pos = 0; pos < last + bar->LargeChange(); pos += bar->LargeChange()) {
        QMetaObject::invokeMethod(
            bar, [bar, pos, last] { bar->SetPosition(std::min(pos, last)); }, Qt::QueuedConnection);
        ProcessEventsFor(20);
        ++pages;
    }
    const bool idle = b.Worker().WaitIdle(60000);
    ProcessEventsFor(20);
    app.StopTiming();
    const double pagingMs = double(paging.nsecsElapsed()) / 1e6;
    int drawn = 0;
    for (TFileViewControl* tile : b.Tiles()) {
        std::unique_ptr<TBitmap> picture;
        drawn += b.Worker().Request(tile->FileName(), tile->width(), tile->height() - TFileViewControl::CaptionHeight,
                                    picture) &&
                 picture;
    }
    std::printf(
        "paging through %d photos of 2000 x 2000: %d pages in %.0f ms, pictures of the last page ready: %d of "
        "%zu%s\n",
        count, pages, pagingMs, drawn, b.Tiles().size(), idle ? "" : " (timed out)");
    std::printf(
        "  longest GUI-thread event %.1f ms (event type %d), one quarter-size decode %.1f ms "
        "(aim: every event under 50 ms)\n",
        app.Longest, app.LongestType, decode * 1e3);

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
    world.reset();
    return 0;
}
