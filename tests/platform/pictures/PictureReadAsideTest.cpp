// A picture read aside as an import reads it, abandoned while it decodes
// (the user cancelled): each reader gives up within a band of rows, so the
// aside thread and the picture's memory are let go at once, and a small
// picture read next is not held up behind large ones nobody wants.
// Threaded: it runs in the thread-sanitizer stage too (its name holds
// "Aside").
#include "platform/application/AsideWork.h"
#include "platform/pictures/PictureRows.h"
#include "platform/pictures/PixelGraphic.h"
#include "support/LargePictures.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int AbandonSide = 8000;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVRUNE_SANITIZED_READS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVRUNE_SANITIZED_READS 1
#endif
#endif

// How long a read given up may take to let go of its thread and memory: a
// stop looked at once per band of rows takes effect in far less; a decode
// that ran to its end would hold them for well over a second. Giving back
// the picture's memory comes on top (see FreeingMs). A sanitizer build,
// whose tests run side by side with its checks slowing every thread, only
// shows that the road is sound: its bound leaves room for a busy machine.
#ifdef TAVRUNE_SANITIZED_READS
constexpr qint64 LetGoMs = 1500;
#else
constexpr qint64 LetGoMs = 300;
#endif

// The milliseconds giving back the memory of a whole AbandonSide x
// AbandonSide picture takes in this build: next to nothing, but under the
// thread sanitizer (which clears what it keeps for each byte freed) a large
// part of a second, and twice that on a busy machine.
qint64 FreeingMs()
{
    QImage picture(AbandonSide, AbandonSide, QImage::Format_RGB32);
    std::memset(picture.bits(), 0xFF, size_t(picture.sizeInBytes()));
    QElapsedTimer clock;
    clock.start();
    picture = QImage();
    return clock.elapsed();
}

// A baseline JPEG of AbandonSide x AbandonSide pixels, red on the left and
// blue on the right, made without coding its 64 million pixels: a strip of
// 16 rows is coded with a restart after each row of blocks, so each row of
// blocks is the same bytes, which are repeated for the whole picture.
QByteArray LargeJpeg()
{
    constexpr int stripRows = 16 * 8;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = AbandonSide;
    cinfo.image_height = stripRows;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.restart_in_rows = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(AbandonSide) * 3, 0);
    for (int x = 0; x < AbandonSide; ++x)
        row[size_t(x) * 3 + (x < AbandonSide / 2 ? 0 : 2)] = 255;
    JSAMPROW rows[1] = {row.data()};
    for (int y = 0; y < stripRows; ++y)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    const QByteArray strip(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    jpeg_destroy_compress(&cinfo);

    // The coded data follows the scan header; the first restart marker
    // ends the first row of blocks.
    const qsizetype scan = strip.indexOf(QByteArray("\xFF\xDA", 2));
    if (scan < 0)
        throw std::runtime_error("no scan in the JPEG");
    const qsizetype data = scan + 2 + ((uchar(strip[scan + 2]) << 8) | uchar(strip[scan + 3]));
    const qsizetype restart = strip.indexOf(QByteArray("\xFF\xD0", 2), data);
    if (restart < 0)
        throw std::runtime_error("no restart in the JPEG");
    const QByteArray blockRow = strip.mid(data, restart - data);
    QByteArray jpeg = WithJpegSize(strip.left(data), AbandonSide, AbandonSide);
    for (int i = 0; i < AbandonSide / 16; ++i) {
        if (i > 0)
            jpeg.append(char(0xFF)).append(char(0xD0 + (i - 1) % 8));
        jpeg.append(blockRow);
    }
    return jpeg.append(QByteArray("\xFF\xD9", 2));
}

// An interlaced 8-bit PNG of AbandonSide x AbandonSide pixels, red on the
// left and blue on the right: its passes fill the rows a few pixels at a
// time, read on a road of their own.
void WriteInterlacedPng(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "cannot write the PNG";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, AbandonSide, AbandonSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(AbandonSide) * 3, 0);
    for (int x = 0; x < AbandonSide; ++x)
        row[size_t(x) * 3 + (x < AbandonSide / 2 ? 0 : 2)] = 255;
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < AbandonSide; ++y)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Reads the file aside as an import does, with the request's stop.
TAsideWork<QImage> ReadAside(const AnsiString& fileName, const std::shared_ptr<std::atomic<bool>>& decoding,
                             std::shared_ptr<int> held)
{
    return TAsideWork<QImage>([fileName, decoding, held = std::move(held)](const std::stop_token& stop) {
        TPictureRequest request;
        request.Stop = stop;
        // Told the picture's memory once the header is read: the decode
        // starts.
        request.Reserve = [decoding](int64_t) { decoding->store(true); };
        TPixelGraphic graphic;
        graphic.LoadFromFile(fileName, request);
        return graphic.Image();
    });
}

// Waits up to a minute until ready says so.
template <class Ready>
bool AwaitAside(Ready ready)
{
    for (int i = 0; i < 60000 && !ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

// Starts reading the file aside, abandons the read 100 ms into its decode
// and gives the milliseconds until it let go of what it held, or -1 when
// it had ended before it was abandoned.
qint64 AbandonMidDecode(const AnsiString& fileName)
{
    auto decoding = std::make_shared<std::atomic<bool>>(false);
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> holding = held;
    QElapsedTimer clock;
    {
        TAsideWork<QImage> read = ReadAside(fileName, decoding, std::move(held));
        if (!AwaitAside([&] { return decoding->load(); }))
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (holding.expired())
            return -1;
        clock.start();
        read.Abandon();
        EXPECT_FALSE(read.Ready(0));
        EXPECT_THROW(read.Take(), TWorkStopped);
    }  // nothing waits for the read as it goes
    AwaitAside([&] { return holding.expired(); });
    return clock.elapsed();
}

}  // namespace

TEST(PictureReadAside, AReadAbandonedMidDecodeLetsGoOfItsThreadAtOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tiff = folder.filePath(QStringLiteral("deep.tif"));
    const QString png = folder.filePath(QStringLiteral("deep.png"));
    const QString jpeg = folder.filePath(QStringLiteral("large.jpg"));
    WriteQuadrantTiff(tiff, AbandonSide, AbandonSide, TTiffSamples::Uint16);
    WriteQuadrantPng16(png, AbandonSide, AbandonSide);
    const QString interlaced = folder.filePath(QStringLiteral("interlaced.png"));
    WriteBytes(jpeg, LargeJpeg());
    WriteInterlacedPng(interlaced);
    // The JPEG is the picture it claims to be.
    {
        TPixelGraphic graphic;
        graphic.LoadFromFile(EncodedName(jpeg), 8);
        ASSERT_EQ(graphic.Image().size(), QSize(AbandonSide / 8, AbandonSide / 8));
        const QRgb left = graphic.Image().pixel(10, 900), right = graphic.Image().pixel(990, 900);
        EXPECT_TRUE(qRed(left) > 240 && qBlue(left) < 16) << std::hex << left;
        EXPECT_TRUE(qBlue(right) > 240 && qRed(right) < 16) << std::hex << right;
    }
    const qint64 freeing = FreeingMs();
    for (const QString& path : {tiff, png, interlaced, jpeg}) {
        SCOPED_TRACE(path.toStdString());
        const qint64 ms = AbandonMidDecode(EncodedName(path));
        ASSERT_GE(ms, 0) << "the read ended before it could be abandoned";
        EXPECT_LT(ms, LetGoMs + 2 * freeing);
    }
}

TEST(PictureReadAside, TwoAbandonedReadsDoNotHoldUpTheNextOne)
{
    // On two processors the pool has two threads (it is made on the first
    // aside work of the process, with the processors of the thread that
    // starts it; when an earlier test of this process made it larger, the
    // check below only gets easier).
    cpu_set_t all, two;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    CPU_ZERO(&two);
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++n;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    struct TRestore {
        cpu_set_t* Set;
        ~TRestore() { sched_setaffinity(0, sizeof(*Set), Set); }
    } restore{&all};

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString large = folder.filePath(QStringLiteral("deep.tif"));
    const QString small = folder.filePath(QStringLiteral("small.tif"));
    WriteQuadrantTiff(large, AbandonSide, AbandonSide, TTiffSamples::Uint16);
    WriteQuadrantTiff(small, 64, 48, TTiffSamples::Uint16);
    const qint64 freeing = FreeingMs();
    {
        auto decoding = std::make_shared<std::atomic<bool>>(false), second = std::make_shared<std::atomic<bool>>(false);
        TAsideWork<QImage> first = ReadAside(EncodedName(large), decoding, nullptr);
        TAsideWork<QImage> other = ReadAside(EncodedName(large), second, nullptr);
        ASSERT_TRUE(AwaitAside([&] { return decoding->load() && second->load(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first.Abandon();
        other.Abandon();
    }
    QElapsedTimer clock;
    clock.start();
    TAsideWork<QImage> next = ReadAside(EncodedName(small), std::make_shared<std::atomic<bool>>(false), nullptr);
    EXPECT_TRUE(ShowsQuadrantCorners(next.Take(), 64, 48));
    EXPECT_LT(clock.elapsed(), 2 * (LetGoMs + 2 * freeing));
}
