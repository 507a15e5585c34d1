// Portable bitmaps, greymaps and pixmaps, plain and raw, with their values
// scaled from the file's maximum to 8 bits.
#include "platform/Exception.h"
#include "platform/pictures/PnmReader.h"
#include "support/PixelImages.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// Passes the array's bytes to the reader as a pointer and a length.
QImage Read(const QByteArray& bytes)
{
    return TPnmReader::Read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// Raw files at a maximum of 255 show what Qt's own reader shows of them.
TEST(PnmReader, RawFilesShowWhatQtShows)
{
    // One noise picture is converted to bitmap and greymap, so that all three formats are written
    // from the same pixels.
    const QImage noise = NoiseImage(19, 11);
    for (const auto& [format, image] :
         {std::pair<const char*, QImage>{"pbm", noise.convertToFormat(QImage::Format_Mono)},
          std::pair<const char*, QImage>{"pgm", noise.convertToFormat(QImage::Format_Grayscale8)},
          std::pair<const char*, QImage>{"ppm", noise}}) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, format).write(image));
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        // The format is sniffed from the header alone and must name the type the writer was asked
        // for.
        EXPECT_EQ(TPnmReader::Format(data, size_t(bytes.size())), QByteArray(format));
        const QImage read = Read(bytes);
        // Qt's reading is brought to 32-bit RGB so that its pixels compare as QRgb values.
        const QImage qt = QImage::fromData(bytes, format).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.format(), QImage::Format_RGB32);
        ASSERT_EQ(read.size(), qt.size());
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x)
                ASSERT_EQ(read.pixel(x, y), qt.pixel(x, y)) << x << "," << y;
    }
}

TEST(PnmReader, PlainFilesAndOtherMaximaAreScaled)
{
    struct TCase {
        const char* What;
        QByteArray Bytes;
        std::vector<QRgb> Pixels;  // row by row
    };
    // Worked values: a greymap of maximum 15 takes 15 to 255 and 5 to 5 * 255 / 15 = 85, and the
    // pixmap's 300 lies past 255 and comes out as 255. In the bitmap 1 is black, 0 is white, and
    // the digits 010 with no spaces are three pixels.
    const std::vector<TCase> cases = {
        {"plain bitmap, bits run together, a comment",
         "P1\n# made by hand\n3 2\n010\n1 1 0\n",
         {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)}},
        {"plain greymap up to 15", "P2 2 1 15 15 5\n", {qRgb(255, 255, 255), qRgb(85, 85, 85)}},
        {"plain pixmap, a value past the maximum", "P3 1 1 255 10 300 20\n", {qRgb(10, 255, 20)}},
        {"raw greymap of 16 bits",
         QByteArray("P5 2 1 65535\n\xFF\xFF\x80\x00", 17),
         {qRgb(255, 255, 255), qRgb(128, 128, 128)}},
        {"raw pixmap up to 1000", QByteArray("P6 1 1 1000\n\x03\xE8\x01\xF4\x00\x00", 18), {qRgb(255, 128, 0)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QImage image;
        ASSERT_NO_THROW(image = Read(c.Bytes));
        // The counts are multiplied in 64 bits, and a mismatch stops the case before pixels
        // outside the picture are asked for.
        ASSERT_EQ(int64_t(image.width()) * image.height(), int64_t(c.Pixels.size()));
        // Pixel i lies at column i % width of row i / width: in the 3 x 2 bitmap, i = 4 is (1, 1).
        for (size_t i = 0; i < c.Pixels.size(); ++i)
            EXPECT_EQ(image.pixel(int(i) % image.width(), int(i) / image.width()), c.Pixels[i]) << i;
    }
}

TEST(PnmReader, DamagedAndOversizedFilesAreRefusedBeforeTheirPixels)
{
    // Each is refused: far more pixel bytes promised than follow, too few plain values, a maximum
    // of 0, a maximum above 65535, a bitmap digit of 2, a width of 0, and a P7 header.
    for (const QByteArray& bytes :
         {QByteArray("P6 30000 2000 255\n\x01\x02\x03", 21),  // cut short
          QByteArray("P3 2 2 255 1 2 3 4"), QByteArray("P2 2 1 0 0 0"), QByteArray("P5 2 1 70000\n\x01\x02"),
          QByteArray("P1 2 2 0 1 2 0"), QByteArray("P4 0 5\n"), QByteArray("P7 1 1\n")}) {
        // The header's first bytes label the case, since the bytes after it may not print.
        SCOPED_TRACE(bytes.left(12).toStdString());
        EXPECT_THROW(Read(bytes), Exception);
    }
    // Sides beyond the bound, however many digits they take: 4294967297 is
    // 2^32 + 1, which a 32-bit count wraps round to 1.
    for (const QByteArray& bytes :
         {QByteArray("P4 30000 30000\n"), QByteArray("P5 4294967297 1 255\n\x07"),
          QByteArray("P5 1 4294967297 255\n\x07"), QByteArray("P2 99999999999999999999 1 255 7")}) {
        SCOPED_TRACE(bytes.left(24).toStdString());
        try {
            Read(bytes);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            // None of these files holds its pixels, so the message shows they were turned away for
            // their sides.
            EXPECT_NE(e.Message.find("too large"), std::string::npos) << e.Message;
        }
    }
}

}  // namespace
