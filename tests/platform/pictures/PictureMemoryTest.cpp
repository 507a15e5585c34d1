// What reading a picture may cost: a picture beyond the bound is refused
// from its header, before its pixels take memory, whatever reader it goes
// to; wide samples (16-bit, floating point) are narrowed while they are
// read, so a picture within the bound takes its 32-bit image and a little.
// Each read runs in a child process whose peak memory is measured; the
// large pictures compress to little and are made here, never kept.
#include "platform/Exception.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PixelGraphic.h"
#include "platform/pictures/PngCodec.h"
#include "support/ChildMemory.h"
#include "support/TestFiles.h"
#include "support/LargePictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// 81 bytes whose logical screen is 2048 x 63744 pixels, its first frame
// 0 x 0: Qt's reader says the picture is 0 x 0 and then allocates the
// screen when it reads.
QByteArray ScreenBombGif()
{
    return QByteArray::fromHex(
        "474946383961000800f9800000000000ffffff2c0000000000000000000000424d14040047494638396100080000800000000000ff"
        "ffff2c00424d140468d19a0190610000000068d19a01906177626d00");
}

// A GIF without a screen size whose first frame, side x side pixels, lies
// at (offset, offset): Qt's reader makes the canvas reach the frame's far
// corner.
QByteArray FrameOffsetGif(int offset, int side)
{
    QByteArray gif = WideScreenGif(0, 0);
    const int descriptor = gif.indexOf(',');
    for (int at : {1, 3}) {
        gif[descriptor + at] = char(offset & 0xFF);
        gif[descriptor + at + 1] = char(offset >> 8);
        gif[descriptor + at + 4] = char(side & 0xFF);
        gif[descriptor + at + 5] = char(side >> 8);
    }
    return gif;
}

// A small still GIF followed by a second frame of side x side pixels.
QByteArray LargeSecondFrameGif(int side)
{
    QByteArray gif = WideScreenGif(16, 16);
    QByteArray frame = gif.mid(gif.indexOf(','));
    frame.chop(1);  // the trailer
    frame[5] = char(side & 0xFF);
    frame[6] = char(side >> 8);
    frame[7] = char(side & 0xFF);
    frame[8] = char(side >> 8);
    gif.insert(gif.size() - 1, frame);
    return gif;
}

TEST(PictureMemory, PicturesBeyondTheBoundAreRefusedFromTheirHeaders)
{
    QTemporaryDir dir;
    struct TCase {
        const char* What;
        QString Path;
    };
    std::vector<TCase> cases = {
        {"1-bit BMP of 16384 x 16384 (32 MB)", dir.filePath("mono.bmp")},
        {"GIF of 81 bytes with a 2048 x 63744 screen", dir.filePath("screen.gif")},
        {"GIF without a screen, its frame at (30000, 30000)", dir.filePath("offset.gif")},
        {"GIF whose second frame is 40000 x 40000", dir.filePath("second.gif")},
    };
    WriteMonoBmp(cases[0].Path, 16384);
    WriteBytes(cases[1].Path, ScreenBombGif());
    WriteBytes(cases[2].Path, FrameOffsetGif(30000, 2000));
    WriteBytes(cases[3].Path, LargeSecondFrameGif(40000));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const int64_t fileBytes = QFileInfo(c.Path).size();
        std::string message;
        const TChildRun run = RunMeasured(
            [&] {
                try {
                    TPixelGraphic graphic;
                    graphic.LoadFromFile(EncodedName(c.Path));
                    return false;
                } catch (const Exception& e) {
                    return QString::fromStdString(e.Message).contains("too large", Qt::CaseInsensitive);
                }
            },
            int64_t(256) << 20);
        std::printf("%s: peak %lld MiB\n", c.What, (long long)MiB(run.PeakBytes));
        EXPECT_TRUE(run.Passed) << "not refused as too large";
        // The file's bytes are read; nothing is allocated for the pixels.
        EXPECT_LT(run.PeakBytes, PeakAllowance(fileBytes, int64_t(16) << 20));
    }
}

// A small PNG with a text chunk declaring 878 MB after its header: a
// reader that takes the chunk's buffer before it reads the chunk takes
// (and clears) 878 MB for 160 bytes.
QByteArray LongChunkPng()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png.insert(33, QByteArray("\x34\x54\x00\x25tEXtdate:modify\x00\x32\x30", 22));
    return png;
}

TEST(PictureMemory, ChunksLongerThanTheirFileAreRefusedBeforeTheyTakeMemory)
{
    const QByteArray png = LongChunkPng();
    // Import, thumbnails and the clipboard read the file; design files
    // keep cliparts as PNG.
    const TChildRun run = RunMeasured(
        [&] {
            int refused = 0;
            try {
                TPixelGraphic graphic;
                graphic.LoadFromBytes(png);
            } catch (const Exception&) {
                ++refused;
            }
            try {
                TPngCodec::Decode(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()));
            } catch (const Exception&) {
                ++refused;
            }
            return refused == 2;
        },
        int64_t(2) << 30);
    std::printf("PNG with an 878 MB chunk: peak %lld MiB\n", (long long)MiB(run.PeakBytes));
    EXPECT_TRUE(run.Passed) << "read";
    EXPECT_LT(run.PeakBytes, PeakAllowance(0, int64_t(16) << 20));
}

TEST(PictureMemory, QtReadersMayTakeNoMoreThanTheLargestPicture)
{
    TPixelGraphic graphic;
    graphic.LoadFromBytes(WideScreenGif(4, 4));
    EXPECT_EQ(graphic.Format(), QByteArray("gif"));
    EXPECT_EQ(graphic.Width(), 4);
    EXPECT_GT(QImageReader::allocationLimit(), 0);
    EXPECT_LE(int64_t(QImageReader::allocationLimit()), MiB(MaxPictureBytes));
}

TEST(PictureMemory, WideSamplesAreNarrowedWhileTheyAreRead)
{
    QTemporaryDir dir;
    const TLargeQuadrants cases[] = {
        WriteLargeQuadrants(dir.path(), TLargeKind::FloatTiff),
        WriteLargeQuadrants(dir.path(), TLargeKind::DeepTiff),
        WriteLargeQuadrants(dir.path(), TLargeKind::DeepPng),
    };
    for (const TLargeQuadrants& c : cases) {
        SCOPED_TRACE(c.What);
        const int64_t pictureBytes = int64_t(c.Width) * c.Height * 4;
        const int64_t fileBytes = QFileInfo(c.Path).size();
        ASSERT_LT(fileBytes, int64_t(4) << 20) << "the picture should compress to little";
        const TChildRun run = RunMeasured(
            [&] {
                TPixelGraphic graphic;
                graphic.LoadFromFile(EncodedName(c.Path));
                const QImage& image = graphic.Image();
                return image.format() == QImage::Format_RGB32 && ShowsQuadrantCorners(image, c.Width, c.Height);
            },
            pictureBytes + (int64_t(256) << 20));
        std::printf("%s of %d x %d: peak %lld MiB for a picture of %lld MiB\n", c.What, c.Width, c.Height,
                    (long long)MiB(run.PeakBytes), (long long)MiB(pictureBytes));
        EXPECT_TRUE(run.Passed) << "not read, or not its pixels";
        EXPECT_LT(run.PeakBytes, PeakAllowance(pictureBytes + fileBytes));
    }
}

// An 8-bit BMP of the quadrant picture, its palette the four colours.
QByteArray QuadrantBmp(int width, int height)
{
    QByteArray b("BM");
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char(uint8_t(v >> (8 * i))));
    };
    const int stride = (width + 3) / 4 * 4;
    const uint32_t offset = 14 + 40 + 4 * 4;
    put32(offset + uint32_t(stride) * uint32_t(height));
    put32(0);
    put32(offset);
    put32(40);
    put32(uint32_t(width));
    put32(uint32_t(height));
    put32(1 | (8 << 16));  // one plane, 8 bits a pixel
    put32(0);
    put32(uint32_t(stride) * uint32_t(height));
    put32(0);
    put32(0);
    put32(4);
    put32(0);
    const QPoint corners[4] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
    for (const QPoint corner : corners)
        put32(QuadrantColour(corner.x(), corner.y(), width, height) & 0xFFFFFF);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const char bottom = y >= height / 2 ? 2 : 0;
        std::fill(row.begin(), row.begin() + width / 2, bottom);
        std::fill(row.begin() + width / 2, row.begin() + width, char(bottom + 1));
        b += row;
    }
    return b;
}

// A panorama of 20000 x 2000 lies within the bound (a side up to 32767):
// it reads as JPEG and as BMP, as it does as PNG or Targa, taking its
// picture and a little.
TEST(PictureMemory, PanoramasWithinTheBoundReadAsEveryFormat)
{
    constexpr int W = 20000, H = 2000;
    QTemporaryDir dir;
    const QString jpegPath = dir.filePath("panorama.jpg"), bmpPath = dir.filePath("panorama.bmp");
    {
        QImage picture(W, H, QImage::Format_RGB32);
        for (int y = 0; y < H; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            std::fill(line, line + W / 2, QuadrantColour(0, y, W, H));
            std::fill(line + W / 2, line + W, QuadrantColour(W - 1, y, W, H));
        }
        WriteBytes(jpegPath, TJpegCodec::Encode(picture));
    }
    WriteBytes(bmpPath, QuadrantBmp(W, H));
    for (const QString& path : {jpegPath, bmpPath}) {
        SCOPED_TRACE(path.toStdString());
        const int64_t pictureBytes = int64_t(W) * H * 4;
        const int64_t fileBytes = QFileInfo(path).size();
        const TChildRun run = RunMeasured(
            [&] {
                TPixelGraphic graphic;
                graphic.LoadFromFile(EncodedName(path));
                const QImage& image = graphic.Image();
                if (image.width() != W || image.height() != H)
                    return false;
                for (const QPoint p : {QPoint(W / 4, H / 4), QPoint(3 * W / 4, H / 4), QPoint(W / 4, 3 * H / 4),
                                       QPoint(3 * W / 4, 3 * H / 4)}) {
                    const QRgb got = image.pixel(p), want = QuadrantColour(p.x(), p.y(), W, H);
                    if (std::abs(qRed(got) - qRed(want)) > 4 || std::abs(qGreen(got) - qGreen(want)) > 4 ||
                        std::abs(qBlue(got) - qBlue(want)) > 4)
                        return false;
                }
                return true;
            },
            pictureBytes + (int64_t(256) << 20));
        std::printf("%s: 20000 x 2000, peak %lld MiB for a picture of %lld MiB\n",
                    QFileInfo(path).fileName().toUtf8().constData(), (long long)MiB(run.PeakBytes),
                    (long long)MiB(pictureBytes));
        EXPECT_TRUE(run.Passed) << "not read, or not its pixels";
        EXPECT_LT(run.PeakBytes, PeakAllowance(pictureBytes + fileBytes));
    }
}

}  // namespace
