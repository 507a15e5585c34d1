/*
 * Writes large test pictures of a four-colour quadrant pattern in several formats (16-bit and
 * float TIFF, planar TIFF, 16-bit PNG, run-length TGA), plus a striped mono BMP and a small GIF,
 * and checks decoded images against the pattern. A pixel's colour depends only on which half of
 * the width and which half of the height it falls in. Each writer therefore computes one row per
 * half and repeats it, so pictures 8000 or 8192 pixels a side are written without being held in
 * memory. SharedLargeQuadrants writes each kind once per process into a temporary folder and
 * returns the same record on later calls.
 */
#include "support/LargePictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <png.h>
#include <stdexcept>
#include <tiffio.h>
#include <vector>

namespace {

void Put16(QByteArray& out, int v)
{
    // Low byte first, as the BMP and GIF headers store their numbers.
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// The quadrant picture's row y in 16-bit RGB samples.
std::vector<uint16_t> Row16(int y, int width, int height)
{
    std::vector<uint16_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        const QRgb c = QuadrantColour(x, y, width, height);
        // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 255 becomes 65535 and
        // 128 becomes 32896.
        row[size_t(x) * 3] = uint16_t(qRed(c) * 257);
        row[size_t(x) * 3 + 1] = uint16_t(qGreen(c) * 257);
        row[size_t(x) * 3 + 2] = uint16_t(qBlue(c) * 257);
    }
    return row;
}

}  // namespace

QRgb QuadrantColour(int x, int y, int width, int height)
{
    // For a width of 8000, x 3999 is on the left and x 4000 on the right; an odd width puts the
    // extra column on the right.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom)
        return right ? qRgb(0, 160, 0) : qRgb(200, 0, 0);
    return right ? qRgb(96, 96, 96) : qRgb(0, 0, 220);
}

void WriteMonoBmp(const QString& path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the bitmap");
    // Rows are padded to whole 32-bit words: a side of 100 gives (131 / 32) * 4 = 16 bytes a row.
    const uint32_t rowBytes = uint32_t((side + 31) / 32 * 4), data = rowBytes * uint32_t(side);
    QByteArray header("BM");
    // Pixel data starts at 62: a 14-byte file header, a 40-byte info header and two 4-byte palette
    // entries.
    Put32(header, 62 + data);
    Put32(header, 0);
    Put32(header, 62);
    Put32(header, 40);
    Put32(header, uint32_t(side));
    Put32(header, uint32_t(side));
    Put16(header, 1);
    Put16(header, 1);
    Put32(header, 0);
    Put32(header, data);
    Put32(header, 3780);
    Put32(header, 3780);
    Put32(header, 2);
    Put32(header, 0);
    // Palette index 0 is black and index 1 white, so a row of 0xFF bytes is white.
    Put32(header, 0x00000000);
    Put32(header, 0x00FFFFFF);
    file.write(header);
    const QByteArray black(int(rowBytes), '\0'), white(int(rowBytes), '\xFF');
    // A positive height stores rows bottom-up, so the 64-row bands alternate from the bottom of
    // the picture, starting with black.
    for (int y = 0; y < side; ++y)
        file.write((y / 64) % 2 ? white : black);
}

TIFF* OpenRgbTiffForWriting(const QString& path, int width, int height, int samplesPerPixel, int bitsPerSample,
                            uint16_t planarConfig, uint16_t compression)
{
    // The caller owns the returned handle and must close it with TIFFClose; if the file cannot be
    // opened this throws and leaves nothing open.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        throw std::runtime_error("cannot write the TIFF");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planarConfig);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    return tif;
}

void WriteQuadrantTiff(const QString& path, int width, int height, TTiffSamples samples)
{
    const bool floating = samples == TTiffSamples::Float32;
    // Zstandard is used when this libtiff build has it and deflate otherwise, either one at level
    // 1.
    const bool zstd = TIFFIsCODECConfigured(COMPRESSION_ZSTD);
    TIFF* tif = OpenRgbTiffForWriting(path, width, height, 3, floating ? 32 : 16, PLANARCONFIG_CONTIG,
                                      zstd ? COMPRESSION_ZSTD : COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, floating ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tif, zstd ? TIFFTAG_ZSTD_LEVEL : TIFFTAG_ZIPQUALITY, 1);
    // The whole picture is one strip, so scanlines must arrive in order from the top, as the loops
    // below write them.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    // Two rows make the picture: one for each half.
    for (int half = 0; half < 2; ++half) {
        const int first = half * (height / 2), end = half ? height : height / 2;
        const std::vector<uint16_t> row16 = Row16(first, width, height);
        std::vector<float> rowFloat(row16.size());
        for (size_t i = 0; i < row16.size(); ++i)
            rowFloat[i] = float(row16[i] / 257) / 255.0f;
        // The float row is filled for 16-bit output as well, but it is passed only when floating.
        void* row = floating ? static_cast<void*>(rowFloat.data()) : const_cast<uint16_t*>(row16.data());
        for (int y = first; y < end; ++y)
            if (TIFFWriteScanline(tif, row, uint32_t(y), 0) < 0) {
                TIFFClose(tif);
                throw std::runtime_error("cannot write the TIFF");
            }
    }
    TIFFClose(tif);
}

void WriteUncompressedQuadrantTiff(const QString& path, int width, int height)
{
    TIFF* tif = OpenRgbTiffForWriting(path, width, height, 4, 16, PLANARCONFIG_CONTIG, COMPRESSION_NONE);
    // The fourth sample is alpha that is not premultiplied into the colour; every pixel gets
    // 65535, fully opaque.
    const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    // Sixteen rows a strip here, unlike the single strip of the other TIFF writers.
    std::vector<uint16_t> row(size_t(width) * 4);
    for (int half = 0; half < 2; ++half) {
        const int first = half * (height / 2), end = half ? height : height / 2;
        const std::vector<uint16_t> rgb = Row16(first, width, height);
        for (int x = 0; x < width; ++x) {
            // Each pixel's three colour samples move from a stride of 3 to a stride of 4, leaving
            // the fourth slot for alpha.
            std::copy_n(&rgb[size_t(x) * 3], 3, &row[size_t(x) * 4]);
            row[size_t(x) * 4 + 3] = 65535;
        }
        for (int y = first; y < end; ++y)
            if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) {
                TIFFClose(tif);
                throw std::runtime_error("cannot write the TIFF");
            }
    }
    TIFFClose(tif);
}

void WritePlanarQuadrantTiff(const QString& path, int width, int height, bool deflated)
{
    TIFF* tif = OpenRgbTiffForWriting(path, width, height, 3, 16, PLANARCONFIG_SEPARATE,
                                      deflated ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE);
    if (deflated)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<uint16_t> row(static_cast<size_t>(width));
    // With the planes apart, every row of red is written before any row of green, then blue, each
    // plane from top to bottom.
    for (int s = 0; s < 3; ++s)
        for (int half = 0; half < 2; ++half) {
            const int first = half * (height / 2), end = half ? height : height / 2;
            const std::vector<uint16_t> rgb = Row16(first, width, height);
            for (int x = 0; x < width; ++x)
                row[size_t(x)] = rgb[size_t(x) * 3 + size_t(s)];
            for (int y = first; y < end; ++y)
                if (TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(s)) < 0) {
                    TIFFClose(tif);
                    throw std::runtime_error("cannot write the TIFF");
                }
        }
    TIFFClose(tif);
}

void WriteQuadrantPng16(const QString& path, int width, int height)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        throw std::runtime_error("cannot write the PNG");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the structures and the file are released before
    // throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write the PNG");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The lowest compression level and no row filter keep the work small for an 8192-pixel square.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int half = 0; half < 2; ++half) {
        const int first = half * (height / 2), end = half ? height : height / 2;
        const std::vector<uint16_t> samples = Row16(first, width, height);
        std::vector<png_byte> row(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            // PNG stores 16-bit samples most significant byte first.
            row[2 * i] = png_byte(samples[i] >> 8);
            row[2 * i + 1] = png_byte(samples[i] & 0xFF);
        }
        for (int y = first; y < end; ++y)
            png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

QByteArray QuadrantTarga(int width, int height)
{
    QByteArray out(18, '\0');
    out[2] = 10;  // run-length coded true colour
    // Width and height are 16-bit little-endian values, so the largest side that fits is 65535.
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    // 24 bits a pixel, with a descriptor byte of 0 that puts the origin at the bottom left, so
    // rows are written from the bottom (y = height - 1) upward.
    out[16] = 24;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        for (int x = 0; x < width;) {
            // Runs hold at most 128 pixels and never cross the middle column, so each packet has
            // one colour; for a width of 300 the runs are 128 and 22 up to x 150, then 128 and 22
            // again.
            const int n = std::min({128, width - x, x < width / 2 ? width / 2 - x : width - x});
            const QRgb c = QuadrantColour(x, y, width, height);
            // A packet's header byte sets the top bit for a run and stores the length minus one;
            // the colour follows in blue, green, red order.
            out.append(char(0x80 | (n - 1)));
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            x += n;
        }
    }
    return out;
}

QByteArray WideScreenGif(int width, int height)
{
    QByteArray out("GIF89a");
    // The logical screen is width x height, while the only image below covers 1 x 1 at the origin.
    Put16(out, width);
    Put16(out, height);
    out.append(char(0x80));  // a global table of two colours
    // The background colour index and the pixel aspect byte, both 0.
    out.append('\0');
    out.append('\0');
    out.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    out.append(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.append('\0');
    // Code size 2: clear, index 1, end.
    out.append(QByteArray("\x02\x02\x4C\x01\x00", 5));
    // The trailer that ends the file.
    out.append(';');
    return out;
}

TLargeQuadrants WriteLargeQuadrants(const QString& folder, TLargeKind kind)
{
    // Each kind has a fixed file name in the folder, so writing one kind twice into the same
    // folder overwrites its file.
    const auto in = [&](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    switch (kind) {
    case TLargeKind::RleTarga: {
        const TLargeQuadrants picture{"run-length coded TGA", in("large.tga"), 8192, 8192};
        QFile file(picture.Path);
        // The whole run-length stream is built in memory and then written in one call.
        if (!file.open(QIODevice::WriteOnly) || file.write(QuadrantTarga(picture.Width, picture.Height)) < 0)
            throw std::runtime_error("cannot write the Targa file");
        return picture;
    }
    case TLargeKind::FloatTiff:
    case TLargeKind::DeepTiff: {
        const bool floating = kind == TLargeKind::FloatTiff;
        const TLargeQuadrants picture{floating ? "floating-point TIFF" : "16-bit TIFF",
                                      in(floating ? "float.tif" : "deep.tif"), 8000, 8000};
        WriteQuadrantTiff(picture.Path, picture.Width, picture.Height,
                          floating ? TTiffSamples::Float32 : TTiffSamples::Uint16);
        return picture;
    }
    case TLargeKind::PlanarScan:
    case TLargeKind::PlanarDeflatedScan: {
        const bool deflated = kind == TLargeKind::PlanarDeflatedScan;
        const TLargeQuadrants picture{deflated ? "deflated 16-bit TIFF, planes apart in one strip each"
                                               : "uncompressed 16-bit TIFF, planes apart in one strip each",
                                      in(deflated ? "deflated-scan.tif" : "scan.tif"), 8000, 8000};
        WritePlanarQuadrantTiff(picture.Path, picture.Width, picture.Height, deflated);
        return picture;
    }
    case TLargeKind::DeepPng:
        // DeepPng, and any value not listed, fall through to the PNG written below the switch.
        break;
    }
    const TLargeQuadrants picture{"16-bit PNG", in("deep.png"), 8192, 8192};
    WriteQuadrantPng16(picture.Path, picture.Width, picture.Height);
    return picture;
}

const TLargeQuadrants& SharedLargeQuadrants(TLargeKind kind)
{
    // Left to the end of the run: a forked child that ends never removes it.
    static QTemporaryDir folder;
    // std::map keeps its elements in place as others are added, so the references handed out stay
    // valid for the rest of the process.
    static std::map<TLargeKind, TLargeQuadrants> written;
    const auto found = written.find(kind);
    if (found != written.end())
        return found->second;
    // The folder is checked only when a kind not yet written is asked for.
    if (!folder.isValid())
        throw std::runtime_error("cannot make a folder for the pictures");
    return written.emplace(kind, WriteLargeQuadrants(folder.path(), kind)).first->second;
}

bool ShowsQuadrantCorners(const QImage& image, int width, int height)
{
    if (image.width() != width || image.height() != height)
        return false;
    // The four points sit 10 pixels in from each corner, one in each quadrant when each side is
    // above 20; the image's size must match exactly.
    for (const QPoint p :
         {QPoint(10, 10), QPoint(width - 10, 10), QPoint(10, height - 10), QPoint(width - 10, height - 10)})
        if (image.pixel(p) != QuadrantColour(p.x(), p.y(), width, height))
            return false;
    return true;
}

bool ShowsEveryQuadrantPixel(const QImage& image, int width, int height)
{
    const int w = image.width(), h = image.height();
    // A smaller image counts as a scaled copy; an empty image or one larger than the source fails.
    if (w <= 0 || h <= 0 || w > width || h > height)
        return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> expected(static_cast<size_t>(w));
    int expectedFor = -1;  // the source row expected holds
    for (int y = 0; y < h; ++y) {
        // The centre of output row y is mapped to a source row: with height 8000 and h 1000, row
        // 499 reads source row 3996 (top half) and row 500 reads 4004 (bottom half). The products
        // are taken in 64 bits so large sizes cannot overflow.
        const int sy = int((int64_t(2) * y + 1) * height / (int64_t(2) * h));
        // The quadrant picture's rows change only at its half.
        const int half = sy >= height / 2 ? 1 : 0;
        // The expected row is rebuilt only when the source half changes, so at most twice.
        if (half != expectedFor) {
            for (int x = 0; x < w; ++x)
                expected[size_t(x)] =
                    QuadrantColour(int((int64_t(2) * x + 1) * width / (int64_t(2) * w)), sy, width, height);
            expectedFor = half;
        }
        // RGB32 scanlines hold 0xffRRGGBB words, the same form qRgb returns, so the rows are
        // compared byte for byte with no allowance for smoothing.
        if (std::memcmp(rgb.constScanLine(y), expected.data(), size_t(w) * 4) != 0)
            return false;
    }
    return true;
}
