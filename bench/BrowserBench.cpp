// The browsers of the main window on large folders, each beside its raw
// baseline from the same run:
// - filling a design tab from 500 designs (tiles made and laid out, the
//   view painted) against one open() and read() per file plus inflating its
//   two first sections with zlib, for the files the view shows; and the
//   same with every tile painted once, against the same for all 500 files;
// - scrolling that tab from top to bottom: the slowest repaint, and the
//   number of thumbnail loads (files read) while scrolling;
// - filling the Background browser from 500 photo-like JPEG pictures of
//   camera size (see PhotoJpegs.h), timed until every tile on screen shows
//   its picture: the tiles in view, and the whole list shown once by
//   paging through it, each page waited for, against decoding the same
//   files at a quarter of their size (as the thumbnail loader reads JPEG
//   files) with libjpeg on as many threads as the browser's thumbnail
//   worker has.
#include "app/DesignBrowser.h"
#include "app/DesignerPage.h"
#include "app/MainForm.h"
#include "app/PictureBrowser.h"
#include "app/ProgramFolder.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/ExtPageControl.h"
#include "components/FileViewControl.h"
#include "components/Scrollbar32.h"
#include "model/BackgroundObject.h"
#include "model/DataModule.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/application/DialogService.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/streams/Stream.h"
#include "BenchForm.h"
#include "BenchSmoke.h"
#include "DesignTab.h"
#include "PairedRuns.h"
#include "PhotoJpegs.h"
#include "PictureTimingApplication.h"
#include "RawDecodePool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr int DesignCount = 500;
constexpr int PictureCount = 500;

// Counts the thumbnails made from files (cache misses of the tiles).
class TCountingDesignsLoader : public TDesignsThumbNailLoader {
public:
    std::unique_ptr<TBitmap> Load(const AnsiString& fileName) override
    {
        ++Reads;
        return TDesignsThumbNailLoader::Load(fileName);
    }
    int Reads = 0;
};

// The program's data folder with 500 designs in "Audio Designs" and 500
// pictures in "Backgrounds", and a main window on it.
struct TWorld {
    QTemporaryDir Dir;
    std::unique_ptr<TDMod> DMod;
    TScriptedDialogService Dialogs;
    std::unique_ptr<TMainForm> Form;
    std::vector<std::string> Designs;
    std::vector<std::string> Pictures;
    // A design tab of its own, with a loader that counts.
    TExtPageControl PageControl;
    TTabSheet* Sheet = nullptr;
    QScrollArea* Scroll = nullptr;
    TCountingDesignsLoader Loader;
    std::unique_ptr<TDesignBrowser> Designs500;

    TWorld()
    {
        DMod = std::make_unique<TDMod>(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
        SetDialogService(&Dialogs);
        const QString root = Dir.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("Audio Designs"));
        QDir().mkpath(root + QStringLiteral("Backgrounds"));

        // A design written by the label set: CD 1 with a picture background.
        {
            TModelSet set(nullptr);
            QImage picture(300, 300, QImage::Format_RGB32);
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 300; ++x)
                    picture.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 300, ((x ^ y) * 3) & 255));
            TBitmap bitmap;
            bitmap.SetPixelFormat(pf32bit);
            bitmap.SetImage(picture);
            TBackgroundObject* background = set.GetCD1()->GetBackground();
            set.GetCD1()->GetTemplate()->FitBackground(*background);
            background->SetBitmap(&bitmap);
            const AnsiString first = PathToAnsi(root + QStringLiteral("Audio Designs/design000.tvd"));
            set.SaveToFile(first);
            TMemoryStream bytes;
            bytes.LoadFromFile(first);
            for (int i = 0; i < DesignCount; ++i) {
                Designs.push_back(PathToAnsi(root + QString::asprintf("Audio Designs/design%03d.tvd", i)));
                if (i > 0)
                    bytes.SaveToFile(Designs.back());
            }
        }
        Pictures = PhotoJpegs::FillFolder(
            root + QStringLiteral("Backgrounds"),
            BenchSmoke() ? PhotoJpegs::Photos(2, 800, 600) : PhotoJpegs::Photos(16, 4000, 3000), PictureCount);
        if (Pictures.size() != size_t(PictureCount)) {
            std::fprintf(stderr, "could not make the picture folder\n");
            std::exit(1);
        }

        Form = MakeBenchForm(Dir.path());

        const TDesignTabWidgets widgets = MakeBenchDesignTab(PageControl);
        Sheet = widgets.Sheet;
        Scroll = static_cast<QScrollArea*>(widgets.ScrollBox);
        Designs500 = std::make_unique<TDesignBrowser>(
            TDesignBrowser::TParts{Form->Document(), Form->FileCommands(), Form->Designer(), Loader, Form.get(), false},
            widgets, 0);
        Designs500->SetFolder(PathToAnsi(root + QStringLiteral("Audio Designs")));
        PageControl.resize(800, 640);
        PageControl.show();
        QCoreApplication::processEvents();
    }

    ~TWorld() { SetDialogService(nullptr); }
};

// Made after the application and freed before it (widgets cannot outlive
// it).
std::unique_ptr<TWorld> TheWorld;

TWorld& World()
{
    if (!TheWorld)
        TheWorld = std::make_unique<TWorld>();
    return *TheWorld;
}

// ---------------------------------------------------------------- designs

// One open() and one read() per file, then both sections inflated.
bool RawDesignSections(const std::vector<std::string>& files, size_t count)
{
    static std::vector<uint8_t> buffer(1 << 20);
    static std::vector<uint8_t> plain(4 << 20);
    for (size_t i = 0; i < count && i < files.size(); ++i) {
        const int fd = ::open(files[i].c_str(), O_RDONLY);
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        size_t offset = 0;
        for (int section = 0; section < 2; ++section) {
            uint32_t length = 0;
            std::memcpy(&length, buffer.data() + offset, 4);
            if (offset + 4 + length > size_t(n))
                return false;
            uLongf out = uLongf(plain.size());
            uncompress(plain.data(), &out, buffer.data() + offset + 4, uLong(length));
            benchmark::DoNotOptimize(plain.data());
            offset += 4 + length;
        }
    }
    return true;
}

void DesignTabFill();

// The files the fill's view reads (the tiles in view), counted once.
size_t FilesInView()
{
    static size_t count = 0;
    if (count == 0) {
        TWorld& w = World();
        const int before = w.Loader.Reads;
        DesignTabFill();
        count = size_t(std::max(1, w.Loader.Reads - before));
    }
    return count;
}

// The raw reads of the files the fill's view shows: the same files the
// fill reads.
void BM_RawDesignSectionsInView(benchmark::State& state)
{
    const size_t count = FilesInView();
    for (auto _ : state)
        if (!RawDesignSections(World().Designs, count)) {
            state.SkipWithError("sections larger than the read buffer");
            return;
        }
    state.counters["files"] = double(count);
}
BENCHMARK(BM_RawDesignSectionsInView)->Unit(benchmark::kMillisecond);

// The raw reads of all 500 files, as the fill with every tile painted does.
void BM_RawDesignSections(benchmark::State& state)
{
    for (auto _ : state)
        if (!RawDesignSections(World().Designs, World().Designs.size())) {
            state.SkipWithError("sections larger than the read buffer");
            return;
        }
    state.SetItemsProcessed(state.iterations() * DesignCount);
}
BENCHMARK(BM_RawDesignSections)->Unit(benchmark::kMillisecond);

// The tab (790 x 600) refilled with nothing cached, as the user sees it:
// the folder scanned, the tiles of the rows in view made and laid out, the
// tiles of the fill before freed, and the view painted (the thumbnails in
// view read).
// The other thumbnails are read when scrolled into view (below).
void DesignTabFill()
{
    TWorld& w = World();
    QWidget* viewport = w.Scroll->viewport();
    static QImage view(viewport->size(), QImage::Format_RGB32);
    w.Scroll->verticalScrollBar()->setValue(0);
    w.Loader.Cache().Clear();
    w.Designs500->FillDesignsPanel();
    QCoreApplication::sendPostedEvents();
    viewport->render(&view);
}

void DesignTabFillAllPainted()
{
    TWorld& w = World();
    w.Loader.Cache().Clear();
    w.Designs500->FillDesignsPanel();
    QCoreApplication::sendPostedEvents();
    QScrollBar* bar = w.Scroll->verticalScrollBar();
    for (int position = 0;; position += w.Scroll->viewport()->height()) {
        bar->setValue(position);
        for (TFileViewControl* tile : w.Designs500->Tiles())
            tile->Paint();
        if (bar->value() >= bar->maximum())
            break;
    }
    bar->setValue(0);
}

void BM_DesignTabFill(benchmark::State& state)
{
    TWorld& w = World();
    const int readsBefore = w.Loader.Reads;
    for (auto _ : state)
        DesignTabFill();
    state.counters["tiles"] = double(w.Designs500->Tiles().size());
    state.counters["files_read"] = double(w.Loader.Reads - readsBefore) / double(state.iterations());
}
BENCHMARK(BM_DesignTabFill)->Unit(benchmark::kMillisecond);

// The same fill paged through to its end, the tiles of every page painted
// into their back buffers, so that all 500 thumbnails are read and made.
void BM_DesignTabFillAllPainted(benchmark::State& state)
{
    TWorld& w = World();
    for (auto _ : state)
        DesignTabFillAllPainted();
    state.counters["tiles"] = double(w.Designs500->Tiles().size());
}
BENCHMARK(BM_DesignTabFillAllPainted)->Unit(benchmark::kMillisecond);

// The part of the fill that reads no thumbnail: scan, tiles, layout.
void BM_DesignTabFillWithoutPaint(benchmark::State& state)
{
    TWorld& w = World();
    for (auto _ : state) {
        w.Designs500->FillDesignsPanel();
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_DesignTabFillWithoutPaint)->Unit(benchmark::kMillisecond);

// The thumbnails alone: the tab's loader on the 500 files (the thumbnail
// loader's own cost against the raw one).
void BM_DesignThumbnailsOnly(benchmark::State& state)
{
    TWorld& w = World();
    for (auto _ : state) {
        w.Loader.Cache().Clear();
        w.Loader.SetWidth(TDesignBrowser::Cell);
        w.Loader.SetHeight(TDesignBrowser::Cell - TFileViewControl::CaptionHeight);
        for (const std::string& file : w.Designs)
            benchmark::DoNotOptimize(w.Loader.LoadCached(file));
    }
}
BENCHMARK(BM_DesignThumbnailsOnly)->Unit(benchmark::kMillisecond);

// After a fill, the tab (790 x 600) scrolled from top to bottom in steps of
// 50 pixels, the view repainted at each step; three passes.
void BM_DesignTabScroll(benchmark::State& state)
{
    TWorld& w = World();
    w.Loader.Cache().Clear();
    const int readsAtFill = w.Loader.Reads;
    w.Designs500->FillDesignsPanel();
    QCoreApplication::processEvents();
    QWidget* viewport = w.Scroll->viewport();
    QImage view(viewport->size(), QImage::Format_RGB32);
    QScrollBar* bar = w.Scroll->verticalScrollBar();
    bar->setValue(0);
    viewport->render(&view);
    const int readsBefore = w.Loader.Reads;
    int readsFirstPass = -1;
    double slowest = 0;
    int steps = 0;
    for (auto _ : state) {
        if (readsFirstPass < 0 && steps > 0)
            readsFirstPass = w.Loader.Reads - readsBefore;
        for (int pos = 0; pos <= bar->maximum(); pos += 50) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(pos);
            viewport->render(&view);
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
            ++steps;
        }
        bar->setValue(0);
    }
    state.counters["panel_height"] = w.Designs500->Tiles().empty() ? 0 : w.Scroll->widget()->height();
    state.counters["steps"] = steps;
    state.counters["slowest_repaint_ms"] = slowest;
    // The first pass reads the files the fill's view did not show, once
    // each; later passes read none.
    state.counters["files_read_first_pass"] = readsFirstPass;
    state.counters["files_read_later_passes"] = w.Loader.Reads - readsBefore - readsFirstPass;
    state.counters["files_read_by_fill_view"] = readsBefore - readsAtFill;
}
BENCHMARK(BM_DesignTabScroll)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(3));

// ---------------------------------------------------------------- pictures

// The thumbnail loader reads JPEG files at a quarter of their size.
constexpr unsigned ThumbnailJpegScale = 4;
// How long a page's pictures may take before the benchmark counts as failed.
constexpr int PictureTimeoutMs = 60000;

// Set when a page's pictures did not all arrive: the run then fails.
bool PicturesMissing = false;

TPictureTimingApplication& App()
{
    return *static_cast<TPictureTimingApplication*>(QCoreApplication::instance());
}

// The Background browser on a window of its own, 280 x 600: 2 columns of
// tiles, 7 rows in view, 9 rows of tiles.
TPictureBrowser& Backgrounds()
{
    TWorld& w = World();
    QWidget* box = w.Form->Designer().Backgrounds.ScrollBox;
    if (!box->isWindow()) {
        box->setParent(nullptr);
        box->resize(280, 600);
        box->show();
        QCoreApplication::processEvents();
    }
    return w.Form->Backgrounds();
}

// The raw side: libjpeg on as many threads as the browser's worker has.
TRawDecodePool& Pool()
{
    static TRawDecodePool pool(Backgrounds().Worker().Threads(), ThumbnailJpegScale);
    return pool;
}

// Untimed: no decode under way and no thumbnail cached.
void ForgetPictures(TPictureBrowser& b)
{
    b.Worker().CancelWaiting();
    b.Worker().WaitIdle(PictureTimeoutMs);
    b.Loader().Cache().Clear();
}

// The folder scanned, the range set, the tiles in view made, and the event
// loop run until every tile on screen shows its picture.
bool FillAndShow(TPictureBrowser& b)
{
    b.FillImagePanel();
    return App().WaitForPictures(b.Tiles(), PictureTimeoutMs);
}

// The same, then the browser paged through to the end, each page waited
// for: every picture shown once.
bool FillAndShowAll(TPictureBrowser& b)
{
    TScrollbar32* bar = World().Form->Designer().Backgrounds.ScrollBar;
    if (!FillAndShow(b))
        return false;
    const int last = bar->Max() - int(bar->PageSize()) + 1;
    for (int pos = bar->LargeChange(); pos < last + bar->LargeChange(); pos += bar->LargeChange()) {
        bar->SetPosition(std::min(pos, last));
        if (!App().WaitForPictures(b.Tiles(), PictureTimeoutMs))
            return false;
    }
    return true;
}

// The files of the tiles on screen after a fill.
const std::vector<std::string>& FilesOnScreen()
{
    static std::vector<std::string> files;
    if (files.empty()) {
        TPictureBrowser& b = Backgrounds();
        ForgetPictures(b);
        PicturesMissing = !FillAndShow(b) || PicturesMissing;
        for (TFileViewControl* tile : TPictureTimingApplication::OnScreen(b.Tiles()))
            files.push_back(tile->FileName());
    }
    return files;
}

void BM_RawQuarterDecodesInView(benchmark::State& state)
{
    const std::vector<std::string>& files = FilesOnScreen();
    TRawDecodePool& pool = Pool();
    for (auto _ : state)
        pool.DecodeAll(files);
    state.counters["pictures"] = double(files.size());
    state.counters["threads"] = Pool().Threads();
}
BENCHMARK(BM_RawQuarterDecodesInView)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fill until the tiles on screen show their pictures, nothing cached.
void BM_BackgroundFillInView(benchmark::State& state)
{
    TPictureBrowser& b = Backgrounds();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetPictures(b);
        state.ResumeTiming();
        if (!FillAndShow(b)) {
            state.SkipWithError("the pictures on screen did not all arrive");
            PicturesMissing = true;
            break;
        }
    }
    state.counters["pictures"] = double(TPictureTimingApplication::OnScreen(b.Tiles()).size());
    state.counters["listed"] = double(b.Files().size());
}
BENCHMARK(BM_BackgroundFillInView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawQuarterDecodesAll(benchmark::State& state)
{
    TRawDecodePool& pool = Pool();
    for (auto _ : state)
        pool.DecodeAll(World().Pictures);
    state.counters["pictures"] = PictureCount;
    state.counters["threads"] = Pool().Threads();
}
BENCHMARK(BM_RawQuarterDecodesAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchCount(3));

// The fill, then the browser paged through to the end, each page waited
// for until its pictures show: every picture shown once.
void BM_BackgroundFillAll(benchmark::State& state)
{
    TPictureBrowser& b = Backgrounds();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetPictures(b);
        state.ResumeTiming();
        if (!FillAndShowAll(b)) {
            state.SkipWithError("the pictures on screen did not all arrive");
            PicturesMissing = true;
            break;
        }
    }
    state.counters["pictures"] = double(b.Files().size());
}
BENCHMARK(BM_BackgroundFillAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(BenchCount(3));

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TPictureTimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    World();
    benchmark::RunSpecifiedBenchmarks();
    // The two fills beside the raw reads of the same files, in pairs.
    const size_t inView = FilesInView();
    TPairedRuns::Measure(
        DesignTabFill, [inView] { RawDesignSections(World().Designs, inView); }, BenchCount(9))
        .Print("design tab fill (view painted)", "raw reads of the files in view", 0);
    TPairedRuns::Measure(
        DesignTabFillAllPainted, [] { RawDesignSections(World().Designs, World().Designs.size()); }, BenchCount(9))
        .Print("design tab fill (every tile painted)", "raw reads of all files", 0);
    // The Background browser's fill until its pictures show, beside the raw
    // decodes of the same files, in pairs.
    const std::vector<std::string>& inViewFiles = FilesOnScreen();
    TPairedRuns::Measure([] { PicturesMissing = !FillAndShow(Backgrounds()) || PicturesMissing; },
                         [&] { Pool().DecodeAll(inViewFiles); }, BenchCount(9), [] { ForgetPictures(Backgrounds()); })
        .Print("background fill until the pictures on screen show",
               qPrintable(QString::asprintf("the same %zu files decoded at a quarter of their size on %d threads",
                                            inViewFiles.size(), Pool().Threads())),
               0);
    benchmark::Shutdown();
    TheWorld.reset();
    if (PicturesMissing) {
        std::printf("the pictures on screen did not all arrive within %d s\n", PictureTimeoutMs / 1000);
        return 1;
    }
    return 0;
}
