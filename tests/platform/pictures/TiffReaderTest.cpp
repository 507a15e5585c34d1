// TIFF pictures of the kinds programs write, read in 32-bit pixels: each
// must show what libtiff's own RGBA reading shows of it (floating-point
// samples, which that reading refuses, the values they hold), upright
// whatever order its rows are stored in, and in the memory of its picture
// and a little whatever its strips and tiles.
#include "platform/Exception.h"
#include "platform/pictures/PixelGraphic.h"
#include "platform/pictures/TiffReader.h"
#include "support/ChildMemory.h"
#include "support/LargePictures.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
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
    int Orientation = ORIENTATION_TOPLEFT;
    int RowsPerStrip = 0;  // 0: 16 rows for JPEG, 5 for the others
    bool BigEndian = false;
    int FillOrder = FILLORDER_MSB2LSB;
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
    TIFF* tif = TIFFOpen(path.constData(), k.BigEndian ? "wb" : "wl");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(k.Width));
    TIFFSetField(tif, TIFFTAG_FILLORDER, uint16_t(k.FillOrder));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(k.Height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(k.Samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(k.Bits));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(k.Format));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(k.Photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, k.Planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(k.Compression));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(k.Orientation));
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
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                     k.RowsPerStrip                      ? k.RowsPerStrip
                     : k.Compression == COMPRESSION_JPEG ? 16
                                                         : 5);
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
    TKind stored = rgb;
    stored.What = "floating-point RGB, uncompressed, big-endian, planes apart";
    stored.Compression = COMPRESSION_NONE;
    stored.BigEndian = stored.Planes = true;
    for (const TKind& k : {rgb, tiled, stored}) {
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
    std::vector<QByteArray> damaged = {noStrips, wrongOrder, good.left(8), QByteArray("II*\0", 4)};
    // Planes apart whose last strip or tile (the last plane's) has a
    // damaged header.
    TKind planes{.What = "planes", .Compression = COMPRESSION_ADOBE_DEFLATE, .Planes = true};
    TKind tiles = planes;
    tiles.Tiled = true;
    for (const TKind& k : {planes, tiles}) {
        QByteArray bytes = Write(k);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("planes.tif"), bytes);
        TIFF* tif = TIFFOpen(QFile::encodeName(dir.filePath("planes.tif")).constData(), "r");
        ASSERT_TRUE(tif);
        const uint32_t chunks = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        const uint64_t last = TIFFGetStrileOffset(tif, chunks - 1);
        TIFFClose(tif);
        ASSERT_GT(last, 8u);
        ASSERT_LT(last, uint64_t(bytes.size()));
        bytes[qsizetype(last)] = char(bytes[qsizetype(last)] ^ 0x5A);
        damaged.push_back(bytes);
    }
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(&bytes - damaged.data());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        EXPECT_THROW(TTiffReader::Read(data, size_t(bytes.size())), Exception);
    }
}

// What a picture viewer shows of the file. libtiff's reading with its
// first row at the top shows orientations 1 to 4 so; the others store the
// picture's columns as rows, which libtiff mirrors as their pairs 1 to 4
// but never turns: the viewer's picture is that reading turned about the
// diagonal (5 and 7) or about the other diagonal (6 and 8).
QImage Upright(const QByteArray& bytes, const TKind& k)
{
    const std::vector<QRgb> read = Reference(bytes, k.Width, k.Height);
    const bool turned = k.Orientation >= ORIENTATION_LEFTTOP;
    QImage upright(turned ? QSize(k.Height, k.Width) : QSize(k.Width, k.Height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < k.Height; ++y)
        for (int x = 0; x < k.Width; ++x) {
            const QRgb p = read[size_t(y * k.Width + x)];
            if (!turned)
                reinterpret_cast<QRgb*>(upright.scanLine(y))[x] = p;
            else if (k.Orientation == ORIENTATION_LEFTTOP || k.Orientation == ORIENTATION_RIGHTBOT)
                upright.setPixel(y, x, p);
            else
                upright.setPixel(k.Height - 1 - y, k.Width - 1 - x, p);
        }
    return upright;
}

// The first pixel where two pictures differ, or "" when they are the same.
std::string FirstDifference(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height()) + ", not " +
               std::to_string(want.width()) + "x" + std::to_string(want.height());
    const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = want.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// A file is read in pieces by the same decoding as bytes in memory: every
// road gives the same pixels from both, and a file that shrinks after it was
// opened gives an error on every road.
TEST(TiffReader, AFileReadInPiecesGivesWhatItsBytesGive)
{
    const std::vector<TKind> kinds = {
        {"RGB, 8 bits"},
        {.What = "RGB, 16 bits, deflate", .Bits = 16, .Compression = COMPRESSION_ADOBE_DEFLATE},
        {.What = "RGB, planes apart", .Planes = true},
        {.What = "RGB, 16 bits, uncompressed, planes apart in one strip each",
         .Bits = 16,
         .Compression = COMPRESSION_NONE,
         .Planes = true,
         .RowsPerStrip = 13},
        {.What = "palette, 4 bits, tiled",
         .Width = 37,
         .Height = 20,
         .Samples = 1,
         .Bits = 4,
         .Photometric = PHOTOMETRIC_PALETTE,
         .Tiled = true},
        {.What = "YCbCr, JPEG",
         .Width = 32,
         .Height = 16,
         .Photometric = PHOTOMETRIC_YCBCR,
         .Compression = COMPRESSION_JPEG},
    };
    QTemporaryDir dir;
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.What);
        const QByteArray bytes = Write(k);
        const QString path = dir.filePath("pieces.tif");
        WriteBytes(path, bytes);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const QImage fromBytes =
            TTiffReader::Read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        QImage fromFile;
        EXPECT_NO_THROW(fromFile = TTiffReader::ReadFile(fd, bytes.size()));
        EXPECT_EQ(FirstDifference(fromFile, fromBytes), "");
        // Cut after the directory was found: its strips or tiles are gone.
        EXPECT_EQ(::ftruncate(fd, bytes.size() / 2), 0);
        EXPECT_THROW(TTiffReader::ReadFile(fd, bytes.size()), Exception);
        ::close(fd);
    }
}

TEST(TiffReader, EveryOrientationStandsUprightOnEveryRoadAndInItsThumbnail)
{
    // Rows in strips of 7 and tiles of 16, neither dividing the picture.
    const TKind chunky{.What = "RGB, strips of 7 rows", .Width = 37, .Height = 20, .RowsPerStrip = 7};
    TKind tiles = chunky, planes = chunky, planeTiles = chunky, ycbcr = chunky, ycbcrTiles = chunky,
          storedPlanes = chunky;
    tiles.What = "RGB, tiles";
    tiles.Tiled = true;
    planes.What = "RGB, planes apart";
    planes.Planes = true;
    storedPlanes.What = "RGB, uncompressed, planes apart";
    storedPlanes.Planes = true;
    storedPlanes.Compression = COMPRESSION_NONE;
    planeTiles.What = "RGB, planes apart, tiles";
    planeTiles.Planes = planeTiles.Tiled = true;
    // libtiff's RGBA road: YCbCr without JPEG.
    ycbcr.What = "YCbCr, uncompressed";
    ycbcr.Photometric = PHOTOMETRIC_YCBCR;
    ycbcr.Compression = COMPRESSION_NONE;
    ycbcrTiles = ycbcr;
    ycbcrTiles.What = "YCbCr, uncompressed, tiles";
    ycbcrTiles.Tiled = true;
    // A thumbnail two fifths as wide and a third as high as the picture.
    TPictureRequest thumbnail;
    thumbnail.ReducedSize = [](QSize size) { return QSize(size.width() * 2 / 5, size.height() / 3); };
    for (TKind k : {chunky, tiles, planes, storedPlanes, planeTiles, ycbcr, ycbcrTiles})
        for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
            k.Orientation = orientation;
            SCOPED_TRACE(std::string(k.What) + ", orientation " + std::to_string(orientation));
            const QByteArray bytes = Write(k);
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
            const QImage want = Upright(bytes, k);
            EXPECT_EQ(FirstDifference(TTiffReader::Read(data, size_t(bytes.size())), want), "");
            const QSize small = thumbnail.ReducedSize(want.size());
            EXPECT_EQ(FirstDifference(TTiffReader::Read(data, size_t(bytes.size()), thumbnail),
                                      TPictureRows::Scaled(want, small.width(), small.height())),
                      "");
        }
}

TEST(TiffReader, AStripWhoseColoursPassTheWorkBoundIsReadInBands)
{
    // libtiff's RGBA road: YCbCr in one strip of 4200 x 4100 pixels, its
    // colours 66 MiB; each row its own ramps.
    const int width = 4200, height = 4100;
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("strip.tif"));
    TIFF* tif = TIFFOpen(path.constData(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i + size_t(y) * 7);
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 0);
    }
    TIFFClose(tif);
    const std::vector<uint8_t> bytes = ReadBytes(dir.filePath("strip.tif"));
    QImage image;
    ASSERT_NO_THROW(image = TTiffReader::Read(bytes.data(), bytes.size()));
    const TKind k{.What = "YCbCr in one strip", .Width = width, .Height = height};
    EXPECT_EQ(FirstDifference(
                  image, Upright(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), k)),
              "");
}

// The file with its last strip moved to where only half of it lies within
// the file: the 32-bit strip offset is found in the directory, which
// follows the strips.
QByteArray LastStripPastTheEnd(const QByteArray& bytes, bool bigEndian)
{
    QTemporaryDir dir;
    WriteBytes(dir.filePath("strips.tif"), bytes);
    TIFF* tif = TIFFOpen(QFile::encodeName(dir.filePath("strips.tif")).constData(), "r");
    if (!tif)
        return bytes;
    const uint32_t last = TIFFNumberOfStrips(tif) - 1;
    const uint64_t offset = TIFFGetStrileOffset(tif, last), count = TIFFGetStrileByteCount(tif, last);
    TIFFClose(tif);
    const auto encoded = [&](uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[bigEndian ? 3 - i : i] = char(uint8_t(v >> (8 * i)));
        return b;
    };
    const qsizetype at = bytes.indexOf(encoded(uint32_t(offset)), qsizetype(offset + count));
    if (at < 0)
        return bytes;
    QByteArray cut = bytes;
    cut.replace(at, 4, encoded(uint32_t(uint64_t(bytes.size()) - count / 2)));
    return cut;
}

// Uncompressed strips are read a band of rows at a time where they lie,
// not through libtiff: each must show what libtiff shows of it, whatever
// its byte order, its fill order and the bands a strip falls into, from
// bytes and from a file, at its size and as a thumbnail.
TEST(TiffReader, UncompressedStripsShowWhatLibtiffShows)
{
    const std::vector<TKind> kinds = {
        // 12000 bytes a row and plane: a strip of 300 rows is four bands.
        {.What = "RGB, 16 bits, big-endian, planes apart in one strip each",
         .Width = 6000,
         .Height = 300,
         .Bits = 16,
         .Compression = COMPRESSION_NONE,
         .Planes = true,
         .RowsPerStrip = 300,
         .BigEndian = true},
        {.What = "RGBA, 8 bits, strips of 5 rows",
         .Samples = 4,
         .Compression = COMPRESSION_NONE,
         .Alpha = EXTRASAMPLE_UNASSALPHA},
        {.What = "grey, 4 bits, least significant bit first",
         .Samples = 1,
         .Bits = 4,
         .Photometric = PHOTOMETRIC_MINISBLACK,
         .Compression = COMPRESSION_NONE,
         .FillOrder = FILLORDER_LSB2MSB},
        {.What = "CMYK, planes apart in strips of 7 rows",
         .Samples = 4,
         .Photometric = PHOTOMETRIC_SEPARATED,
         .Compression = COMPRESSION_NONE,
         .Planes = true,
         .RowsPerStrip = 7},
    };
    TPictureRequest thumbnail;
    thumbnail.ReducedSize = [](QSize size) { return QSize(size.width() / 7 + 1, size.height() / 3); };
    QTemporaryDir dir;
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.What);
        const QByteArray bytes = Write(k);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        const QImage want = Upright(bytes, k);
        const QSize small = thumbnail.ReducedSize(want.size());
        const QImage wantSmall = TPictureRows::Scaled(want, small.width(), small.height());
        const QString path = dir.filePath("stored.tif");
        WriteBytes(path, bytes);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // 16-bit samples and alpha are rounded to 8 bits each their own way:
        // the pictures are compared after libtiff's own rounding.
        const auto same = [&](const QImage& got, const QImage& expected) {
            if (k.Bits != 16 && k.Alpha < 0)
                return FirstDifference(got, expected);
            const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (a.size() != expected.size())
                return std::string("size");
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    for (int shift : {0, 8, 16, 24})
                        if (std::abs(int((a.pixel(x, y) >> shift) & 0xFF) -
                                     int((expected.pixel(x, y) >> shift) & 0xFF)) > 1)
                            return "pixel " + std::to_string(x) + "," + std::to_string(y);
            return std::string();
        };
        EXPECT_EQ(same(TTiffReader::Read(data, size_t(bytes.size())), want), "");
        EXPECT_EQ(same(TTiffReader::ReadFile(fd, bytes.size()), want), "");
        EXPECT_EQ(same(TTiffReader::Read(data, size_t(bytes.size()), thumbnail), wantSmall), "");
        EXPECT_EQ(same(TTiffReader::ReadFile(fd, bytes.size(), thumbnail), wantSmall), "");
        ::close(fd);
        // The last strip (the last plane's) reaching past the end of the
        // file: its last rows are missing.
        const QByteArray cut = LastStripPastTheEnd(bytes, k.BigEndian);
        ASSERT_NE(cut, bytes);
        WriteBytes(path, cut);
        const int cutFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(cutFd, 0);
        EXPECT_THROW(TTiffReader::Read(reinterpret_cast<const uint8_t*>(cut.constData()), size_t(cut.size())),
                     Exception);
        EXPECT_THROW(TTiffReader::ReadFile(cutFd, cut.size()), Exception);
        EXPECT_THROW(TTiffReader::ReadFile(cutFd, cut.size(), thumbnail), Exception);
        ::close(cutFd);
    }
}

// What a read of the TIFF file announces to the decode budget before it
// allocates (the read goes no further), or -1.
int64_t AnnouncedBytes(const QString& path, TPictureRequest request)
{
    struct TEnough {};
    int64_t announced = -1;
    request.Reserve = [&](int64_t bytes) {
        announced = bytes;
        throw TEnough();
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    try {
        TTiffReader::ReadFile(fd, QFileInfo(path).size(), request);
    } catch (const TEnough&) {
    } catch (const Exception&) {
    }
    ::close(fd);
    return announced;
}

// A scan of 8000 x 8000 16-bit RGB samples with its planes apart, each in
// one strip (384 MB uncompressed, as scanners write it, or deflated): its
// thumbnail takes a few rows of each plane, its import the picture and a
// few rows, and what either holds was announced to the decode budget.
TEST(TiffReader, AScanInOneStripPerPlaneIsReadABandAtATime)
{
    for (const TLargeKind kind : {TLargeKind::PlanarScan, TLargeKind::PlanarDeflatedScan}) {
        const TLargeQuadrants& c = SharedLargeQuadrants(kind);
        SCOPED_TRACE(c.What);
        const int64_t pictureBytes = int64_t(c.Width) * c.Height * 4;
        // A thumbnail in a box of 140 x 120.
        TPictureRequest thumbnail;
        thumbnail.ReducedSize = [](QSize) { return QSize(120, 120); };
        const int64_t thumbnailAnnounced = AnnouncedBytes(c.Path, thumbnail);
        const int64_t importAnnounced = AnnouncedBytes(c.Path, TPictureRequest());
        const TChildRun small = RunMeasured(
            [&] {
                TPixelGraphic graphic;
                graphic.LoadFromFile(EncodedName(c.Path), thumbnail);
                return graphic.Image().size() == QSize(120, 120) &&
                       ShowsEveryQuadrantPixel(graphic.Image(), c.Width, c.Height);
            },
            int64_t(256) << 20);
        const TChildRun whole = RunMeasured(
            [&] {
                TPixelGraphic graphic;
                graphic.LoadFromFile(EncodedName(c.Path));
                return graphic.Image().size() == QSize(c.Width, c.Height) &&
                       ShowsEveryQuadrantPixel(graphic.Image(), c.Width, c.Height);
            },
            pictureBytes + (int64_t(256) << 20));
        std::printf(
            "%s, %lld MiB: thumbnail peak %lld MiB (announced %lld), import peak %lld MiB (announced %lld) "
            "for a picture of %lld MiB\n",
            c.What, (long long)MiB(QFileInfo(c.Path).size()), (long long)MiB(small.PeakBytes),
            (long long)MiB(thumbnailAnnounced), (long long)MiB(whole.PeakBytes), (long long)MiB(importAnnounced),
            (long long)MiB(pictureBytes));
        EXPECT_TRUE(small.Passed) << "no thumbnail, or not the picture's";
        EXPECT_TRUE(whole.Passed) << "not read, or not its pixels";
        EXPECT_LT(small.PeakBytes, PeakAllowance(0, int64_t(32) << 20));
        EXPECT_LT(whole.PeakBytes, PeakAllowance(pictureBytes));
        EXPECT_LT(small.PeakBytes, PeakAllowance(thumbnailAnnounced, int64_t(16) << 20));
        EXPECT_LT(whole.PeakBytes, PeakAllowance(importAnnounced, int64_t(16) << 20));
    }
}

// A width x height RGB picture of 8-bit samples whose colours are the
// quadrant picture's, compressed, in one strip with its planes apart or
// in tiles of tileSide with its samples together.
void WriteLargeTiff(const QString& path, int width, int height, bool planes, int tileSide)
{
    TIFF* tif = OpenRgbTiffForWriting(path, width, height, 3, 8, planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG,
                                      COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    const auto sample = [&](int x, int y, int s) {
        const QRgb c = QuadrantColour(x, y, width, height);
        return uint8_t(s == 0 ? qRed(c) : s == 1 ? qGreen(c) : qBlue(c));
    };
    bool written = true;
    if (tileSide > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(tileSide));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(tileSide));
        std::vector<uint8_t> tile(size_t(tileSide) * size_t(tileSide) * 3);
        for (int top = 0; top < height; top += tileSide)
            for (int left = 0; left < width; left += tileSide) {
                for (int y = 0; y < tileSide; ++y)
                    for (int x = 0; x < tileSide; ++x)
                        for (int s = 0; s < 3; ++s)
                            tile[(size_t(y) * size_t(tileSide) + size_t(x)) * 3 + size_t(s)] =
                                sample(std::min(left + x, width - 1), std::min(top + y, height - 1), s);
                written = written && TIFFWriteTile(tif, tile.data(), uint32_t(left), uint32_t(top), 0, 0) >= 0;
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        std::vector<uint8_t> row(static_cast<size_t>(width), 0);
        for (int s = 0; s < 3; ++s)
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    row[size_t(x)] = sample(x, y, s);
                written = written && TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(s)) >= 0;
            }
    }
    TIFFClose(tif);
    if (!written)
        throw std::runtime_error("cannot write the TIFF");
}

TEST(TiffReader, LargeStripsAndTilesAreReadInTheMemoryOfThePictureAndOneTile)
{
    QTemporaryDir dir;
    struct TCase {
        const char* What;
        int Width;
        int Height;
        bool Planes;
        int TileSide;
    };
    // What scanners write, and tiles of 48 MiB two to a row.
    const TCase cases[] = {
        {"6000 x 4000 in one strip, planes apart", 6000, 4000, true, 0},
        {"8000 x 4000 in tiles of 4096 x 4096", 8000, 4000, false, 4096},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QString path = dir.filePath("large.tif");
        WriteLargeTiff(path, c.Width, c.Height, c.Planes, c.TileSide);
        const int64_t pictureBytes = int64_t(c.Width) * c.Height * 4;
        const int64_t tileBytes = int64_t(c.TileSide) * c.TileSide * 3;
        const int64_t fileBytes = QFileInfo(path).size();
        ASSERT_LT(fileBytes, int64_t(4) << 20) << "the picture should compress to little";
        const TChildRun run = RunMeasured(
            [&] {
                TPixelGraphic graphic;
                graphic.LoadFromFile(EncodedName(path));
                return ShowsQuadrantCorners(graphic.Image(), c.Width, c.Height);
            },
            pictureBytes + (int64_t(256) << 20));
        std::printf("%s: peak %lld MiB for a picture of %lld MiB\n", c.What, (long long)MiB(run.PeakBytes),
                    (long long)MiB(pictureBytes));
        EXPECT_TRUE(run.Passed) << "not read, or not its pixels";
        EXPECT_LT(run.PeakBytes, PeakAllowance(pictureBytes + fileBytes + tileBytes));
    }
}

}  // namespace
