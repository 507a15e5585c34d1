#include "components/ThumbNailWorker.h"
#include "components/FileViewControl.h"
#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"
#include "support/EventWait.h"
#include "support/LargePictures.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <tiffio.h>
#include <vector>
#include <zlib.h>

namespace {

// Decodes through the real loader once the test opens the gate, so that a
// paint can be seen while the picture is still being made.
struct TGate {
    std::mutex Mutex;
    std::condition_variable Opened;
    bool Open = false;
    int Entered = 0;
    std::atomic<int> Loads{0};

    // Waits until as many decodes as asked stand at the gate.
    bool WaitEntered(int count)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        return Opened.wait_for(lock, std::chrono::seconds(10), [&] { return Entered >= count; });
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Open = true;
        }
        Opened.notify_all();
    }
};

class TGatedLoader : public TThumbNailLoader {
public:
    explicit TGatedLoader(TGate& gate) : FGate(gate) {}
    std::unique_ptr<TBitmap> Load(const AnsiString& fileName) override
    {
        {
            std::unique_lock<std::mutex> lock(FGate.Mutex);
            ++FGate.Entered;
            FGate.Opened.notify_all();
            FGate.Opened.wait(lock, [this] { return FGate.Open; });
        }
        ++FGate.Loads;
        return TThumbNailLoader::Load(fileName);
    }

private:
    TGate& FGate;
};

AnsiString WritePicture(const QTemporaryDir& dir, const char* name, QRgb colour)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return QFile::encodeName(path).toStdString();
}

struct TWorkerFixture {
    explicit TWorkerFixture(int threads = 2)
        : Worker(
              Cache, [this] { return std::make_unique<TGatedLoader>(Gate); }, threads)
    {}
    QTemporaryDir Dir;
    TGate Gate;
    TThumbnailCache Cache;
    TThumbNailWorker Worker;
};

QRgb PictureCentre(const TFileViewControl& tile)
{
    return tile.BackBuffer().Image().pixel(40, (80 - TFileViewControl::CaptionHeight) / 2);
}

}  // namespace

// A shown tile paints its frame and caption while its picture is decoded,
// and paints the picture by itself once the worker has it; a second tile on
// the same file gets it from the cache in its first paint.
TEST(ThumbNailWorker, TilePaintsItsFrameFirstAndThePictureWhenReady)
{
    TWorkerFixture f;
    const QRgb red = qRgb(220, 20, 30);
    const AnsiString file = WritePicture(f.Dir, "red.png", red);
    TFileViewControl tile;
    tile.resize(80, 80);
    tile.SetFileName(file);
    tile.SetThumbNailWorker(&f.Worker);
    tile.show();
    ProcessEventsFor(50);
    const QImage frame = tile.BackBuffer().Image();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(PictureCentre(tile), qRgb(255, 255, 255));
    // The caption is drawn already.
    bool captionInk = false;
    for (int y = 80 - TFileViewControl::CaptionHeight; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            captionInk |= qGray(frame.pixel(x, y)) < 128;
    EXPECT_TRUE(captionInk);
    EXPECT_EQ(f.Worker.Pending(), 1);

    f.Gate.Release();
    ASSERT_TRUE(f.Worker.WaitIdle(5000));
    ProcessEventsFor(20);
    EXPECT_EQ(PictureCentre(tile), red);

    TFileViewControl second;
    second.resize(80, 80);
    second.SetFileName(file);
    second.SetThumbNailWorker(&f.Worker);
    second.Paint();
    EXPECT_EQ(PictureCentre(second), red);
    EXPECT_EQ(f.Gate.Loads.load(), 1);
}

// Files that give no picture: a broken one is decoded once and remembered
// as giving none; a missing one is never handed to the threads.
TEST(ThumbNailWorker, BrokenAndMissingFilesGiveNoPicture)
{
    TWorkerFixture f;
    f.Gate.Release();
    const QString broken = f.Dir.filePath(QStringLiteral("broken.png"));
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x89PNG\r\n\x1a\n broken");
    }
    std::unique_ptr<TBitmap> picture;
    const AnsiString brokenName = QFile::encodeName(broken).toStdString();
    EXPECT_FALSE(f.Worker.Request(brokenName, 80, 60, picture));
    ASSERT_TRUE(f.Worker.WaitIdle(5000));
    EXPECT_TRUE(f.Worker.Request(brokenName, 80, 60, picture));
    EXPECT_EQ(picture, nullptr);
    EXPECT_TRUE(
        f.Worker.Request(QFile::encodeName(f.Dir.filePath(QStringLiteral("gone.png"))).toStdString(), 80, 60, picture));
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(f.Gate.Loads.load(), 1);
}

// A file rewritten after its decode is decoded again; requests dropped
// before any thread started them are asked again by the next request.
TEST(ThumbNailWorker, ChangedFilesAndDroppedRequestsAreDecodedAgain)
{
    TWorkerFixture f(1);
    const AnsiString file = WritePicture(f.Dir, "p.png", qRgb(10, 200, 10));
    std::unique_ptr<TBitmap> picture;
    // The thread waits at the gate with the first request; the others wait
    // in the queue and are dropped.
    EXPECT_FALSE(f.Worker.Request(file, 80, 60, picture));
    ASSERT_TRUE(f.Gate.WaitEntered(1));
    EXPECT_FALSE(f.Worker.Request(file, 40, 30, picture));
    EXPECT_FALSE(f.Worker.Request(file, 20, 10, picture));
    f.Worker.CancelWaiting();
    EXPECT_EQ(f.Worker.Pending(), 1);
    f.Gate.Release();
    ASSERT_TRUE(f.Worker.WaitIdle(5000));
    EXPECT_EQ(f.Gate.Loads.load(), 1);
    EXPECT_FALSE(f.Worker.Request(file, 20, 10, picture));
    ASSERT_TRUE(f.Worker.WaitIdle(5000));
    ASSERT_TRUE(f.Worker.Request(file, 20, 10, picture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().pixel(5, 5), qRgb(10, 200, 10));

    const int loads = f.Gate.Loads.load();
    WritePicture(f.Dir, "p.png", qRgb(10, 10, 200));
    EXPECT_FALSE(f.Worker.Request(file, 20, 10, picture));
    ASSERT_TRUE(f.Worker.WaitIdle(5000));
    ASSERT_TRUE(f.Worker.Request(file, 20, 10, picture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().pixel(5, 5), qRgb(10, 10, 200));
    EXPECT_EQ(f.Gate.Loads.load(), loads + 1);
}

// A worker that goes while decodes wait and run leaves nothing behind: the
// answers still on their way are dropped and its tiles paint frames only.
TEST(ThumbNailWorker, WorkerGoingWhileDecodingIsSafe)
{
    QTemporaryDir dir;
    TGate gate;
    TThumbnailCache cache;
    TFileViewControl tile;
    tile.resize(80, 80);
    tile.SetFileName(WritePicture(dir, "a.png", qRgb(1, 2, 3)));
    {
        TThumbNailWorker worker(cache, [&gate] { return std::make_unique<TGatedLoader>(gate); });
        tile.SetThumbNailWorker(&worker);
        std::unique_ptr<TBitmap> picture;
        for (int i = 0; i < 10; ++i)
            worker.Request(WritePicture(dir, qPrintable(QStringLiteral("%1.png").arg(i)), qRgb(i, i, i)), 80, 60,
                           picture);
        tile.Paint();
        gate.Release();
    }
    ProcessEventsFor(20);
    EXPECT_EQ(tile.ThumbNailWorker(), nullptr);
    tile.Paint();
    EXPECT_EQ(PictureCentre(tile), qRgb(255, 255, 255));
}

namespace {

// A TIFF of 8000 x 8000 pixels in 16-bit samples of little pattern, in
// deflate-coded strips of 16 rows that take about a second to inflate: one
// strip is coded and written for all.
void WriteSlowTiff(const QString& path)
{
    constexpr int side = 8000, stripRows = 16;
    std::vector<uint16_t> strip(size_t(side) * stripRows * 3);
    uint32_t seed = 12345;
    for (uint16_t& sample : strip) {
        seed = seed * 1103515245u + 12345u;
        sample = uint16_t((seed >> 16) & 0x0F0F);
    }
    uLongf coded = compressBound(uLong(strip.size() * 2));
    std::vector<Bytef> bytes(coded);
    ASSERT_EQ(compress2(bytes.data(), &coded, reinterpret_cast<const Bytef*>(strip.data()), uLong(strip.size() * 2), 1),
              Z_OK);
    TIFF* tif = OpenRgbTiffForWriting(path, side, side, 3, 16, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(stripRows));
    for (uint32_t i = 0; i < uint32_t(side / stripRows); ++i)
        ASSERT_GE(TIFFWriteRawStrip(tif, i, bytes.data(), tmsize_t(coded)), 0);
    TIFFClose(tif);
}

}  // namespace

// A worker that goes while a large picture decodes stops the decode: it
// goes at once rather than after the rest of the picture's decoding.
TEST(ThumbNailWorker, WorkerGoingStopsTheDecodeUnderWay)
{
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("slow.tif"));
    WriteSlowTiff(large);
    TGate gate;
    TThumbnailCache cache;
    QElapsedTimer clock;
    {
        TThumbNailWorker worker(
            cache, [&gate] { return std::make_unique<TGatedLoader>(gate); }, 1);
        std::unique_ptr<TBitmap> picture;
        EXPECT_FALSE(worker.Request(QFile::encodeName(large).toStdString(), 80, 60, picture));
        ASSERT_TRUE(gate.WaitEntered(1));
        gate.Release();
        // Well into the decode.
        QThread::msleep(100);
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 200);
}

// A handler that frees the worker while it stores a batch of answers ends
// the batch there; nothing is touched after the worker is gone.
TEST(ThumbNailWorker, HandlerFreeingTheWorkerEndsTheDelivery)
{
    QTemporaryDir dir;
    TGate gate;
    TThumbnailCache cache;
    auto* worker = new TThumbNailWorker(cache, [&gate] { return std::make_unique<TGatedLoader>(gate); });
    int answers = 0;
    QObject::connect(worker, &TThumbNailWorker::ThumbnailReady, [&answers, &worker] {
        ++answers;
        delete worker;
        worker = nullptr;
    });
    std::unique_ptr<TBitmap> picture;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(worker->Request(WritePicture(dir, qPrintable(QStringLiteral("%1.png").arg(i)), qRgb(i, 0, 0)), 80,
                                     60, picture));
    gate.Release();
    // All four finish before the GUI thread looks, so they come as one batch.
    const QDeadlineTimer deadline(5000);
    while (gate.Loads.load() < 4 && !deadline.hasExpired())
        QThread::msleep(1);
    QThread::msleep(20);
    ProcessEventsFor(50);
    EXPECT_EQ(worker, nullptr);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(cache.Count(), 1);
}

// A worker without threads answers at once, decoding the picture in place,
// and remembers it like the threads' answers.
TEST(ThumbNailWorker, WorkerWithoutThreadsDecodesInPlace)
{
    QTemporaryDir dir;
    TThumbnailCache cache;
    const AnsiString file = WritePicture(dir, "a.png", qRgb(200, 10, 10));
    TThumbNailWorker worker(
        cache, [] { return std::make_unique<TThumbNailLoader>(); }, 0);
    std::unique_ptr<TBitmap> picture;
    ASSERT_TRUE(worker.Request(file, 80, 60, picture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().pixel(40, 30), qRgb(200, 10, 10));
    EXPECT_EQ(worker.Pending(), 0);
    EXPECT_EQ(cache.Count(), 1);
}

// A picture whose memory the budget cannot give now (another browser's
// large picture holds it) gives its thread to the next files: the small
// pictures behind it come at once, and it comes itself once the memory is
// given back.
TEST(ThumbNailWorker, APictureWaitingForMemoryHoldsNoThread)
{
    QTemporaryDir dir;
    TThumbnailCache cache;
    TDecodeBudget budget(int64_t(4) << 20);
    TThumbNailWorker worker(
        cache, [] { return std::make_unique<TThumbNailLoader>(); }, 1, nullptr, &budget);
    TDecodeBudget::TShare elsewhere = budget.Take(budget.Limit() - (int64_t(1) << 20));

    std::vector<AnsiString> small;
    for (int i = 0; i < 6; ++i)
        small.push_back(WritePicture(dir, qPrintable(QStringLiteral("small%1.png").arg(i)), qRgb(0, 40 * i, 9)));
    // A picture of 3 MB in its file alone; asked for last, so tried first.
    const QString largePath = dir.filePath(QStringLiteral("large.bmp"));
    QImage largeImage(1000, 1000, QImage::Format_RGB32);
    largeImage.fill(qRgb(200, 100, 50));
    ASSERT_TRUE(largeImage.save(largePath, "BMP"));
    const AnsiString large = QFile::encodeName(largePath).toStdString();

    std::unique_ptr<TBitmap> picture;
    for (const AnsiString& file : small)
        EXPECT_FALSE(worker.Request(file, 80, 60, picture));
    EXPECT_FALSE(worker.Request(large, 80, 60, picture));

    const QDeadlineTimer deadline(10000);
    while (worker.Pending() > 1 && !deadline.hasExpired())
        ProcessEventsFor(5);
    ASSERT_EQ(worker.Pending(), 1) << "the small pictures waited behind the large one";
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(worker.Request(small[size_t(i)], 80, 60, picture));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Image().pixel(40, 30), qRgb(0, 40 * i, 9));
    }
    EXPECT_FALSE(worker.Request(large, 80, 60, picture));

    elsewhere = TDecodeBudget::TShare();
    ASSERT_TRUE(worker.WaitIdle(10000));
    ASSERT_TRUE(worker.Request(large, 80, 60, picture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().pixel(40, 40), qRgb(200, 100, 50));
    EXPECT_EQ(budget.Held(), 0);
}

// Browsers' workers made without a budget of their own share the
// program's.
TEST(ThumbNailWorker, WorkersShareTheProgramsBudget)
{
    QTemporaryDir dir;
    TThumbnailCache cache;
    TThumbNailWorker first(cache, [] { return std::make_unique<TThumbNailLoader>(); });
    TThumbNailWorker second(cache, [] { return std::make_unique<TThumbNailLoader>(); });
    TDecodeBudget& budget = TThumbNailWorker::ProgramBudget();
    const AnsiString file = WritePicture(dir, "a.png", qRgb(1, 2, 3));
    std::unique_ptr<TBitmap> picture;
    TDecodeBudget::TShare whole = budget.Take(budget.Limit());
    EXPECT_FALSE(first.Request(file, 80, 60, picture));
    EXPECT_FALSE(second.Request(file, 40, 30, picture));
    ProcessEventsFor(100);
    EXPECT_EQ(first.Pending() + second.Pending(), 2);
    whole = TDecodeBudget::TShare();
    ASSERT_TRUE(first.WaitIdle(10000));
    ASSERT_TRUE(second.WaitIdle(10000));
    ASSERT_TRUE(second.Request(file, 40, 30, picture));
    ASSERT_NE(picture, nullptr);
}
