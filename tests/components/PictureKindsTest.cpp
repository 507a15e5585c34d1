// Pictures of every kind people have, read through import (TPixelGraphic)
// and through the thumbnail loader: both must agree, pixel for pixel, on
// what loads and what it shows. Also the bounds: large pictures that the
// program means to take, pictures beyond them, decoder bombs and damaged
// files.
#include "components/ThumbNailLoader.h"
#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PixelGraphic.h"
#include "support/ChildMemory.h"
#include "support/PictureFiles.h"
#include "support/PixelImages.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageWriter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

AnsiString Name(const QTemporaryDir& dir, const QString& file)
{
    return QFile::encodeName(dir.filePath(file)).toStdString();
}

QImage ToImage(const TIndexPicture& p, QImage::Format format)
{
    QImage image(p.Width, p.Height, format);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            image.setPixelColor(x, y, QColor(p.Colour(x, y)));
    return image;
}

// The pattern in greys, for greyscale files.
TIndexPicture GreyPattern()
{
    TIndexPicture p = PatternPicture();
    p.Palette = {qRgb(255, 255, 255), qRgb(0x40, 0x40, 0x40), qRgb(0x80, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0)};
    return p;
}

int64_t PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct TKind {
    QString File;
    QByteArray Bytes;
    const char* Format;
    TIndexPicture Expected;
    int Scale;      // pixels per pattern cell
    int Tolerance;  // per channel: lossy files differ a little
};

std::vector<TKind> Kinds()
{
    const TIndexPicture p = PatternPicture();
    TIndexPicture second = p;
    second.Indices.assign(p.Indices.size(), 3);  // the animation's second frame: all blue
    QImage deep = ToImage(p, QImage::Format_RGBX64);
    return {
        {"v1.tga", TargaFile(p, TTargaKind::TrueColour24, false, false), "tga", p, 1, 0},
        {"v2.tga", TargaFile(p, TTargaKind::TrueColour32, false, true, true), "tga", p, 1, 0},
        {"rle.tga", TargaFile(p, TTargaKind::TrueColour24, true, false), "tga", p, 1, 0},
        {"grey.tga", TargaFile(GreyPattern(), TTargaKind::Grey, false, false), "tga", GreyPattern(), 1, 0},
        {"greyrle.tga", TargaFile(GreyPattern(), TTargaKind::Grey, true, true), "tga", GreyPattern(), 1, 0},
        {"mapped.tga", TargaFile(p, TTargaKind::Mapped, false, false), "tga", p, 1, 0},
        {"mappedrle.tga", TargaFile(p, TTargaKind::Mapped, true, false), "tga", p, 1, 0},
        {"still.gif", GifFile({p}), "gif", p, 1, 0},
        {"animated.gif", GifFile({p, second}), "gif", p, 1, 0},
        {"rle8.bmp", RleBmpFile(p, 8), "bmp", p, 1, 0},
        {"rle4.bmp", RleBmpFile(p, 4), "bmp", p, 1, 0},
        {"rle8.rle", RleBmpFile(p, 8), "bmp", p, 1, 0},
        {"cmyk.jpg", CmykJpegFile(p, 16), "jpeg", p, 16, 10},
        {"progressive.jpg", ProgressiveJpegFile(p, 16), "jpeg", p, 16, 10},
        {"deep.png", EncodedImage(deep, "png"), "png", p, 1, 0},
        // The content decides, not the name.
        {"png.jpg", EncodedImage(ToImage(p, QImage::Format_RGB32), "png"), "png", p, 1, 0},
        {"gif.bmp", GifFile({p}), "gif", p, 1, 0},
    };
}

TEST(PictureKinds, EveryKindImportsAndShowsTheSameThumbnail)
{
    QTemporaryDir dir;
    for (const TKind& kind : Kinds()) {
        SCOPED_TRACE(kind.File.toStdString());
        const AnsiString file = Name(dir, kind.File);
        WriteBytes(file, kind.Bytes);
        if (kind.File == "deep.png") {
            ASSERT_EQ(uint8_t(kind.Bytes[24]), 16);  // 16 bits a channel
        }

        TPixelGraphic graphic;
        ASSERT_NO_THROW(graphic.LoadFromFile(file));
        EXPECT_EQ(graphic.Format(), QByteArray(kind.Format));
        const int width = kind.Expected.Width * kind.Scale, height = kind.Expected.Height * kind.Scale;
        ASSERT_EQ(graphic.Width(), width);
        ASSERT_EQ(graphic.Height(), height);
        // The centre of each cell of the pattern.
        for (int y = 0; y < kind.Expected.Height; ++y)
            for (int x = 0; x < kind.Expected.Width; ++x) {
                const QColor got =
                    graphic.Image().pixelColor(x * kind.Scale + kind.Scale / 2, y * kind.Scale + kind.Scale / 2);
                const QColor want(kind.Expected.Colour(x, y));
                EXPECT_NEAR(got.red(), want.red(), kind.Tolerance) << x << "," << y;
                EXPECT_NEAR(got.green(), want.green(), kind.Tolerance) << x << "," << y;
                EXPECT_NEAR(got.blue(), want.blue(), kind.Tolerance) << x << "," << y;
            }

        // The thumbnail at the picture's own size is the imported picture.
        TThumbNailLoader loader;
        loader.SetWidth(width);
        loader.SetHeight(height);
        const std::unique_ptr<TBitmap> thumb = loader.Load(file);
        ASSERT_NE(thumb, nullptr);
        ASSERT_EQ(thumb->Width(), width);
        ASSERT_EQ(thumb->Height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(thumb->Image().pixel(x, y), graphic.Image().pixel(x, y)) << x << "," << y;
    }
}

// What does not import gets no thumbnail either.
TEST(PictureKinds, WhatDoesNotImportHasNoThumbnail)
{
    QTemporaryDir dir;
    const TIndexPicture p = PatternPicture();
    QByteArray badType = TargaFile(p, TTargaKind::TrueColour24, false, false);
    badType[2] = 5;  // no such image type
    QByteArray mappedWithoutMap = TargaFile(p, TTargaKind::Mapped, false, false);
    mappedWithoutMap[1] = 0;
    const QByteArray rle = RleBmpFile(p, 8);
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"type.tga", badType},
        {"nomap.tga", mappedWithoutMap},
        {"header.gif", GifFile({p}).left(13)},
        {"cut.bmp", rle.left(rle.size() - 6)},
        {"text.tga", "hello, this is not a picture"},
        {"cut.tga", TargaFile(p, TTargaKind::TrueColour24, false, false).chopped(4)},
        {"cutrle.tga", TargaFile(p, TTargaKind::TrueColour24, true, false).left(18 + 4)},
        {"nopixels.tga", TargaFile(p, TTargaKind::Mapped, true, false).left(18 + 4 * 3)},
    };
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        const AnsiString file = Name(dir, name);
        WriteBytes(file, bytes);
        TPixelGraphic graphic;
        EXPECT_THROW(graphic.LoadFromFile(file), Exception);
        EXPECT_EQ(loader.Load(file), nullptr);
    }
}

// Pictures past Qt's own allocation limit but well within the program's
// bound import; the peak memory is printed for the record.
TEST(PictureKinds, LargePicturesWithinTheBoundImport)
{
    QTemporaryDir dir;
    // Written by a child, so that this process's peak shows the imports.
    const pid_t writer = fork();
    if (writer == 0) {
        QImage big(6000, 6000, QImage::Format_RGB32);
        big.fill(qRgb(20, 120, 220));
        const std::vector<uint8_t> jpeg = TJpegCodec::Encode(big);
        WriteBytes(Name(dir, "big.jpg"),
                   QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())));
        WriteBytes(Name(dir, "big.png"), EncodedImage(big, "png"));
        _exit(0);
    }
    int status = -1;
    waitpid(writer, &status, 0);
    ASSERT_EQ(status, 0);
    for (const char* name : {"big.jpg", "big.png"}) {
        SCOPED_TRACE(name);
        const int64_t before = PeakResidentKiB();
        TPixelGraphic graphic;
        ASSERT_NO_THROW(graphic.LoadFromFile(Name(dir, name)));
        EXPECT_EQ(graphic.Width(), 6000);
        EXPECT_EQ(graphic.Height(), 6000);
        const QColor c = graphic.Image().pixelColor(3000, 3000);
        EXPECT_NEAR(c.blue(), 220, 4);
        std::printf("%s: 6000 x 6000 imported, peak resident %lld MiB (before %lld MiB)\n", name,
                    (long long)PeakResidentKiB() / 1024, (long long)before / 1024);
    }
}

uint32_t Crc(const QByteArray& bytes)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// A PNG whose header declares width x height (and nothing else of use).
QByteArray PngDeclaring(int width, int height)
{
    QByteArray png = EncodedImage(QImage(2, 2, QImage::Format_RGB32), "png");
    const auto put = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    put(16, uint32_t(width));
    put(20, uint32_t(height));
    put(29, Crc(png.mid(12, 17)));
    return png;
}

TEST(PictureKinds, PicturesBeyondTheBoundAreRefusedAsTooLarge)
{
    QTemporaryDir dir;
    const TIndexPicture p = PatternPicture();
    QByteArray tga = TargaFile(p, TTargaKind::TrueColour24, false, false);
    tga[12] = char(0x28);  // 9000 x 9000
    tga[13] = char(0x23);
    tga[14] = char(0x28);
    tga[15] = char(0x23);
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"wide.tga", tga},
        {"wide.jpg", WithJpegSize(CmykJpegFile(p, 4), 9000, 9000)},
        {"wide.png", PngDeclaring(9000, 9000)},
        {"long.png", PngDeclaring(40000, 10)},
    };
    TThumbNailLoader loader;
    loader.SetWidth(80);
    loader.SetHeight(60);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        const AnsiString file = Name(dir, name);
        WriteBytes(file, bytes);
        TPixelGraphic graphic;
        try {
            graphic.LoadFromFile(file);
            ADD_FAILURE() << "imported";
        } catch (const Exception& e) {
            EXPECT_NE(QString::fromStdString(e.Message).indexOf("too large", 0, Qt::CaseInsensitive), -1) << e.Message;
        }
        EXPECT_EQ(loader.Load(file), nullptr);
    }
}

// A progressive file keeps every coefficient while its scans arrive: 758
// bytes that declare 16000 x 16000 pixels would take 1.5 GB.
QByteArray JpegBomb()
{
    return WithJpegSize(ProgressiveJpegFile(PatternPicture(), 4), 16000, 16000);
}

TEST(PictureKinds, JpegBombsAreRefusedBeforeTheyTakeMemory)
{
    const QByteArray bomb = JpegBomb();
    ASSERT_LT(bomb.size(), 2000);
    const auto* data = reinterpret_cast<const uint8_t*>(bomb.constData());
    // The decoder's own memory bound, whatever the caller's pixel bound.
    EXPECT_THROW(TJpegCodec::Decode(data, size_t(bomb.size()), 4), Exception);
    EXPECT_THROW(TJpegCodec::Decode(data, size_t(bomb.size()), 8), Exception);

    // A valid file of 190 scans costs a pass over the picture each.
    const QByteArray manyScans = ProgressiveJpegFile(PatternPicture(), 4, true);
    EXPECT_THROW(TJpegCodec::Decode(reinterpret_cast<const uint8_t*>(manyScans.constData()), size_t(manyScans.size())),
                 Exception);
    // An ordinary progressive file decodes.
    const QByteArray ordinary = ProgressiveJpegFile(PatternPicture(), 4);
    EXPECT_EQ(
        TJpegCodec::Decode(reinterpret_cast<const uint8_t*>(ordinary.constData()), size_t(ordinary.size())).width(),
        16);
}

TEST(PictureKinds, JpegBombGivesNoThumbnailAndNoImportUnderAnAddressSpaceLimit)
{
    QTemporaryDir dir;
    const AnsiString file = Name(dir, "bomb.jpg");
    WriteBytes(file, JpegBomb());
    // Room enough that a decoder taking what the file asks for would get it
    // and make a thumbnail; the bounded decoder refuses at once.
    const TChildRun run = RunMeasured(
        [&] {
            TThumbNailLoader loader;
            loader.SetWidth(80);
            loader.SetHeight(60);
            if (loader.Load(file) != nullptr)
                return false;
            try {
                TPixelGraphic graphic;
                graphic.LoadFromFile(file);
                return false;
            } catch (const Exception&) {
                return true;
            }
        },
        int64_t(2200) << 20);
    std::printf("bomb: child peak resident %lld MiB\n", (long long)(run.PeakBytes >> 20));
    EXPECT_TRUE(run.Passed);
    EXPECT_LT(run.PeakBytes, PeakAllowance(0));
}

QByteArray Hash(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    return hash.result().toHex();
}

// A file cut short decodes the same way every time: refused.
TEST(PictureKinds, CutBitmapsAreRefusedEveryTime)
{
    TIndexPicture big;
    big.Width = 40;
    big.Height = 30;
    big.Palette = PatternPicture().Palette;
    for (int i = 0; i < big.Width * big.Height; ++i)
        big.Indices.push_back(uint8_t((i / 7) % 4));
    const QByteArray plain = EncodedImage(ToImage(big, QImage::Format_RGB32), "bmp");
    const QByteArray rle8 = RleBmpFile(big, 8), rle4 = RleBmpFile(big, 4);
    const std::vector<std::pair<std::string, QByteArray>> cases = {
        {"24-bit at 60%", plain.left(plain.size() * 6 / 10)}, {"24-bit less one byte", plain.left(plain.size() - 1)},
        {"rle8 at 60%", rle8.left(rle8.size() * 6 / 10)},     {"rle8 without its end", rle8.left(rle8.size() - 4)},
        {"rle4 at 90%", rle4.left(rle4.size() * 9 / 10)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        QSet<QByteArray> outcomes;
        for (int load = 0; load < 6; ++load) {
            TPixelGraphic graphic;
            try {
                graphic.LoadFromBytes(bytes);
                outcomes.insert(Hash(graphic.Image()));
            } catch (const Exception&) {
                outcomes.insert("refused");
            }
        }
        EXPECT_EQ(outcomes, QSet<QByteArray>{"refused"});
    }
    // Complete files load, the same every time; a jump leaves pixels of the
    // first palette colour.
    QByteArray jumped = RleBmpFile(PatternPicture(), 8);
    // Replace the bottom row (stored first) by a jump two pixels right and
    // an end of row.
    // (literal of three and its pad, a run of one, end of row: 10 bytes)
    const int dataAt = 14 + 40 + 16;
    jumped = jumped.left(dataAt) + QByteArray("\x00\x02\x02\x00\x01\x03\x00\x00", 8) + jumped.mid(dataAt + 10);
    TPixelGraphic graphic;
    ASSERT_NO_THROW(graphic.LoadFromBytes(jumped));
    const QImage& image = graphic.Image();
    EXPECT_EQ(image.pixel(0, 2), qRgb(255, 255, 255));  // jumped over: first palette colour
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 255));      // the run after the jump
    EXPECT_EQ(image.pixel(3, 2), qRgb(255, 255, 255));  // row ended early
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace
