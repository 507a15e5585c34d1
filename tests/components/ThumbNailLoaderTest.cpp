/*
 * Checks the thumbnail loader, which reads a picture file, picks a reader by its last extension,
 * and fits the picture into the box set by SetWidth and SetHeight. The fit keeps proportions and
 * truncates, and the result is a 24-bit bitmap, or null when no picture can be made. Test
 * subclasses override the virtual reader methods, or Load itself, to record which path Load takes
 * and how often LoadCached reaches Load. Files are written under raw byte names so that names that
 * are not UTF-8 go through every reader.
 */
#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JpegCodec.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>
#include "support/LargePictures.h"
#include "support/PictureFiles.h"
#include "support/PixelImages.h"
#include "support/RawNames.h"
#include "support/TestFiles.h"
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Sw by Sh is the source size and Bw by Bh the box. Fits is the expected return value, and Width
// by Height the expected result, checked only when Fits is true.
struct TFitCase {
    int Sw, Sh, Bw, Bh;
    bool Fits;
    int Width, Height;
};

TEST(ThumbNailLoaderTest, FittingKeepsProportionsWithTruncation)
{
    // The 84 x 84 case grows to 120 x 120, so fitting scales up as well as down. A zero or
    // negative side makes FitSize return false.
    const std::vector<TFitCase> cases = {
        {400, 300, 80, 60, true, 80, 60},   {300, 400, 80, 60, true, 45, 60},  // h = trunc(80 / 300 * 400) = 106 > 60
        {84, 84, 140, 120, true, 120, 120},                                    // a design thumbnail in a 140 x 140 tile
        {0, 10, 80, 60, false, 0, 0},       {10, 0, 80, 60, false, 0, 0},     {-5, 10, 80, 60, false, 0, 0},
        {1, 5000, 140, 120, true, 1, 120},  // trunc(120 / 5000 * 1) = 0: one pixel stays
        {5000, 1, 140, 120, true, 140, 1},
    };
    for (const TFitCase& c : cases) {
        int w = 0, h = 0;
        // FitSize is static and reports through its two out parameters.
        EXPECT_EQ(TThumbNailLoader::FitSize(c.Sw, c.Sh, c.Bw, c.Bh, w, h), c.Fits) << c.Sw << "x" << c.Sh;
        if (c.Fits) {
            EXPECT_EQ(w, c.Width) << c.Sw << "x" << c.Sh;
            EXPECT_EQ(h, c.Height) << c.Sw << "x" << c.Sh;
        }
    }
}

// Gives the path as the file system's bytes, the form Load takes.
AnsiString Name(const QTemporaryDir& dir, const char* file)
{
    return QFile::encodeName(dir.filePath(file)).toStdString();
}

QImage Solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray Jpeg(const QImage& image)
{
    // The picture is encoded through the program's own codec and its bytes are copied into a
    // QByteArray for writing.
    const std::vector<uint8_t> bytes = TJpegCodec::Encode(image);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The size of the quarter-size decode shows in the fitted size: the decoder
// rounds each side up, which changes the proportions a little.
TEST(ThumbNailLoaderTest, JpegIsDecodedAtAQuarterUnlessThatIsUnder30Pixels)
{
    QTemporaryDir dir;
    struct TCase {
        int W, H;
        int Width, Height;  // fitted into 1000 x 1000
    };
    const std::vector<TCase> cases = {
        {400, 302, 1000, 760},  // quarter 100 x 76 (full size would give 755)
        {102, 50, 1000, 490},   // quarter 26 x 13 is too small: full size (quarter would give 500)
        {102, 2002, 50, 1000},  // quarter 26 x 501 is too narrow: full size (quarter would give 51)
    };
    TThumbNailLoader loader;
    loader.SetWidth(1000);
    loader.SetHeight(1000);
    // Each case rewrites the same file name, and Load reads the file again every time.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        const AnsiString file = Name(dir, "photo.jpg");
        WriteBytes(file, Jpeg(Solid(c.W, c.H, qRgb(200, 40, 40))));
        const std::unique_ptr<TBitmap> thumb = loader.Load(file);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->Width(), c.Width);
        EXPECT_EQ(thumb->Height(), c.Height);
        // Every road yields a 24-bit picture, whatever the decode size.
        EXPECT_EQ(thumb->PixelFormat(), pf24bit);
    }
}

// A phone's upright photo, stored on its side with orientation 6, has an
// upright thumbnail on the quarter-size JPEG road and on the reduced road
// every other extension takes.
TEST(ThumbNailLoaderTest, PhonePhotosStandUpright)
{
    QTemporaryDir dir;
    QImage stored(400, 304, QImage::Format_RGB32);
    for (int y = 0; y < 304; ++y)
        for (int x = 0; x < 400; ++x)
            stored.setPixel(x, y, QuadrantColour(x, y, 400, 304));
    const QByteArray phone = WithExifOrientation(Jpeg(stored), 6);
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    // Per the reader choice checked later, "phone.jpg" goes to the quarter-size JPEG reader and
    // "phone.jpeg" to the general reader. Both must apply the orientation.
    for (const char* name : {"phone.jpg", "phone.jpeg"}) {
        SCOPED_TRACE(name);
        WriteBytes(Name(dir, name), phone);
        const std::unique_ptr<TBitmap> thumb = loader.Load(Name(dir, name));
        ASSERT_TRUE(thumb);
        // 304 x 400 standing: trunc(60 / 400 * 304) = 45 wide, 60 high.
        ASSERT_EQ(thumb->Width(), 45);
        ASSERT_EQ(thumb->Height(), 60);
        // What was stored top left stands at the top right.
        const QColor topRight = thumb->Image().pixelColor(34, 15);
        const QColor stored00 = QColor(QuadrantColour(0, 0, 400, 304));
        EXPECT_NEAR(topRight.red(), stored00.red(), 24);
        EXPECT_NEAR(topRight.green(), stored00.green(), 24);
        EXPECT_NEAR(topRight.blue(), stored00.blue(), 24);
    }
}

TEST(ThumbNailLoaderTest, EveryReaderGivesAFitted24BitPicture)
{
    QTemporaryDir dir;
    const QImage source = Solid(400, 300, qRgb(10, 200, 30));
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    // One file per reader road, each fitting 400 x 300 exactly into 80 x 60.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"a.bmp", EncodedImage(source, "bmp")},
        {"b.jpg", Jpeg(source)},
        {"c.jpeg", Jpeg(source)},
        {"d.png", EncodedImage(source, "png")},
        {"e.tif", EncodedImage(source, "tiff")},
    };
    for (const auto& [file, bytes] : files) {
        SCOPED_TRACE(file);
        WriteBytes(Name(dir, file), bytes);
        const std::unique_ptr<TBitmap> thumb = loader.Load(Name(dir, file));
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->PixelFormat(), pf24bit);
        EXPECT_EQ(thumb->Width(), 80);
        EXPECT_EQ(thumb->Height(), 60);
        const QColor c = thumb->Image().pixelColor(40, 30);
        // A tolerance of 4 allows for JPEG loss and scaling at the centre pixel.
        EXPECT_NEAR(c.red(), 10, 4);
        EXPECT_NEAR(c.green(), 200, 4);
        EXPECT_NEAR(c.blue(), 30, 4);
    }
}

TEST(ThumbNailLoaderTest, ATiffStoredOnItsSideShowsUpright)
{
    // Seen as 400 x 300: red top left, green top right, blue below. Stored
    // 300 x 400, its rows the columns from the right (a camera held on its
    // side).
    QTemporaryDir dir;
    const AnsiString file = Name(dir, "side.tif");
    TIFF* tif = TIFFOpen(QFile::encodeName(dir.filePath("side.tif")).constData(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 300);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 400);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // The orientation makes the stored column become the shown row and stored row 0 the rightmost
    // shown column. Rows 200–399 (red) land on the left, and columns 150 and up (blue) on the
    // bottom.
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_RIGHTTOP);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<uint8_t> row(300 * 3);
    for (int r = 0; r < 400; ++r) {
        for (int c = 0; c < 300; ++c) {
            const QRgb p = c >= 150 ? qRgb(0, 0, 255) : r >= 200 ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
            row[size_t(c) * 3] = uint8_t(qRed(p));
            row[size_t(c) * 3 + 1] = uint8_t(qGreen(p));
            row[size_t(c) * 3 + 2] = uint8_t(qBlue(p));
        }
        // TIFFWriteScanline returns -1 on failure.
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(r), 0), 0);
    }
    TIFFClose(tif);
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    const std::unique_ptr<TBitmap> thumb = loader.Load(file);
    ASSERT_TRUE(thumb);
    // Shown as 400 x 300, the picture fits 80 x 60 exactly, so the loader must have turned it.
    ASSERT_EQ(QSize(thumb->Width(), thumb->Height()), QSize(80, 60));
    // The mask drops the alpha byte so that only the colour is compared.
    EXPECT_EQ(thumb->Image().pixel(20, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(thumb->Image().pixel(60, 15) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(thumb->Image().pixel(40, 45) & 0xFFFFFF, 0x0000FFu);
}

TEST(ThumbNailLoaderTest, APictureOnePixelThinShowsItsLine)
{
    QTemporaryDir dir;
    TThumbNailLoader loader;
    loader.SetWidth(140);
    loader.SetHeight(120);
    for (const auto& [name, w, h] : {std::tuple{"tall.png", 1, 5000}, std::tuple{"wide.png", 5000, 1}}) {
        SCOPED_TRACE(name);
        WriteBytes(Name(dir, name), EncodedImage(Solid(w, h, qRgb(200, 0, 100)), "png"));
        const std::unique_ptr<TBitmap> thumb = loader.Load(Name(dir, name));
        ASSERT_NE(thumb, nullptr);
        // FitSize keeps the thin side at one pixel (1 x 120, 140 x 1). The lossless PNG then gives
        // the exact colour at the centre.
        EXPECT_EQ(thumb->Width(), w == 1 ? 1 : 140);
        EXPECT_EQ(thumb->Height(), h == 1 ? 1 : 120);
        EXPECT_EQ(thumb->Image().pixel(thumb->Width() / 2, thumb->Height() / 2), qRgb(200, 0, 100));
    }
}

// Writes bytes to a file whose name may not be valid UTF-8 (plain C I/O:
// Qt cannot name such a file).
void WriteRaw(const AnsiString& fileName, const QByteArray& bytes)
{
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    // Inside a void helper, a failed ASSERT returns only from this helper.
    ASSERT_NE(f, nullptr) << fileName;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fclose(f);
}

TEST(ThumbNailLoaderTest, NamesThatAreNotUtf8StillGiveThumbnails)
{
    QTemporaryDir dir;
    TRemoveContentsOnExit cleanup(dir);
    const QImage source = Solid(400, 300, qRgb(10, 200, 30));
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    // Latin-1 bytes, as an old archive or a USB stick leaves them.
    const AnsiString folder = QFile::encodeName(dir.path()).toStdString();
    const std::vector<std::pair<AnsiString, QByteArray>> files = {
        {folder + "/caf\xe9.bmp", EncodedImage(source, "bmp")},
        {folder + "/caf\xe9.jpg", Jpeg(source)},
        {folder + "/caf\xe9.png", EncodedImage(source, "png")},
        {folder + "/\xff\xfe.tif", EncodedImage(source, "tiff")},
    };
    for (const auto& [file, bytes] : files) {
        SCOPED_TRACE(file);
        WriteRaw(file, bytes);
        const std::unique_ptr<TBitmap> thumb = loader.Load(file);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->Width(), 80);
        EXPECT_NEAR(thumb->Image().pixelColor(40, 30).green(), 200, 4);
        // The same raw name also goes through the cache.
        EXPECT_TRUE(loader.LoadCached(file));
    }
}

// Records which reader Load chose, and whether the hourglass was showing.
class TSpyLoader : public TThumbNailLoader {
public:
    std::unique_ptr<TBitmap> LoadFromBitmap(const AnsiString&) override { return Record("bitmap"); }
    std::unique_ptr<TBitmap> LoadFromJPEG(const AnsiString&) override { return Record("jpeg"); }
    std::unique_ptr<TBitmap> LoadFromPixelGraphic(const AnsiString&) override { return Record("pack"); }
    // Returning null means no picture is made. The cursor is read inside the reader call, so
    // Hourglass shows the cursor's state during the read.
    std::unique_ptr<TBitmap> Record(const char* reader)
    {
        Reader = reader;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        Hourglass = cursor && cursor->shape() == Qt::WaitCursor;
        return nullptr;
    }
    std::string Reader;
    bool Hourglass = false;
};

TEST(ThumbNailLoaderTest, ReaderIsChosenByTheLastExtensionInAnyCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("photos.jpg");
    // Case is ignored ("A.JPG", "b.Bmp") and only the last extension counts. "e.bmp.png" goes to
    // the general reader and "f.png.jpg" to JPEG. ".jpeg" takes the general reader, and so do a
    // name without an extension and a file inside a folder named "photos.jpg".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"A.JPG", "jpeg"},     {"b.Bmp", "bitmap"},   {"c.jpeg", "pack"},       {"d.png", "pack"},
        {"e.bmp.png", "pack"}, {"f.png.jpg", "jpeg"}, {"photos.jpg/g", "pack"}, {"h", "pack"},
    };
    for (const auto& [file, reader] : cases) {
        TSpyLoader spy;
        WriteBytes(Name(dir, file), "content");
        spy.Load(Name(dir, file));
        EXPECT_EQ(spy.Reader, reader) << file;
        EXPECT_TRUE(spy.Hourglass) << file;
        // The wait cursor is removed again once the reader returns.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << file;
    }
    TSpyLoader spy;
    // A missing file or a folder gives null before any reader is called.
    EXPECT_EQ(spy.Load(Name(dir, "missing.jpg")), nullptr);
    EXPECT_EQ(spy.Reader, "");
    EXPECT_EQ(spy.Load(Name(dir, "photos.jpg")), nullptr);  // a folder is no file
    EXPECT_EQ(spy.Reader, "");
}

TEST(ThumbNailLoaderTest, DamagedFilesGiveNoThumbnailAndNoThrow)
{
    QTemporaryDir dir;
    const QByteArray jpeg = Jpeg(Solid(200, 200, qRgb(1, 2, 3)));
    const QByteArray png = EncodedImage(Solid(50, 50, qRgb(1, 2, 3)), "png");
    // Each file fails at a different stage. One JPEG keeps only the bytes before the first
    // "\xFF\xDA" and one is empty. The PNG loses its last 20 bytes. The ".xyz" file goes to the
    // general reader.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"headers.jpg", jpeg.left(jpeg.indexOf("\xFF\xDA"))},
        {"text.jpg", "not a picture"},
        {"empty.jpg", QByteArray()},
        {"text.bmp", "BM but not a bitmap"},
        {"cut.png", png.left(png.size() - 20)},
        {"unknown.xyz", QByteArray(300, '\x11')},
    };
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    for (const auto& [file, bytes] : files) {
        WriteBytes(Name(dir, file), bytes);
        std::unique_ptr<TBitmap> thumb;
        EXPECT_NO_THROW(thumb = loader.Load(Name(dir, file))) << file;
        EXPECT_EQ(thumb, nullptr) << file;
    }
    // The wait cursor is taken down after failed reads as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ThumbNailLoaderTest, JpegCutInsideItsScanStillGivesAThumbnail)
{
    // Top half red, bottom half blue; the file is cut in the blue half, so
    // the quarter decode shows the red top, as libjpeg completes the rest.
    QImage picture = Solid(400, 400, qRgb(255, 0, 0));
    QPainter(&picture).fillRect(0, 200, 400, 200, QColor(0, 0, 255));
    const QByteArray jpeg = Jpeg(picture);
    QTemporaryDir dir;
    // Keeping three quarters of the file cuts it inside the scan data.
    WriteBytes(Name(dir, "cut.jpg"), jpeg.left(jpeg.size() * 3 / 4));
    TThumbNailLoader loader;
    loader.SetWidth(100);
    loader.SetHeight(100);
    std::unique_ptr<TBitmap> thumb;
    ASSERT_NO_THROW(thumb = loader.Load(Name(dir, "cut.jpg")));
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->Width(), 100);
    const QRgb top = thumb->Image().pixel(50, 10);
    EXPECT_GT(qRed(top), 240);
    EXPECT_LT(qBlue(top), 16);
}

TEST(ThumbNailLoaderTest, LoadCachedReadsAgainOnlyWhenTheFileOrBoxChanges)
{
    QTemporaryDir dir;
    // LoadCached reaches the virtual Load, so Calls counts the real reads.
    struct TCounting : TThumbNailLoader {
        std::unique_ptr<TBitmap> Load(const AnsiString& name) override
        {
            ++Calls;
            return TThumbNailLoader::Load(name);
        }
        int Calls = 0;
    } loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    const AnsiString file = Name(dir, "p.png");
    WriteBytes(file, EncodedImage(Solid(400, 300, qRgb(0, 0, 255)), "png"));
    auto first = loader.LoadCached(file);
    auto second = loader.LoadCached(file);
    ASSERT_TRUE(first && second);
    // The second request is served without reading and gives an equal image.
    EXPECT_EQ(loader.Calls, 1);
    EXPECT_EQ(second->Image(), first->Image());
    EXPECT_EQ(second->PixelFormat(), pf24bit);

    WriteBytes(Name(dir, "q.png"), "broken");
    EXPECT_EQ(loader.LoadCached(Name(dir, "q.png")), nullptr);
    EXPECT_EQ(loader.LoadCached(Name(dir, "q.png")), nullptr);
    // The broken file gives null both times, but it is read only once.
    EXPECT_EQ(loader.Calls, 2);  // a failure is remembered too

    WriteBytes(file, EncodedImage(Solid(300, 400, qRgb(0, 0, 255)), "png"));
    auto changed = loader.LoadCached(file);
    EXPECT_EQ(loader.Calls, 3);
    ASSERT_TRUE(changed);
    // Rewriting the file causes a new read. The new 300 x 400 picture fits as trunc(60 / 400 *
    // 300) = 45 wide.
    EXPECT_EQ(changed->Width(), 45);

    loader.SetHeight(120);
    loader.LoadCached(file);
    // A changed box also causes a new read, though the file is the same.
    EXPECT_EQ(loader.Calls, 4);
}

}  // namespace
