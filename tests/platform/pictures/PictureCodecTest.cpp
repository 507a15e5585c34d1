#include "platform/Exception.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PngCodec.h"
#include "support/LargePictures.h"
#include "support/PictureFiles.h"
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<uint8_t>;

QImage Gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

int MaxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Offset of the first marker FF xx after the start of image.
size_t FindMarker(const Bytes& jpeg, uint8_t marker)
{
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker)
            return i;
    return 0;
}

uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

Bytes QtPng(const QImage& img)
{
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, "PNG"));
    return Bytes(data.begin(), data.end());
}
}

TEST(JpegCodec, EncodesBaselineJfifAtQuality90AndDecodesFullAndQuarterSize)
{
    const QImage src = Gradient(64, 48);
    const Bytes jpeg = TJpegCodec::Encode(src);
    ASSERT_GT(jpeg.size(), 100u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
    EXPECT_NE(FindMarker(jpeg, 0xC0), 0u);  // baseline frame
    // Quality 90 scales the standard luminance table to 20 %: its first entry 16 becomes 3.
    const size_t dqt = FindMarker(jpeg, 0xDB);
    ASSERT_NE(dqt, 0u);
    EXPECT_EQ(jpeg[dqt + 4], 0x00);  // 8-bit table 0
    EXPECT_EQ(jpeg[dqt + 5], 3);

    const QImage full = TJpegCodec::Decode(jpeg);
    EXPECT_EQ(full.format(), QImage::Format_RGB32);
    ASSERT_EQ(full.size(), QSize(64, 48));
    EXPECT_LE(MaxDifference(full, src), 12);
    EXPECT_EQ(qAlpha(full.pixel(5, 5)), 255);

    EXPECT_EQ(TJpegCodec::Decode(jpeg, 4).size(), QSize(16, 12));
    EXPECT_EQ(TJpegCodec::Decode(TJpegCodec::Encode(Gradient(100, 100)), 4).size(), QSize(25, 25));
    EXPECT_TRUE(TJpegCodec::Encode(QImage()).empty());
}

TEST(JpegCodec, RecoverableDamageDecodesAsLibjpegDoes)
{
    const Bytes jpeg = TJpegCodec::Encode(Gradient(256, 256));
    const long half = long(jpeg.size() / 2);
    ASSERT_LT(FindMarker(jpeg, 0xDA), size_t(half));  // the scan has begun
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    ASSERT_EQ(jpeg.back(), 0xD9);
    for (int denom : {1, 4}) {
        SCOPED_TRACE(denom);
        const QImage whole = TJpegCodec::Decode(jpeg, denom);
        // Without its end marker the picture is all there.
        QImage noEnd;
        ASSERT_NO_THROW(noEnd = TJpegCodec::Decode(Bytes(jpeg.begin(), jpeg.end() - 2), denom));
        EXPECT_EQ(noEnd, whole);
        // Cut inside the scan: the rows that arrived, mid grey below them.
        QImage cut;
        ASSERT_NO_THROW(cut = TJpegCodec::Decode(Bytes(jpeg.begin(), jpeg.begin() + half), denom));
        ASSERT_EQ(cut.size(), whole.size());
        for (int x = 0; x < cut.width(); ++x) {
            EXPECT_EQ(cut.pixel(x, 0), whole.pixel(x, 0)) << x;
            EXPECT_EQ(cut.pixel(x, cut.height() - 1), qRgb(128, 128, 128)) << x;
        }
    }
}

TEST(JpegCodec, DamagedOrOversizedDataIsAnException)
{
    const Bytes jpeg = TJpegCodec::Encode(Gradient(64, 64));
    // Cut before the frame header: there is no picture to show.
    EXPECT_THROW(TJpegCodec::Decode(Bytes(jpeg.begin(), jpeg.begin() + long(FindMarker(jpeg, 0xC0)))), Exception);
    Bytes noFrame = jpeg;
    noFrame[FindMarker(noFrame, 0xC0) + 1] = 0xCF;  // an unknown frame type
    EXPECT_THROW(TJpegCodec::Decode(noFrame), Exception);
    EXPECT_THROW(TJpegCodec::Decode(Bytes(jpeg.begin(), jpeg.begin() + 20)), Exception);
    EXPECT_THROW(TJpegCodec::Decode(Bytes{1, 2, 3, 4}), Exception);
    EXPECT_THROW(TJpegCodec::Decode(Bytes{}), Exception);
    EXPECT_THROW(TJpegCodec::Decode(jpeg, 3), Exception);

    Bytes huge = jpeg;
    const size_t sof = FindMarker(huge, 0xC0);
    ASSERT_NE(sof, 0u);
    huge[sof + 5] = 0x9C;  // height 40000, beyond the bound
    huge[sof + 6] = 0x40;
    EXPECT_THROW(TJpegCodec::Decode(huge), Exception);
}

// The colours at the centres of a picture's four quadrants, top left,
// top right, bottom left, bottom right.
std::vector<QRgb> QuadrantCentres(const QImage& image)
{
    const int w = image.width(), h = image.height();
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
            image.pixel(3 * w / 4, 3 * h / 4)};
}

bool ColoursNear(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// A camera's picture stored turned or mirrored, with its Exif orientation,
// stands as Qt's own reader (turning by the same tag) shows it, in every
// orientation and either byte order, at full size and scaled down.
TEST(JpegCodec, ExifOrientationStandsThePictureAsViewersShowIt)
{
    // Quadrants of whole colour blocks, so that each centre keeps its
    // colour at every scale; tall enough to be decoded in more than one
    // strip of rows.
    QImage stored(160, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 160; ++x)
            stored.setPixel(x, y, QuadrantColour(x, y, 160, 96));
    const Bytes plain = TJpegCodec::Encode(stored, 95);
    const QByteArray plainBytes(reinterpret_cast<const char*>(plain.data()), qsizetype(plain.size()));
    for (bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << (bigEndian ? " MM" : " II"));
            const QByteArray jpeg = WithExifOrientation(plainBytes, orientation, bigEndian);
            const auto* data = reinterpret_cast<const uint8_t*>(jpeg.constData());
            EXPECT_EQ(TJpegCodec::Orientation(data, size_t(jpeg.size())), orientation);
            QBuffer buffer;
            buffer.setData(jpeg);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            reader.setAutoTransform(true);
            const QImage viewed = reader.read();
            ASSERT_FALSE(viewed.isNull()) << reader.errorString().toStdString();
            const std::vector<QRgb> expected = QuadrantCentres(viewed);
            for (int scale : {1, 2, 4}) {
                const QImage ours = TJpegCodec::Decode(data, size_t(jpeg.size()), scale);
                ASSERT_EQ(ours.size(), viewed.size() / scale) << "at 1/" << scale;
                const std::vector<QRgb> got = QuadrantCentres(ours);
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_TRUE(ColoursNear(got[i], expected[i])) << "quadrant " << i << " at 1/" << scale;
            }
        }
    // A phone held upright stores its picture on its side (6): what was
    // stored top left stands at the top right.
    const QByteArray phone = WithExifOrientation(plainBytes, 6);
    const QImage upright =
        TJpegCodec::Decode(reinterpret_cast<const uint8_t*>(phone.constData()), size_t(phone.size()));
    ASSERT_EQ(upright.size(), QSize(96, 160));
    EXPECT_TRUE(ColoursNear(QuadrantCentres(upright)[1], QuadrantColour(0, 0, 160, 96)));
    EXPECT_TRUE(ColoursNear(QuadrantCentres(upright)[2], QuadrantColour(159, 95, 160, 96)));

    // No Exif block, an orientation out of range, or a block cut short:
    // the picture stands as stored.
    QByteArray cut = WithExifOrientation(plainBytes, 6);
    cut[5] = char(10);  // the segment ends inside the directory
    for (const QByteArray& jpeg : {plainBytes, WithExifOrientation(plainBytes, 9), cut}) {
        const auto* data = reinterpret_cast<const uint8_t*>(jpeg.constData());
        EXPECT_EQ(TJpegCodec::Orientation(data, size_t(jpeg.size())), 1);
    }
}

TEST(PngCodec, RoundTripsPixelsExactlyAndDropsAlpha)
{
    const QImage src = Gradient(37, 21);
    const Bytes png = TPngCodec::Encode(src);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const QImage back = TPngCodec::Decode(png);
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    EXPECT_EQ(back, src);
    EXPECT_TRUE(TPngCodec::Encode(QImage()).empty());

    // Alpha, palette, grey and 16-bit pictures all come back as opaque RGB32.
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(qRgba(255, 0, 0, 128));
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
    indexed.fill(1);
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(qRgb(77, 77, 77));
    QImage deep(4, 4, QImage::Format_RGBX64);
    deep.fill(qRgb(10, 20, 30));
    struct Case {
        QImage image;
        QRgb expected;
    };
    for (const Case& c : {Case{alpha, qRgb(255, 0, 0)}, Case{indexed, qRgb(200, 100, 50)}, Case{grey, qRgb(77, 77, 77)},
                          Case{deep, qRgb(10, 20, 30)}}) {
        const QImage img = TPngCodec::Decode(QtPng(c.image));
        ASSERT_EQ(img.size(), QSize(4, 4));
        EXPECT_EQ(img.pixel(2, 2), c.expected) << c.image.format();
    }
}

TEST(PngCodec, DamagedOrOversizedDataIsAnException)
{
    const Bytes png = TPngCodec::Encode(Gradient(40, 40));
    EXPECT_THROW(TPngCodec::Decode(Bytes(png.begin(), png.begin() + long(png.size() / 2))), Exception);
    EXPECT_THROW(TPngCodec::Decode(Bytes(png.begin(), png.end() - 12)), Exception);  // no IEND
    Bytes crc = png;
    crc[30] ^= 0xFF;  // inside IHDR, so its CRC no longer matches
    EXPECT_THROW(TPngCodec::Decode(crc), Exception);
    EXPECT_THROW(TPngCodec::Decode(Bytes{0x89, 'P', 'N', 'G'}), Exception);

    // A header that declares 20000 x 20000 pixels, with a correct CRC.
    Bytes huge = png;
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x4E;
    huge[19] = 0x20;
    huge[20] = 0;
    huge[21] = 0;
    huge[22] = 0x4E;
    huge[23] = 0x20;
    const uint32_t sum = Crc32(huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + size_t(i)] = uint8_t(sum >> (24 - 8 * i));
    EXPECT_THROW(TPngCodec::Decode(huge), Exception);
}
