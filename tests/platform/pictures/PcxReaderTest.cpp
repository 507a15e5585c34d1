#include "platform/Exception.h"
#include "platform/pictures/PcxReader.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Fixture(const char* name)
{
    QFile f(QString(TAVRUNE_FIXTURES) + "/pictures/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QImage Decode(const QByteArray& bytes)
{
    return TPcxReader::Read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

struct TPixelCase {
    int X, Y;
    QRgb Expected;
};

struct TKindCase {
    const char* File;
    int Width, Height;
    std::vector<TPixelCase> Pixels;
};

// The fixtures were written by a throwaway encoder from these pictures:
// - mono: 10 x 2, row 0 bits 1010110000, row 1 all set (1 is white);
// - planar16 (1 bit, 4 planes) 16 x 1 and packed16 (4 bits) 5 x 2: header
//   palette entry i = (16 i, 255 - 16 i, 8 i); planar pixel x has index x,
//   packed row 0 has 0..4 and row 1 has 15..11;
// - 256: 70 x 2, row 0 all index 200 (a run longer than 63), row 1 index
//   (4x + 190) & 255 (bytes of 0xC0 and more need a run of one); trailing
//   palette entry i = (i, 255 - i, 7i & 255);
// - rgb24: 3 x 2 in three planes, 4 bytes a plane line (one padding byte).
QRgb Pal16(int i)
{
    return qRgb(16 * i, 255 - 16 * i, 8 * i);
}
QRgb Pal256(int i)
{
    return qRgb(i, 255 - i, (7 * i) & 255);
}

TEST(PcxReaderTest, EveryKindDecodesToTheExpectedPixels)
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const std::vector<TKindCase> cases = {
        {"pcx_mono.pcx",
         10,
         2,
         {{0, 0, white},
          {1, 0, black},
          {4, 0, white},
          {5, 0, white},
          {6, 0, black},
          {9, 0, black},
          {0, 1, white},
          {9, 1, white}}},
        {"pcx_planar16.pcx",
         16,
         1,
         {{0, 0, Pal16(0)}, {1, 0, Pal16(1)}, {6, 0, Pal16(6)}, {9, 0, Pal16(9)}, {15, 0, Pal16(15)}}},
        {"pcx_packed16.pcx",
         5,
         2,
         {{0, 0, Pal16(0)},
          {1, 0, Pal16(1)},
          {4, 0, Pal16(4)},
          {0, 1, Pal16(15)},
          {3, 1, Pal16(12)},
          {4, 1, Pal16(11)}}},
        {"pcx_256.pcx",
         70,
         2,
         {{0, 0, Pal256(200)},
          {62, 0, Pal256(200)},
          {63, 0, Pal256(200)},
          {69, 0, Pal256(200)},
          {0, 1, Pal256(190)},
          {1, 1, Pal256(194)},
          {2, 1, Pal256(198)},
          {20, 1, Pal256((80 + 190) & 255)},
          {69, 1, Pal256((276 + 190) & 255)}}},
        {"pcx_rgb24.pcx",
         3,
         2,
         {{0, 0, qRgb(255, 0, 0)},
          {1, 0, qRgb(0, 255, 0)},
          {2, 0, qRgb(0, 0, 255)},
          {0, 1, qRgb(200, 201, 202)},
          {1, 1, qRgb(10, 20, 30)},
          {2, 1, qRgb(255, 255, 255)}}},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = Fixture(c.File);
        EXPECT_TRUE(TPcxReader::CanRead(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
        const QImage image = Decode(bytes);
        ASSERT_EQ(image.width(), c.Width);
        ASSERT_EQ(image.height(), c.Height);
        for (const TPixelCase& p : c.Pixels)
            EXPECT_EQ(image.pixel(p.X, p.Y), p.Expected) << "at " << p.X << "," << p.Y;
    }
}

// Sets a little-endian word of the header.
void SetWord(QByteArray& b, int offset, int value)
{
    b[offset] = char(value & 0xFF);
    b[offset + 1] = char((value >> 8) & 0xFF);
}

TEST(PcxReaderTest, MalformedFilesAreRefused)
{
    const QByteArray rgb = Fixture("pcx_rgb24.pcx");
    const QByteArray pal = Fixture("pcx_256.pcx");
    struct TCase {
        const char* What;
        QByteArray Bytes;
    };
    std::vector<TCase> cases;
    cases.push_back({"truncated picture data", rgb.left(rgb.size() - 5)});
    cases.push_back({"header only", rgb.left(128)});
    cases.push_back({"shorter than a header", rgb.left(100)});
    cases.push_back({"missing trailing palette", pal.left(pal.size() - 769)});
    {
        QByteArray b = pal;
        b[b.size() - 769] = 0x0B;
        cases.push_back({"wrong palette marker", b});
    }
    {
        QByteArray b = rgb;
        SetWord(b, 8, 0);  // xMax below xMin
        SetWord(b, 4, 5);
        cases.push_back({"negative width", b});
    }
    {
        QByteArray b = rgb;
        SetWord(b, 66, 2);  // scan line of 2 bytes for 3 pixels
        cases.push_back({"scan line too short", b});
    }
    {
        QByteArray b = rgb;
        SetWord(b, 8, 65535);
        SetWord(b, 10, 65535);
        SetWord(b, 66, 65535);
        cases.push_back({"huge dimensions", b});
    }
    {
        QByteArray b = rgb;
        SetWord(b, 8, 9999);  // 10000 x 2 claimed from a few bytes of data
        SetWord(b, 66, 10000);
        cases.push_back({"more pixels than the data can hold", b});
    }
    {
        QByteArray b = rgb;
        b[3] = 2;  // 2 bits in three planes: not a kind we read
        cases.push_back({"unknown kind", b});
    }
    {
        QByteArray b = rgb;
        b[2] = 0;  // not run-length coded
        cases.push_back({"unknown encoding", b});
    }
    {
        QByteArray b = rgb;
        b[0] = 0x0B;
        cases.push_back({"wrong signature", b});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_THROW(Decode(c.Bytes), Exception);
    }
}

TEST(PcxReaderTest, RunPastTheLastLineIsCutAtThePictureEnd)
{
    // One run of 63 bytes of 0x40 for a 3 x 2 picture of 4-byte plane lines
    // (24 bytes): the rest of the run is ignored.
    QByteArray b = Fixture("pcx_rgb24.pcx").left(128);
    b.append(char(0xFF));
    b.append(char(0x40));
    const QImage image = Decode(b);
    EXPECT_EQ(image.pixel(2, 1), qRgb(0x40, 0x40, 0x40));
}

}  // namespace
