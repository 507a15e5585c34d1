#include "platform/Exception.h"
#include "platform/pictures/PixelGraphic.h"
#include "support/PictureFiles.h"
#include "support/PixelImages.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString FixturePath(const char* name)
{
    return QString(TAVRUNE_FIXTURES) + "/pictures/" + name;
}

QImage Sample()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(5, 3, qRgb(0, 0, 255));
    return image;
}

// Every known format is recognised by its content, whatever the file's
// extension says.
TEST(PixelGraphicTest, ChoosesTheReaderByContent)
{
    QTemporaryDir dir;
    const QImage sample = Sample();
    struct TCase {
        const char* Format;
        QString Path;
        bool Exact;  // lossless formats give the very pixels back
    };
    std::vector<TCase> cases;
    for (const char* format : {"bmp", "png", "ppm", "tiff"}) {
        const QString path = dir.filePath(QString("picture-%1.jpg").arg(format));
        WriteBytes(path, EncodedImage(sample, format));
        cases.push_back({format, path, true});
    }
    {
        const QString path = dir.filePath("photo.png");
        WriteBytes(path, EncodedImage(sample, "jpeg"));
        cases.push_back({"jpeg", path, false});
    }
    cases.push_back({"bmp", FixturePath("rle8.rle"), true});
    cases.push_back({"tga", FixturePath("picture.tga"), true});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        TPixelGraphic graphic;
        graphic.LoadFromFile(QFile::encodeName(c.Path).toStdString());
        EXPECT_EQ(graphic.Format(), QByteArray(c.Format));
        ASSERT_EQ(graphic.Width(), 6);
        ASSERT_EQ(graphic.Height(), 4);
        EXPECT_EQ(graphic.Image().format(), QImage::Format_RGB32);
        if (c.Exact) {
            EXPECT_EQ(graphic.Image().pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(graphic.Image().pixel(5, 3), qRgb(0, 0, 255));
            EXPECT_EQ(graphic.Image().pixel(3, 2), qRgb(255, 255, 255));
        }
    }
}

TEST(PixelGraphicTest, ReadsPortableBitmapsAndGreymapsAndPcx)
{
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(0x80);
    TPixelGraphic graphic;
    graphic.LoadFromBytes(EncodedImage(grey, "pgm"));
    EXPECT_EQ(graphic.Format(), QByteArray("pgm"));
    EXPECT_EQ(graphic.Image().pixel(2, 1), qRgb(0x80, 0x80, 0x80));

    QImage mono(9, 2, QImage::Format_Mono);
    mono.fill(0);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setPixel(8, 1, 1);
    graphic.LoadFromBytes(EncodedImage(mono, "pbm"));
    EXPECT_EQ(graphic.Format(), QByteArray("pbm"));
    EXPECT_EQ(graphic.Image().pixel(8, 1), qRgb(0, 0, 0));
    EXPECT_EQ(graphic.Image().pixel(7, 1), qRgb(255, 255, 255));

    graphic.LoadFromFile(QFile::encodeName(FixturePath("pcx_rgb24.pcx")).toStdString());
    EXPECT_EQ(graphic.Format(), QByteArray("pcx"));
    EXPECT_EQ(graphic.Image().pixel(1, 1), qRgb(10, 20, 30));
}

TEST(PixelGraphicTest, TransparentPartsAreLaidOnWhite)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));      // clear (black underneath)
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));  // opaque red
    image.setPixel(2, 0, qRgba(0, 0, 255, 128));  // half blue
    TPixelGraphic graphic;
    graphic.LoadFromBytes(EncodedImage(image, "png"));
    EXPECT_EQ(graphic.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(graphic.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(graphic.Image().pixel(1, 0), qRgb(255, 0, 0));
    const QRgb half = graphic.Image().pixel(2, 0);
    EXPECT_NEAR(qRed(half), 127, 2);
    EXPECT_NEAR(qGreen(half), 127, 2);
    EXPECT_EQ(qBlue(half), 255);
}

TEST(PixelGraphicTest, RefusesWhatItCannotReadAndKeepsThePreviousPicture)
{
    const QByteArray png = EncodedImage(Sample(), "png");
    QByteArray hugeBmp = EncodedImage(Sample(), "bmp");
    // BITMAPINFOHEADER width and height of 40000 x 40000.
    for (int offset : {18, 22}) {
        hugeBmp[offset] = char(0x40);
        hugeBmp[offset + 1] = char(0x9C);
        hugeBmp[offset + 2] = 0;
        hugeBmp[offset + 3] = 0;
    }
    struct TCase {
        const char* What;
        QByteArray Bytes;
    };
    const std::vector<TCase> cases = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("this is not a picture at all, just some text")},
        {"truncated png", png.left(png.size() / 2)},
        {"format outside the known ones", EncodedImage(Sample(), "ico")},
        {"oversized dimensions", hugeBmp},
    };
    TPixelGraphic graphic;
    graphic.LoadFromBytes(png);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_THROW(graphic.LoadFromBytes(c.Bytes), Exception);
        EXPECT_EQ(graphic.Width(), 6);
        EXPECT_EQ(graphic.Format(), QByteArray("png"));
    }
    EXPECT_THROW(graphic.LoadFromFile("/nonexistent/folder/picture.png"), Exception);
}

}  // namespace

// A GIF is read only when its first frame's data gives every pixel: one
// cut short is refused, not completed with blank pixels.
TEST(PixelGraphicTest, GifFramesCutShortAreRefused)
{
    // Noise above, where the string table fills and is cleared, runs below,
    // where a code repeats the string it adds.
    const TIndexPicture picture = NoiseIndexPicture(160, 120, 12345, 60);
    const QByteArray gif = LzwGifFile(picture);
    TPixelGraphic graphic;
    ASSERT_NO_THROW(graphic.LoadFromBytes(gif));
    ASSERT_EQ(graphic.Image().size(), QSize(160, 120));
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(graphic.Image().pixel(x, y), picture.Colour(x, y)) << x << "," << y;
    const QImage whole = graphic.Image();

    // Each cut is refused, or (when only the end code and the block ends
    // are missing) gives the whole picture.
    const qsizetype frameStart = gif.indexOf(',', 13 + 48);
    int refused = 0;
    for (qsizetype n = frameStart; n < gif.size(); ++n) {
        TPixelGraphic cut;
        try {
            cut.LoadFromBytes(gif.left(n));
        } catch (const Exception&) {
            ++refused;
            continue;
        }
        EXPECT_GE(n, gif.size() - 4) << "a cut of " << n << " of " << gif.size() << " bytes read";
        EXPECT_TRUE(SamePixelBytes(cut.Image(), whole)) << n;
    }
    EXPECT_GE(refused, gif.size() - 4 - frameStart);

    // 34 bytes declaring an 8000 x 8000 frame with one byte of data.
    QByteArray bomb(
        "GIF89a\x40\x1F\x40\x1F\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
        ",\x00\x00\x00\x00\x40\x1F\x40\x1F\x00\x02\x01\x4C\x00;",
        34);
    try {
        graphic.LoadFromBytes(bomb);
        ADD_FAILURE() << "read as a picture of " << graphic.Width() << " x " << graphic.Height();
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("ends before"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(graphic.Width(), 160);
}
