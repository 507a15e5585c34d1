// TIFF pictures of the kinds programs write, read in 32-bit pixels: each
// must show what libtiff's own RGBA reading shows of it (floating-point
// samples, which that reading refuses, the values they hold).
#include "platform/Exception.h"
#include "platform/pictures/TiffReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct TKind {
    const char* What;
    int Width = 21;
    int Height = 13;
    int Samples = 3;
    int Bits = 8;
    int Format = SAMPLEFORMAT_UINT;
    int Photometric = PHOTOMETRIC_RGB;
    int Compression = COMPRESSION_LZW;
    int Alpha = -1;  // the extra sample's meaning, or -1 for none
    bool Tiled = false;
    bool Planes = false;  // planes stored apart
};

// The value of sample s of pixel (x, y): noise over the sample's range.
uint32_t Sample(int x, int y, int s, int bits)
{
    uint32_t v = uint32_t(x * 7919 + y * 104729 + s * 1299709) * 2654435761u;
    v ^= v >> 13;
    return bits >= 32 ? v : v & ((1u << bits) - 1);
}

float FloatSample(int x, int y, int s)
{
    // Values from below 0 to above 1: the ends are clamped.
    return float(int(Sample(x, y, s, 16) % 1200) - 100) / 1000.0f;
}

QByteArray Write(const TKind& k)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("kind.tif"));
    TIFF* tif = TIFFOpen(path.constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(k.Width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(k.Height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(k.Samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(k.Bits));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(k.Format));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(k.Photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, k.Planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(k.Compression));
    if (k.Photometric == PHOTOMETRIC_YCBCR && k.Compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (k.Photometric == PHOTOMETRIC_YCBCR && k.Compression != COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    if (k.Alpha >= 0) {
        const uint16_t extra = uint16_t(k.Alpha);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (k.Photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << k.Bits;
        std::vector<uint16_t> r(n), g(n), b(n);
        for (size_t i = 0; i < n; ++i) {
            r[i] = uint16_t(Sample(int(i), 0, 0, 16));
            g[i] = uint16_t(Sample(int(i), 0, 1, 16));
            b[i] = uint16_t(Sample(int(i), 0, 2, 16));
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    const int sampleBytes = k.Bits <= 8 ? 1 : k.Bits / 8;
    const int perPixel = k.Planes ? 1 : k.Samples;
    // A run of count pixels from (x0, y) of plane s (all samples when they
    // are stored together), packed as the file keeps them.
    const auto pack = [&](int x0, int y, int count, int plane, uint8_t* out) {
        std::memset(out, 0, size_t((count * perPixel * k.Bits + 7) / 8));
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < perPixel; ++c) {
                const int s = k.Planes ? plane : c;
                const int64_t index = int64_t(i) * perPixel + c;
                const int x = x0 + i;
                if (k.Format == SAMPLEFORMAT_IEEEFP) {
                    const float v = FloatSample(x, y, s);
                    std::memcpy(out + index * 4, &v, 4);
                } else if (k.Bits < 8) {
                    const uint32_t v = Sample(x, y, s, k.Bits);
                    out[(index * k.Bits) >> 3] |= uint8_t(v << (8 - k.Bits - ((index * k.Bits) & 7)));
                } else if (k.Bits == 8) {
                    out[index] = uint8_t(Sample(x, y, s, 8));
                } else {
                    const uint16_t v = uint16_t(Sample(x, y, s, 16));
                    std::memcpy(out + index * 2, &v, 2);
                }
            }
    };
    const int planes = k.Planes ? k.Samples : 1;
    if (k.Tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        const int64_t tileRow = TIFFTileRowSize(tif);
        for (int p = 0; p < planes; ++p)
            for (int top = 0; top < k.Height; top += 16)
                for (int left = 0; left < k.Width; left += 16) {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (int y = top; y < std::min(top + 16, k.Height); ++y)
                        pack(left, y, std::min(16, k.Width - left), p, tile.data() + (y - top) * tileRow);
                    TIFFWriteTile(tif, tile.data(), uint32_t(left), uint32_t(top), 0, uint16_t(p));
                }
    } else {
        // JPEG strips are whole blocks of 16 rows; the others cut rows 5 by 5.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, k.Compression == COMPRESSION_JPEG ? 16 : 5);
        std::vector<uint8_t> row(size_t(k.Width) * size_t(perPixel) * size_t(sampleBytes) + 8);
        for (int p = 0; p < planes; ++p)
            for (int y = 0; y < k.Height; ++y) {
                pack(0, y, k.Width, p, row.data());
                EXPECT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(p)), 0) << k.What;
            }
    }
    TIFFClose(tif);
    QFile f(dir.filePath("kind.tif"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// What libtiff's RGBA reading shows of the file, as premultiplied pixels.
std::vector<QRgb> Reference(const QByteArray& bytes, int width, int height)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reference.tif");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    std::vector<uint32_t> raster(size_t(width) * size_t(height));
    const bool read =
        tif && TIFFReadRGBAImageOriented(tif, uint32_t(width), uint32_t(height), raster.data(), ORIENTATION_TOPLEFT, 0);
    if (tif)
        TIFFClose(tif);
    EXPECT_TRUE(read);
    std::vector<QRgb> pixels;
    for (uint32_t p : raster)
        pixels.push_back(qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
    return pixels;
}

int Level(float v)
{
    return v <= 0 ? 0 : v >= 1 ? 255 : int(v * 255 + 0.5f);
}

TEST(TiffReader, EveryKindShowsWhatLibtiffShows)
{
    std::vector<TKind> kinds;
    const auto add = [&](TKind k) { kinds.push_back(k); };
    add({"RGB, 8 bits"});
    add({.What = "RGB, 16 bits, deflate", .Bits = 16, .Compression = COMPRESSION_ADOBE_DEFLATE});
    add({.What = "RGBA, unassociated", .Samples = 4, .Alpha = EXTRASAMPLE_UNASSALPHA});
    add({.What = "RGBA, associated, 16 bits", .Samples = 4, .Bits = 16, .Alpha = EXTRASAMPLE_ASSOCALPHA});
    add({.What = "grey, 8 bits", .Samples = 1, .Photometric = PHOTOMETRIC_MINISBLACK});
    add({.What = "grey from white, 16 bits", .Samples = 1, .Bits = 16, .Photometric = PHOTOMETRIC_MINISWHITE});
    add({.What = "grey, 4 bits", .Samples = 1, .Bits = 4, .Photometric = PHOTOMETRIC_MINISBLACK});
    add({.What = "bilevel, fax coded",
         .Samples = 1,
         .Bits = 1,
         .Photometric = PHOTOMETRIC_MINISWHITE,
         .Compression = COMPRESSION_CCITTFAX4});
    add({.What = "palette, 8 bits", .Samples = 1, .Photometric = PHOTOMETRIC_PALETTE});
    add({.What = "palette, 4 bits, tiled",
         .Width = 37,
         .Height = 20,
         .Samples = 1,
         .Bits = 4,
         .Photometric = PHOTOMETRIC_PALETTE,
         .Tiled = true});
    add({.What = "CMYK", .Samples = 4, .Photometric = PHOTOMETRIC_SEPARATED});
    add({.What = "RGB, tiled", .Width = 37, .Height = 20, .Tiled = true});
    add({.What = "RGB, planes apart", .Planes = true});
    add({.What = "YCbCr, JPEG",
         .Width = 32,
         .Height = 16,
         .Photometric = PHOTOMETRIC_YCBCR,
         .Compression = COMPRESSION_JPEG});
    add({.What = "YCbCr, uncompressed",
         .Width = 32,
         .Height = 16,
         .Photometric = PHOTOMETRIC_YCBCR,
         .Compression = COMPRESSION_NONE});
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.What);
        const QByteArray bytes = Write(k);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        ASSERT_TRUE(TTiffReader::CanRead(data, size_t(bytes.size())));
        QImage image;
        ASSERT_NO_THROW(image = TTiffReader::Read(data, size_t(bytes.size())));
        ASSERT_EQ(image.size(), QSize(k.Width, k.Height));
        EXPECT_EQ(image.format() == QImage::Format_RGB32, k.Alpha < 0);
        const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const std::vector<QRgb> reference = Reference(bytes, k.Width, k.Height);
        int worst = 0;
        for (int y = 0; y < k.Height; ++y)
            for (int x = 0; x < k.Width; ++x) {
                const QRgb got = premultiplied.pixel(x, y);
                QRgb want = reference[size_t(y * k.Width + x)];
                // A premultiplied colour beyond its alpha is cut to it.
                if (k.Alpha == EXTRASAMPLE_ASSOCALPHA) {
                    const int a = qAlpha(want);
                    want = qRgba(std::min(qRed(want), a), std::min(qGreen(want), a), std::min(qBlue(want), a), a);
                }
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
            }
        // 16-bit samples and alpha are rounded to 8 bits each their own way.
        EXPECT_LE(worst, k.Bits == 16 || k.Alpha >= 0 ? 1 : 0);
    }
}

TEST(TiffReader, FloatingPointSamplesAreTakenFromZeroToOne)
{
    const TKind rgb{.What = "floating-point RGB",
                    .Bits = 32,
                    .Format = SAMPLEFORMAT_IEEEFP,
                    .Compression = COMPRESSION_ADOBE_DEFLATE};
    TKind tiled = rgb;
    tiled.What = "floating-point RGB, tiled";
    tiled.Tiled = true;
    for (const TKind& k : {rgb, tiled}) {
        SCOPED_TRACE(k.What);
        const QByteArray bytes = Write(k);
        const QImage image =
            TTiffReader::Read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        ASSERT_EQ(image.size(), QSize(k.Width, k.Height));
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        for (int y = 0; y < k.Height; ++y)
            for (int x = 0; x < k.Width; ++x) {
                const QRgb p = image.pixel(x, y);
                ASSERT_NEAR(qRed(p), Level(FloatSample(x, y, 0)), 1) << x << "," << y;
                ASSERT_NEAR(qGreen(p), Level(FloatSample(x, y, 1)), 1) << x << "," << y;
                ASSERT_NEAR(qBlue(p), Level(FloatSample(x, y, 2)), 1) << x << "," << y;
            }
    }
}

TEST(TiffReader, DamagedFilesAreRefused)
{
    const QByteArray good = Write(TKind{"RGB"});
    QByteArray noStrips = good;
    noStrips.truncate(good.size() / 3);
    QByteArray wrongOrder = good;
    wrongOrder[0] = 'X';
    for (const QByteArray& bytes : {noStrips, wrongOrder, good.left(8), QByteArray("II*\0", 4)}) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        EXPECT_THROW(TTiffReader::Read(data, size_t(bytes.size())), Exception);
    }
}

}  // namespace
