// What a thumbnail may cost: a large picture whose reader decodes by rows
// is read at the thumbnail's size, never held whole, and gives the pixels
// that fitting the whole picture gives; the worker's threads share one
// memory budget, so large pictures are not decoded side by side. Each
// large read runs in a child process whose peak memory is measured.
#include "components/ThumbNailLoader.h"
#include "components/ThumbNailWorker.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/PictureRows.h"
#include "platform/pictures/PixelGraphic.h"
#include "support/ChildMemory.h"
#include "support/PixelImages.h"
#include "support/TestFiles.h"
#include "support/LargePictures.h"
#include "support/PictureFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The thumbnail of a width x height quadrant picture in the 80 x 60 box
// shows its four colours.
bool ShowsQuadrants(const TBitmap* thumb, int width, int height)
{
    if (!thumb)
        return false;
    int w = 0, h = 0;
    TThumbNailLoader::FitSize(width, height, 80, 60, w, h);
    if (thumb->Width() != w || thumb->Height() != h)
        return false;
    for (const QPoint p :
         {QPoint(w / 4, h / 4), QPoint(w * 3 / 4, h / 4), QPoint(w / 4, h * 3 / 4), QPoint(w * 3 / 4, h * 3 / 4)})
        if (thumb->Image().pixel(p) != QuadrantColour(p.x() * width / w, p.y() * height / h, width, height))
            return false;
    return true;
}

TEST(ThumbnailMemory, LargePicturesGiveThumbnailsWithoutBeingHeldWhole)
{
    QTemporaryDir dir;
    const TLargeQuadrants cases[] = {
        WriteLargeQuadrants(dir.path(), TLargeKind::RleTarga),
        WriteLargeQuadrants(dir.path(), TLargeKind::FloatTiff),
        WriteLargeQuadrants(dir.path(), TLargeKind::DeepPng),
    };
    for (const TLargeQuadrants& c : cases) {
        SCOPED_TRACE(c.What);
        const int64_t fileBytes = QFileInfo(c.Path).size();
        const TChildRun run = RunMeasured(
            [&] {
                TThumbNailLoader loader;
                loader.SetWidth(80);
                loader.SetHeight(60);
                return ShowsQuadrants(loader.Load(EncodedName(c.Path)).get(), c.Width, c.Height);
            },
            int64_t(c.Width) * c.Height * 4 + (int64_t(256) << 20));
        std::printf("%s of %d x %d: thumbnail peak %lld MiB\n", c.What, c.Width, c.Height,
                    (long long)MiB(run.PeakBytes));
        EXPECT_TRUE(run.Passed) << "no thumbnail, or not the picture's";
        // The file's bytes and a few rows; the picture would take 244 MiB.
        EXPECT_LT(run.PeakBytes, PeakAllowance(fileBytes, int64_t(24) << 20));
    }
}

// A TIFF is read from its file in pieces, the strips being decoded, never
// whole: the thumbnail of an uncompressed 512 MiB file takes a few rows.
TEST(ThumbnailMemory, AnUncompressedTiffIsReadInPiecesNotWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deep.tif");
    const int side = 8192;
    WriteUncompressedQuadrantTiff(path, side, side);
    const int64_t fileBytes = QFileInfo(path).size();
    ASSERT_GT(fileBytes, int64_t(side) * side * 8);
    const TChildRun run = RunMeasured(
        [&] {
            TThumbNailLoader loader;
            loader.SetWidth(80);
            loader.SetHeight(60);
            return ShowsQuadrants(loader.Load(EncodedName(path)).get(), side, side);
        },
        int64_t(256) << 20);
    std::printf("uncompressed 16-bit RGBA TIFF of %d x %d, %lld MiB: thumbnail peak %lld MiB\n", side, side,
                (long long)MiB(fileBytes), (long long)MiB(run.PeakBytes));
    EXPECT_TRUE(run.Passed) << "no thumbnail, or not the picture's";
    // A few rows and libtiff's tables; the file is 512 MiB.
    EXPECT_LT(run.PeakBytes, PeakAllowance(0, int64_t(32) << 20));
}

QByteArray TiffOf(const QImage& image, bool tiled)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("picture.tif"));
    TIFF* tif = TIFFOpen(path.constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    const auto samples = [&](int x, int y, uint8_t* out) {
        const QRgb c = image.pixel(x, y);
        out[0] = uint8_t(qRed(c));
        out[1] = uint8_t(qGreen(c));
        out[2] = uint8_t(qBlue(c));
    };
    if (tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 32);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        std::vector<uint8_t> tile(32 * 16 * 3);
        for (int top = 0; top < image.height(); top += 16)
            for (int left = 0; left < image.width(); left += 32) {
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = top; y < std::min(top + 16, image.height()); ++y)
                    for (int x = left; x < std::min(left + 32, image.width()); ++x)
                        samples(x, y, &tile[size_t(((y - top) * 32 + (x - left)) * 3)]);
                TIFFWriteTile(tif, tile.data(), uint32_t(left), uint32_t(top), 0, 0);
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 7);
        std::vector<uint8_t> row(size_t(image.width()) * 3);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                samples(x, y, &row[size_t(x) * 3]);
            TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
        }
    }
    TIFFClose(tif);
    QFile f(dir.filePath("picture.tif"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

QByteArray InterlacedPng(const QImage& image)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows(size_t(image.height()));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            rows[size_t(y)].insert(rows[size_t(y)].end(), {png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        }
        pointers.push_back(rows[size_t(y)].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every reader that decodes by rows samples the rows and columns a
// thumbnail takes as they go by; the thumbnail must be the one fitting the
// whole picture gives, pixel for pixel, whatever the row order.
TEST(ThumbnailMemory, ReadingAtThumbnailSizeShowsWhatFittingTheWholePictureShows)
{
    const QImage noise = NoiseImage(203, 157);
    const TIndexPicture indexed = NoiseIndexPicture(203, 157, 777, 157);
    QByteArray topDownBmp = EncodedImage(noise, "bmp");
    {
        // The same rows stored from the top: a negative height.
        const int stride = (203 * 3 + 3) / 4 * 4, offset = 54;
        QByteArray rows;
        for (int y = 156; y >= 0; --y)
            rows += topDownBmp.mid(offset + y * stride, stride);
        topDownBmp = topDownBmp.left(offset) + rows;
        const int32_t height = -157;
        std::memcpy(topDownBmp.data() + 22, &height, 4);
    }
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"bmp", EncodedImage(noise, "bmp")},
        {"bmp from the top", topDownBmp},
        {"rle bmp", RleBmpFile(indexed, 8)},
        {"tga", TargaFile(indexed, TTargaKind::TrueColour24, false, false)},
        {"rle tga from the top", TargaFile(indexed, TTargaKind::TrueColour24, true, false, true)},
        {"mapped rle tga", TargaFile(indexed, TTargaKind::Mapped, true, false)},
        {"png", EncodedImage(noise, "png")},
        {"interlaced png", InterlacedPng(noise)},
        {"tiff in strips", TiffOf(noise, false)},
        {"tiff in tiles", TiffOf(noise, true)},
        {"ppm", EncodedImage(noise, "ppm")},
        {"pgm", EncodedImage(noise.convertToFormat(QImage::Format_Grayscale8), "pgm")},
    };
    QTemporaryDir dir;
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        const QString path = dir.filePath(QString::fromLatin1(what).replace(' ', '_'));
        WriteBytes(path, bytes);
        TPixelGraphic whole;
        ASSERT_NO_THROW(whole.LoadFromFile(EncodedName(path)));
        ASSERT_EQ(whole.Width(), 203);
        for (const QSize box : {QSize(80, 60), QSize(50, 120), QSize(203, 157)}) {
            SCOPED_TRACE(box.width());
            int w = 0, h = 0;
            TThumbNailLoader::FitSize(203, 157, box.width(), box.height(), w, h);
            const QImage expected = TPictureRows::Scaled(whole.Image(), w, h);
            TThumbNailLoader loader;
            loader.SetWidth(box.width());
            loader.SetHeight(box.height());
            const std::unique_ptr<TBitmap> thumb = loader.Load(EncodedName(path));
            ASSERT_NE(thumb, nullptr);
            ASSERT_EQ(thumb->Image().size(), expected.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(thumb->Image().pixel(x, y), expected.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ThumbnailMemory, TheWorkerThreadsShareOneMemoryBudget)
{
    QTemporaryDir dir;
    // Four pictures Qt's reader decodes whole (GIFs whose canvas is 8000 x
    // 8000, 244 MiB), and the four floating-point TIFFs of a clipart folder
    // that once took 2.5 GB together.
    std::vector<AnsiString> files;
    const QByteArray gif = WideScreenGif(8000, 8000);
    const QString tiff = dir.filePath("float0.tif");
    WriteQuadrantTiff(tiff, 8000, 8000, TTiffSamples::Float32);
    for (int i = 0; i < 4; ++i) {
        const QString path = dir.filePath(QString("screen%1.gif").arg(i));
        WriteBytes(path, gif);
        files.push_back(EncodedName(path));
        const QString copy = dir.filePath(QString("float%1.tif").arg(i));
        if (i > 0)
            QFile::copy(tiff, copy);
        files.push_back(EncodedName(copy));
    }
    const int64_t canvas = int64_t(8000) * 8000 * 4;
    const TChildRun run = RunMeasured(
        [&] {
            TThumbnailCache cache;
            TThumbNailWorker worker(
                cache, [] { return std::make_unique<TThumbNailLoader>(); }, 2);
            for (const AnsiString& file : files) {
                std::unique_ptr<TBitmap> picture;
                if (worker.Request(file, 80, 60, picture))
                    return false;  // nothing is known before it is decoded
            }
            if (!worker.WaitIdle(120000))
                return false;
            for (const AnsiString& file : files) {
                std::unique_ptr<TBitmap> picture;
                if (!worker.Request(file, 80, 60, picture) || !picture || picture->Width() != 60)
                    return false;
            }
            return true;
        },
        2 * canvas + (int64_t(512) << 20));
    std::printf("worker, eight large pictures: peak %lld MiB, one canvas %lld MiB\n", (long long)MiB(run.PeakBytes),
                (long long)MiB(canvas));
    EXPECT_TRUE(run.Passed) << "not every picture gave its thumbnail";
    EXPECT_LT(run.PeakBytes, PeakAllowance(canvas));
}

// Both picture browsers at once (a worker each, over a folder of large
// legal pictures and small ones): their decodes share the program's one
// budget, so the largest pictures of the two folders are not decoded side
// by side, and every picture still gets its thumbnail. Each folder holds a
// scan of 384 MB too, its planes apart in one strip each, whose thumbnail
// reads a few rows of it.
TEST(ThumbnailMemory, BothBrowsersTogetherStayWithinTheProgramsBudget)
{
    const TLargeQuadrants& scan = SharedLargeQuadrants(TLargeKind::PlanarScan);
    QTemporaryDir dir;
    const std::vector<QString> folders = {dir.filePath("Cliparts"), dir.filePath("Backgrounds")};
    std::vector<std::vector<AnsiString>> files(2);
    const QByteArray gif = WideScreenGif(8000, 8000);
    const QByteArray targa = QuadrantTarga(8192, 8192);
    for (size_t f = 0; f < folders.size(); ++f) {
        ASSERT_TRUE(QDir().mkpath(folders[f]));
        const auto add = [&](const QString& name) {
            files[f].push_back(EncodedName(folders[f] + "/" + name));
            return folders[f] + "/" + name;
        };
        for (int i = 0; i < 30; ++i)
            WriteBytes(add(QString("small%1.png").arg(i)), EncodedImage(NoiseImage(120, 90), "png"));
        WriteQuadrantTiff(add("float.tif"), 8000, 8000, TTiffSamples::Float32);
        WriteBytes(add("large.tga"), targa);
        WriteMonoBmp(add("mono.bmp"), 8192);
        const QString scanCopy = add("scan.tif");
        // The same file under a second name where the folder allows it.
        if (::link(QFile::encodeName(scan.Path).constData(), QFile::encodeName(scanCopy).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(scan.Path, scanCopy));
        }
        // Asked for last, so both browsers start with their screen.
        WriteBytes(add("screen.gif"), gif);
    }
    const TChildRun run = RunMeasured(
        [&] {
            TThumbnailCache cliparts, backgrounds;
            TThumbNailWorker first(cliparts, [] { return std::make_unique<TThumbNailLoader>(); });
            TThumbNailWorker second(backgrounds, [] { return std::make_unique<TThumbNailLoader>(); });
            std::unique_ptr<TBitmap> picture;
            for (size_t i = 0; i < files[0].size(); ++i) {
                first.Request(files[0][i], 80, 60, picture);
                second.Request(files[1][i], 80, 60, picture);
            }
            if (!first.WaitIdle(120000) || !second.WaitIdle(120000))
                return false;
            for (size_t f = 0; f < 2; ++f)
                for (const AnsiString& file : files[f])
                    if (!(f ? second : first).Request(file, 80, 60, picture) || !picture)
                        return false;
            return true;
        },
        int64_t(1) << 30);
    std::printf("both browsers' workers, two folders of large pictures: peak %lld MiB\n",
                (long long)MiB(run.PeakBytes));
    EXPECT_TRUE(run.Passed) << "not every picture gave its thumbnail";
    EXPECT_LT(run.PeakBytes, PeakAllowance(int64_t(400) << 20, 0));
}

}  // namespace
