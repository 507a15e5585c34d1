/*
 * Tests TBitmap's resizing, copying and BMP reading and writing by comparing raw bytes built by
 * hand. Put32, Header and AlphaBmp assemble little-endian BMP headers field by field; Save and
 * Load route each bitmap through a TMemoryStream. Most tests compare whole byte vectors or single
 * pixels against values worked out from those layouts. The refusal test also checks that a failed
 * load leaves the bitmap's former picture, and that every refusal together stays under a second.
 */
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/Exception.h"
#include "platform/streams/Stream.h"
#include <QElapsedTimer>
#include <array>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v little-endian, lowest byte first: 0x12345678 gives 78 56 34 12.
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// File header and 40-byte info header as written for an uncompressed BMP.
Bytes Header(int32_t w, int32_t h, uint16_t bpp, uint32_t imageSize, uint32_t offBits = 54, uint32_t colors = 0)
{
    // Offsets used by the tests below: signature 0, file size 2, pixel offset 10, header size 14,
    // width 18, height 22, planes 26, bit count 28, compression 30, image size 34, palette count
    // 46; 54 bytes in all. The file size is offBits + imageSize, so 78 for the 3 x 2 sample at 24
    // bits.
    Bytes b = {'B', 'M'};
    Put32(b, offBits + imageSize);
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    b.push_back(1);
    b.push_back(0);
    b.push_back(uint8_t(bpp));
    b.push_back(uint8_t(bpp >> 8));
    // Compression 0 is uncompressed; tests that want bit fields overwrite byte 30 with 3
    // afterwards.
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 0);
    Put32(b, 0);
    // The palette count the reader is told; offBits must leave room for four bytes per entry.
    Put32(b, colors);
    Put32(b, 0);
    return b;
}

Bytes Save(const TBitmap& bmp)
{
    TMemoryStream s;
    bmp.SaveToStream(s);
    return s.Bytes();
}

void Load(TBitmap& bmp, const Bytes& bytes)
{
    TMemoryStream s(bytes);
    bmp.LoadFromStream(s);
}

// 3 x 2 pixels: top row (1,2,3) (4,5,6) (7,8,9), bottom row (10,11,12)
// (13,14,15) (16,17,18) as (R,G,B).
void FillSample(TBitmap& bmp)
{
    // Each channel value is v = 1 + 9y + 3x, plus 0, 1 or 2: pixel (2,1) gets v = 16, so
    // (16,17,18), which the round-trip test reads back.
    bmp.SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            int v = 1 + 9 * y + 3 * x;
            bmp.Canvas()->SetPixel(x, y, RGB(v, v + 1, v + 2));
        }
}

}  // namespace

TEST(Bitmap, SizeChangesKeepPixelsAndAddWhite)
{
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    bmp.SetWidth(4);
    EXPECT_EQ(bmp.Width(), 4);
    // A width alone leaves the bitmap empty while its height is still 0.
    EXPECT_TRUE(bmp.Empty());
    bmp.SetHeight(3);
    EXPECT_FALSE(bmp.Empty());
    bmp.Canvas()->SetPixel(1, 1, clRed);
    bmp.SetSize(6, 5);
    EXPECT_EQ(bmp.Image().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bmp.Image().pixel(5, 4), qRgb(255, 255, 255));
    EXPECT_EQ(bmp.Canvas()->GetPixel(1, 1), clRed) << "the canvas follows the resize";
    bmp.SetSize(1, 1);
    // Shrinking to 1 x 1 dropped the red pixel at (1,1), so growing again fills it with white.
    bmp.SetSize(3, 3);
    EXPECT_EQ(bmp.Image().pixel(1, 1), qRgb(255, 255, 255));
    // A negative width is held as 0, and the height is left as it was.
    bmp.SetWidth(-5);
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Height(), 3);
    EXPECT_THROW(bmp.SetSize(1 << 20, 1 << 20), Exception);

    TBitmap copy;
    FillSample(bmp);
    bmp.SetTransparent(true);
    bmp.SetPixelFormat(pf24bit);
    copy.Assign(bmp);
    bmp.Canvas()->SetPixel(0, 0, clBlack);
    EXPECT_EQ(copy.Image().pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.PixelFormat(), pf24bit);
    // The copy reports the sample's bottom-left colour, (10,11,12), as its transparent colour.
    EXPECT_EQ(copy.TransparentColor(), RGB(10, 11, 12));
}

TEST(Bitmap, WritesAndReadsBmpByteForByteAt24And32Bits)
{
    // Rows are stored bottom-up as B,G,R, so (10,11,12) comes first as 12,11,10. Three pixels take
    // 9 bytes, padded with zeros to 12; two rows give the image size of 24.
    Bytes expected24 = Header(3, 2, 24, 24);
    for (uint8_t v : {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0})
        expected24.push_back(v);
    // At 32 bits a row is 12 bytes with no padding, and each fourth byte is written as 0.
    Bytes expected32 = Header(3, 2, 32, 24);
    for (uint8_t v : {12, 11, 10, 0, 15, 14, 13, 0, 18, 17, 16, 0, 3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0})
        expected32.push_back(v);

    struct Case {
        TPixelFormat format;
        const Bytes& bytes;
    };
    // pfDevice must save exactly the bytes of pf32bit.
    for (const Case& c : {Case{pf24bit, expected24}, Case{pf32bit, expected32}, Case{pfDevice, expected32}}) {
        SCOPED_TRACE(int(c.format));
        TBitmap bmp;
        FillSample(bmp);
        bmp.SetPixelFormat(c.format);
        // ASSERT, because the load below reads these same bytes and would say nothing useful if
        // they differed.
        ASSERT_EQ(Save(bmp), c.bytes);

        TBitmap back;
        Load(back, c.bytes);
        EXPECT_EQ(back.Width(), 3);
        EXPECT_EQ(back.Height(), 2);
        EXPECT_EQ(back.Image().pixel(2, 1), qRgb(16, 17, 18));
        // Saving the loaded picture again must reproduce the file unchanged.
        EXPECT_EQ(Save(back), c.bytes);
    }
}

TEST(Bitmap, DataFormOfAThumbnailHasSizeAndFile)
{
    TBitmap thumb;
    thumb.SetSize(84, 84);
    thumb.SetPixelFormat(pf32bit);
    TMemoryStream s;
    thumb.WriteData(s);
    // The data form is a 4-byte length, then the BMP: 84 * 84 * 4 pixel bytes plus the 54-byte
    // header makes 28278, which the next line checks as the little-endian prefix 76 6E 00 00.
    ASSERT_EQ(s.Size(), 4 + 28278);
    EXPECT_EQ(Bytes(s.Bytes().begin(), s.Bytes().begin() + 4), (Bytes{0x76, 0x6E, 0, 0}));
    s.SetPosition(0);
    TBitmap back;
    back.ReadData(s);
    EXPECT_EQ(back.Width(), 84);
    // ReadData consumes the prefix and exactly the length it names, nothing beyond.
    EXPECT_EQ(s.Remaining(), 0);

    // The prefix claims 65535 bytes while only two follow; the read throws and the bitmap keeps
    // its 84-pixel width.
    TMemoryStream lying(Bytes{0xFF, 0xFF, 0, 0, 'B', 'M'});
    EXPECT_THROW(back.ReadData(lying), Exception);
    EXPECT_EQ(back.Width(), 84);
}

TEST(Bitmap, ReadsPaletteBitFieldsAndTopDownFiles)
{
    // 8 bits with a two-colour palette, 2 x 1.
    Bytes pal = Header(2, 1, 8, 4, 54 + 8, 2);
    // Entries are B,G,R,0: entry 0 is red, entry 1 is green. The single row holds indices 1 and 0,
    // padded to 4 bytes, so x = 0 is green and x = 1 is red.
    for (uint8_t v : {0, 0, 255, 0, 0, 255, 0, 0})  // red, green (B,G,R,0)
        pal.push_back(v);
    for (uint8_t v : {1, 0, 0, 0})
        pal.push_back(v);
    // 24 bits top-down, 1 x 2.
    Bytes top = Header(1, -2, 24, 8);
    // A negative height marks a top-down file: the first stored row, blue, is row 0 and the
    // second, red, is row 1. Each row is 3 bytes plus one pad.
    for (uint8_t v : {255, 0, 0, 0, 0, 0, 255, 0})
        top.push_back(v);
    // 16 bits 5-6-5 bit fields after a 40-byte header, 1 x 1.
    Bytes bf = Header(1, 1, 16, 4, 54 + 12);
    // Byte 30 set to 3 selects bit fields; the three masks then take the 12 bytes before the pixel
    // offset of 66.
    bf[30] = 3;
    for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
        Put32(bf, m);
    // Under mask F800 red reads 31 of 31, so 255; green is 0; blue reads 31 of 31, so 255.
    for (uint8_t v : {0x1F, 0xF8, 0, 0})  // 0xF81F: red and blue full, no green
        bf.push_back(v);
    // 1 bit, 9 x 1: padding within the byte.
    Bytes mono = Header(9, 1, 1, 4, 54 + 8, 0);
    for (uint8_t v : {0, 0, 0, 0, 255, 255, 255, 0})
        mono.push_back(v);
    // Nine 1-bit pixels take 2 bytes, padded to 4. Only the top bit of each byte is set, so x = 0
    // and x = 8 take entry 1 (white) and x = 1 to 7 take entry 0 (black).
    for (uint8_t v : {0x80, 0x80, 0, 0})
        mono.push_back(v);

    struct Case {
        const char* name;
        const Bytes& bytes;
        int x, y;
        QRgb pixel;
        TPixelFormat format;
    };
    const Case cases[] = {
        {"palette", pal, 0, 0, qRgb(0, 255, 0), pf24bit},
        {"palette 2", pal, 1, 0, qRgb(255, 0, 0), pf24bit},
        {"top-down first row", top, 0, 0, qRgb(0, 0, 255), pf24bit},
        {"top-down second row", top, 0, 1, qRgb(255, 0, 0), pf24bit},
        {"bit fields", bf, 0, 0, qRgb(255, 0, 255), pf24bit},
        {"one bit", mono, 0, 0, qRgb(255, 255, 255), pf24bit},
        {"one bit 9th", mono, 8, 0, qRgb(255, 255, 255), pf24bit},
        {"one bit 2nd", mono, 1, 0, qRgb(0, 0, 0), pf24bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        Load(bmp, c.bytes);
        EXPECT_EQ(bmp.Image().pixel(c.x, c.y), c.pixel);
        EXPECT_EQ(bmp.PixelFormat(), c.format);
    }
}

// 24- and 32-bit rows, whatever the header says about their channels, give
// opaque pixels of exactly the file's channel bytes: the padding and the
// fourth byte of a 32-bit pixel are ignored.
TEST(Bitmap, ReadsTrueColourRowsExactly)
{
    constexpr int W = 5, H = 3;
    uint8_t rgb[H][W][3];
    uint32_t seed = 7;
    for (auto& row : rgb)
        for (auto& px : row)
            for (uint8_t& c : px) {
                // A fixed linear congruential sequence gives repeatable channel bytes, taken from
                // bits 16 to 23 of each seed.
                seed = seed * 1103515245u + 12345u;
                c = uint8_t(seed >> 16);
            }
    // order gives the byte positions of red, green and blue in a pixel.
    auto file = [&](int bpp, bool topDown, uint32_t compression, std::array<uint32_t, 3> masks,
                    std::array<int, 3> order) {
        // Rows round up to 4 bytes: width 5 gives 15 bytes, padded to 16, at 24 bits, and 20 at 32
        // bits.
        const int bytesPerPixel = bpp / 8, stride = (W * bytesPerPixel + 3) / 4 * 4;
        const uint32_t extra = compression == 3 ? 12 : 0;
        Bytes b = Header(W, topDown ? -H : H, uint16_t(bpp), uint32_t(stride * H), 54 + extra);
        b[30] = uint8_t(compression);
        if (compression == 3)
            for (uint32_t m : masks)
                Put32(b, m);
        for (int r = 0; r < H; ++r) {
            // 0xA5 in the padding and the fourth byte, so a reader that used them would produce
            // wrong pixels.
            Bytes row(size_t(stride), 0xA5);  // the unused bytes are not zero
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x * bytesPerPixel + order[size_t(c)])] = rgb[topDown ? r : H - 1 - r][x][c];
            b.insert(b.end(), row.begin(), row.end());
        }
        return b;
    };
    const std::array<uint32_t, 3> standard{0xFF0000, 0xFF00, 0xFF};
    struct Case {
        const char* name;
        Bytes bytes;
        TPixelFormat format;
    };
    // With masks FF000000, FF0000 and FF00, red sits in byte 3 and the unused byte 0 keeps its
    // 0xA5.
    const Case cases[] = {
        {"24 bits", file(24, false, 0, {}, {2, 1, 0}), pf24bit},
        {"24 bits top-down", file(24, true, 0, {}, {2, 1, 0}), pf24bit},
        {"32 bits", file(32, false, 0, {}, {2, 1, 0}), pf32bit},
        {"32 bits top-down", file(32, true, 0, {}, {2, 1, 0}), pf32bit},
        {"32-bit fields, usual masks", file(32, false, 3, standard, {2, 1, 0}), pf32bit},
        {"32-bit fields, red first", file(32, false, 3, {0xFF, 0xFF00, 0xFF0000}, {0, 1, 2}), pf32bit},
        {"32-bit fields, high bytes", file(32, true, 3, {0xFF000000, 0xFF0000, 0xFF00}, {3, 2, 1}), pf32bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        Load(bmp, c.bytes);
        ASSERT_EQ(bmp.Width(), W);
        ASSERT_EQ(bmp.Height(), H);
        EXPECT_EQ(bmp.PixelFormat(), c.format);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(reinterpret_cast<const QRgb*>(bmp.Image().constScanLine(y))[x],
                          0xFF000000u | uint32_t(rgb[y][x][0]) << 16 | uint32_t(rgb[y][x][1]) << 8 | rgb[y][x][2])
                    << x << "," << y;
    }
}

// A 32-bit BMP with a version 5 header (124 bytes) and alpha where its
// mask says, as programs write a transparent picture: 3 x 1 pixels given as
// (R, G, B, A) from the left.
Bytes AlphaBmp(uint32_t compression, const std::array<std::array<uint8_t, 4>, 3>& pixels)
{
    Bytes b = {'B', 'M'};
    // A 14-byte file header, a 124-byte header and 3 pixels of 4 bytes with no row padding.
    Put32(b, 14 + 124 + 12);
    Put32(b, 0);
    Put32(b, 14 + 124);
    Put32(b, 124);
    Put32(b, 3);
    Put32(b, 1);
    b.push_back(1);
    b.push_back(0);
    b.push_back(32);
    b.push_back(0);
    Put32(b, compression);
    // An image size of 12; the four zero words after it are the resolutions and the palette
    // counts.
    Put32(b, 12);
    for (int i = 0; i < 4; ++i)
        Put32(b, 0);
    // Red, green, blue and alpha masks follow the 40-byte fields; the resize zero-fills the rest
    // of the 124-byte header.
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Put32(b, mask);
    b.resize(14 + 124, 0);
    for (const auto& p : pixels)
        b.insert(b.end(), {p[2], p[1], p[0], p[3]});
    return b;
}

// Transparent parts are laid on white, on every road that reads the file;
// a file whose alpha is 0 everywhere is taken as opaque, as the programs
// that leave the fourth byte 0 mean it.
TEST(Bitmap, AlphaOfALaterHeaderIsLaidOnWhite)
{
    // Alpha 128 over white gives 255 * 127 / 255 = 127 for the absent channels, hence
    // (127,255,127) within the tolerance of 1.
    const std::array<std::array<uint8_t, 4>, 3> transparent = {{{255, 0, 0, 0}, {0, 0, 255, 255}, {0, 255, 0, 128}}};
    const std::array<std::array<uint8_t, 4>, 3> unused = {{{255, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}}};
    struct Case {
        const char* name;
        Bytes bytes;
        std::array<QRgb, 3> shown;
    };
    const Case cases[] = {
        {"bit fields", AlphaBmp(3, transparent), {qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(127, 255, 127)}},
        {"uncompressed", AlphaBmp(0, transparent), {qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(127, 255, 127)}},
        {"alpha 0 everywhere", AlphaBmp(3, unused), {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        Load(bmp, c.bytes);
        TMemoryStream stream(c.bytes);
        const QImage read = TBitmap::ReadPicture(stream, TPictureRequest());
        // Both Load and ReadPicture must give the same visible pixels.
        for (const QImage& image : {bmp.Image(), read}) {
            ASSERT_EQ(image.size(), QSize(3, 1));
            for (int x = 0; x < 3; ++x) {
                const QRgb p = image.pixel(x, 0);
                EXPECT_NEAR(qRed(p), qRed(c.shown[size_t(x)]), 1) << x;
                EXPECT_NEAR(qGreen(p), qGreen(c.shown[size_t(x)]), 1) << x;
                EXPECT_NEAR(qBlue(p), qBlue(c.shown[size_t(x)]), 1) << x;
            }
        }
    }
}

// Damaged files are refused with an exception before anything is
// allocated, and the bitmap keeps its picture.
TEST(Bitmap, RefusesTruncatedAndAbsurdFiles)
{
    TBitmap sample;
    FillSample(sample);
    sample.SetPixelFormat(pf24bit);
    const Bytes good = Save(sample);

    TBitmap bmp;
    bmp.SetSize(5, 5);
    // Every prefix of a valid file, from 0 bytes up to one byte short, must throw.
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + long(n));
        EXPECT_THROW(Load(bmp, cut), Exception) << n << " bytes";
    }
    EXPECT_EQ(bmp.Width(), 5);

    // These headers declare sizes but carry no pixel bytes at all.
    auto withSize = [](int32_t w, int32_t h, uint16_t bpp) { return Header(w, h, bpp, 0); };
    auto patched = [&](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"huge width", withSize(100000, 10, 24)},
        {"huge height", withSize(10, -100000, 24)},
        {"cap with no pixels", withSize(16384, 16384, 32)},
        {"most negative height", withSize(10, INT32_MIN, 24)},
        {"negative width", withSize(-3, 2, 24)},
        {"not BM", patched(0, 'X')},
        {"odd bit count", patched(28, 7)},
        {"run-length compression", patched(30, 1)},
        {"unknown header size", patched(14, 41)},
        {"palette larger than the depth",
         [] {
             // A 1-bit depth allows two palette entries; this header names 3.
             Bytes b = Header(1, 1, 1, 4, 54, 3);
             b.resize(b.size() + 16);
             return b;
         }()},
        {"pixel offset past the end",
         [&] {
             Bytes b = good;
             // A pixel offset of 65535 points past the end of the file.
             b[10] = 0xFF;
             b[11] = 0xFF;
             return b;
         }()},
    };
    QElapsedTimer timer;
    timer.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Load(bmp, c.bytes), Exception);
        EXPECT_EQ(bmp.Width(), 5);
    }
    // All the refusals together must finish within a second, so none may allocate or walk through
    // the declared pixel size.
    EXPECT_LT(timer.elapsed(), 1000);

    // An empty picture is a valid file.
    TBitmap empty;
    TBitmap back;
    // An empty bitmap saves to a file that loads back as empty.
    Load(back, Save(empty));
    EXPECT_TRUE(back.Empty());
}

TEST(Bitmap, SetImageTakesOverAnRgb32PictureWithoutCopyingIt)
{
    // Decoders hand over pictures they no longer need: a load must not pay
    // for a second full-size copy of each.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const uchar* pixels = picture.constBits();
    TBitmap bitmap;
    bitmap.SetImage(std::move(picture));
    // Equal bit pointers show the bitmap kept the moved buffer rather than copying it.
    EXPECT_EQ(bitmap.Image().constBits(), pixels);
    // 3780 dots per metre is about 96 per inch.
    EXPECT_EQ(bitmap.Image().dotsPerMeterX(), 3780);

    // A picture the caller keeps is copied, so drawing on either leaves the
    // other alone.
    QImage kept(10, 10, QImage::Format_RGB32);
    kept.fill(qRgb(9, 9, 9));
    // Passed as an lvalue, the picture is copied, so the fill below must leave kept grey.
    bitmap.SetImage(kept);
    bitmap.Canvas()->Handle()->FillRect(TRect{0, 0, 10, 10}, TLogBrush{BS_SOLID, clWhite});
    EXPECT_EQ(kept.pixel(5, 5), qRgb(9, 9, 9));
    EXPECT_EQ(bitmap.Image().pixel(5, 5), qRgb(255, 255, 255));
}
