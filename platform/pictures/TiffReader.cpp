#include "platform/pictures/TiffReader.h"

#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <tiffio.h>
#include <vector>

namespace {

// The file in memory, as libtiff reads it, and the first error it reported.
struct TSource {
    const uint8_t* Data = nullptr;
    uint64_t Size = 0;
    uint64_t Position = 0;
    char Message[256] = {};
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count)
{
    auto* source = static_cast<TSource*>(handle);
    if (count <= 0 || source->Position >= source->Size)
        return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(count), source->Size - source->Position);
    std::memcpy(buffer, source->Data + source->Position, size_t(n));
    source->Position += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TSource*>(handle);
    const int64_t base = whence == SEEK_CUR   ? int64_t(source->Position)
                         : whence == SEEK_END ? int64_t(source->Size)
                                              : 0;
    // A step back arrives as its two's complement.
    const int64_t step = int64_t(offset);
    if ((step < 0 && uint64_t(0) - uint64_t(step) > uint64_t(base)) || (step > 0 && step > INT64_MAX - base))
        return toff_t(-1);
    source->Position = uint64_t(base + step);
    return source->Position;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    return static_cast<TSource*>(handle)->Size;
}

// The bytes are in memory already: libtiff reads the strips where they lie.
int MapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* source = static_cast<TSource*>(handle);
    *base = const_cast<uint8_t*>(source->Data);
    *size = source->Size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* source = static_cast<TSource*>(user);
    if (!source->Message[0])
        std::vsnprintf(source->Message, sizeof source->Message, format, args);
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

[[noreturn]] void Fail(const TSource& source, const char* what)
{
    throw Exception(AnsiString("Cannot read the picture: ") + (source.Message[0] ? source.Message : what));
}

// A sample of a row as a level from 0 to 65535.
using TLevel = uint32_t (*)(const uint8_t* row, int64_t index);
// A sample of a row as the integer stored (palette indices).
using TRaw = uint32_t (*)(const uint8_t* row, int64_t index);

template <int Bits>
uint32_t RawPacked(const uint8_t* row, int64_t index)
{
    const int64_t bit = index * Bits;
    return (row[bit >> 3] >> (8 - Bits - (bit & 7))) & ((1u << Bits) - 1);
}

uint32_t Raw8(const uint8_t* row, int64_t index)
{
    return row[index];
}

uint32_t Raw16(const uint8_t* row, int64_t index)
{
    uint16_t v;
    std::memcpy(&v, row + 2 * index, 2);
    return v;
}

template <int Bits>
uint32_t LevelPacked(const uint8_t* row, int64_t index)
{
    return RawPacked<Bits>(row, index) * 65535 / ((1u << Bits) - 1);
}

uint32_t Level8(const uint8_t* row, int64_t index)
{
    return row[index] * 257u;
}

uint32_t Level16(const uint8_t* row, int64_t index)
{
    return Raw16(row, index);
}

uint32_t LevelOf(double v)
{
    if (!(v > 0))  // NaN too
        return 0;
    if (v >= 1)
        return 65535;
    return uint32_t(v * 65535 + 0.5);
}

float HalfToFloat(uint16_t h)
{
    const int exponent = (h >> 10) & 31, mantissa = h & 1023;
    const float sign = (h & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0)
        return sign * std::ldexp(float(mantissa), -24);
    if (exponent == 31)
        return mantissa ? NAN : sign * INFINITY;
    return sign * std::ldexp(float(mantissa + 1024), exponent - 25);
}

uint32_t LevelHalf(const uint8_t* row, int64_t index)
{
    return LevelOf(HalfToFloat(uint16_t(Raw16(row, index))));
}

uint32_t LevelFloat(const uint8_t* row, int64_t index)
{
    float v;
    std::memcpy(&v, row + 4 * index, 4);
    return LevelOf(v);
}

uint32_t LevelDouble(const uint8_t* row, int64_t index)
{
    double v;
    std::memcpy(&v, row + 8 * index, 8);
    return LevelOf(v);
}

int Byte(uint32_t level)
{
    return int((level * 255 + 32767) / 65535);
}

// How the samples of a pixel make its colour, for the kinds narrowed here.
struct TLayout {
    int Samples = 1;  // samples per pixel
    int Colours = 1;  // 1 grey or palette, 3 RGB, 4 CMYK
    int Alpha = -1;   // sample holding alpha, or -1
    bool Associated = false;
    bool White = false;  // grey from white (0) to black
    bool Palette = false;
    TLevel Level = nullptr;
    TRaw Raw = nullptr;
    std::vector<QRgb> Colours16;  // the palette's colours

    QImage::Format Format() const
    {
        if (Alpha < 0)
            return QImage::Format_RGB32;
        return Associated ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    }

    // Pixels of a row (or part of one) of the file into 32-bit pixels.
    void Convert(const uint8_t* row, int count, QRgb* out) const
    {
        for (int x = 0; x < count; ++x) {
            const int64_t first = int64_t(x) * Samples;
            int r, g, b;
            if (Palette) {
                const QRgb c = Colours16[Raw(row, first)];
                r = qRed(c), g = qGreen(c), b = qBlue(c);
            } else if (Colours == 1) {
                r = g = b = White ? 255 - Byte(Level(row, first)) : Byte(Level(row, first));
            } else if (Colours == 3) {
                r = Byte(Level(row, first));
                g = Byte(Level(row, first + 1));
                b = Byte(Level(row, first + 2));
            } else {
                // Inks to light as libtiff's own RGBA reading turns them.
                const int k = 255 - Byte(Level(row, first + 3));
                r = k * (255 - Byte(Level(row, first))) / 255;
                g = k * (255 - Byte(Level(row, first + 1))) / 255;
                b = k * (255 - Byte(Level(row, first + 2))) / 255;
            }
            if (Alpha < 0) {
                out[x] = qRgb(r, g, b);
                continue;
            }
            const int a = Byte(Level(row, first + Alpha));
            if (Associated)
                out[x] = qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
            else
                out[x] = qRgba(r, g, b, a);
        }
    }
};

// Chooses the layout of the kinds narrowed here; false for the others.
bool DirectLayout(TIFF* tif, TLayout& layout)
{
    uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG, photometric = 0;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    if (planar != PLANARCONFIG_CONTIG && samples > 1)
        return false;
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        layout.Colours = 1;
        layout.White = photometric == PHOTOMETRIC_MINISWHITE;
        break;
    case PHOTOMETRIC_PALETTE:
        layout.Colours = 1;
        layout.Palette = true;
        break;
    case PHOTOMETRIC_RGB:
        layout.Colours = 3;
        break;
    case PHOTOMETRIC_YCBCR:
        // JPEG data is turned into RGB by the JPEG decoder itself.
        if (compression != COMPRESSION_JPEG || bits != 8 || samples != 3)
            return false;
        if (!TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
            return false;
        layout.Colours = 3;
        break;
    case PHOTOMETRIC_SEPARATED: {
        uint16_t inks = INKSET_CMYK;
        TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
        if (inks != INKSET_CMYK)
            return false;
        layout.Colours = 4;
        break;
    }
    default:
        return false;
    }
    layout.Samples = samples;
    if (samples < layout.Colours)
        return false;
    uint16_t extras = 0;
    uint16_t* info = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extras, &info);
    if (extras > 0 && info && samples > layout.Colours &&
        (info[0] == EXTRASAMPLE_ASSOCALPHA || info[0] == EXTRASAMPLE_UNASSALPHA)) {
        layout.Alpha = samples - extras;
        if (layout.Alpha < layout.Colours)
            return false;
        layout.Associated = info[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    if (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID) {
        switch (bits) {
        case 1:
            layout.Level = LevelPacked<1>, layout.Raw = RawPacked<1>;
            break;
        case 2:
            layout.Level = LevelPacked<2>, layout.Raw = RawPacked<2>;
            break;
        case 4:
            layout.Level = LevelPacked<4>, layout.Raw = RawPacked<4>;
            break;
        case 8:
            layout.Level = Level8, layout.Raw = Raw8;
            break;
        case 16:
            layout.Level = Level16, layout.Raw = Raw16;
            break;
        default:
            return false;
        }
    } else if (format == SAMPLEFORMAT_IEEEFP && !layout.Palette) {
        layout.Level = bits == 16 ? LevelHalf : bits == 32 ? LevelFloat : bits == 64 ? LevelDouble : nullptr;
        if (!layout.Level)
            return false;
    } else {
        return false;
    }
    if (layout.Palette) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
            return false;
        // Old writers stored 8-bit entries: when none passes 255, the
        // entries are taken as they are.
        const size_t entries = size_t(1) << bits;
        bool eightBit = true;
        for (size_t i = 0; i < entries; ++i)
            eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        layout.Colours16.resize(entries);
        for (size_t i = 0; i < entries; ++i)
            layout.Colours16[i] =
                eightBit ? qRgb(red[i], green[i], blue[i]) : qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8);
    }
    return true;
}

QImage ReadStrips(TIFF* tif, const TSource& source, const TLayout& layout, int width, int height,
                  const TPictureRequest& request)
{
    const int64_t lineSize = TIFFScanlineSize64(tif);
    uint16_t bits = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    if (lineSize <= 0 || lineSize < (int64_t(width) * layout.Samples * bits + 7) / 8 ||
        lineSize > TTiffReader::MaxWorkBytes)
        Fail(source, "unknown row layout");
    TPictureRows target(width, height, request, layout.Format(), lineSize);
    std::vector<uint8_t> line(size_t(lineSize), 0);
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), uint32_t(y), 0) < 0)
            Fail(source, "the data ends early");
        if (target.Wants(y))
            layout.Convert(line.data(), width, target.Row(y));
        target.Put(y);
    }
    return target.Take();
}

QImage ReadTiles(TIFF* tif, const TSource& source, const TLayout& layout, int width, int height,
                 const TPictureRequest& request)
{
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
    const int64_t tileSize = TIFFTileSize64(tif), tileRow = TIFFTileRowSize64(tif);
    if (tileWidth == 0 || tileHeight == 0 || tileSize <= 0 || tileRow <= 0)
        Fail(source, "unknown tile layout");
    const int64_t across = (int64_t(width) + tileWidth - 1) / tileWidth;
    const int64_t band = across * tileSize;
    if (band > TTiffReader::MaxWorkBytes || tileRow * tileHeight > tileSize)
        Fail(source, "the tiles are too large");
    TPictureRows target(width, height, request, layout.Format(), band);
    std::vector<uint8_t> tiles(size_t(band), 0);
    for (int64_t top = 0; top < height; top += tileHeight) {
        const int rows = int(std::min<int64_t>(tileHeight, height - top));
        bool wanted = false;
        for (int r = 0; r < rows && !wanted; ++r)
            wanted = target.Wants(int(top) + r);
        if (!wanted)
            continue;  // a reduced read takes no row of these tiles
        for (int64_t c = 0; c < across; ++c)
            if (TIFFReadTile(tif, tiles.data() + c * tileSize, uint32_t(c * tileWidth), uint32_t(top), 0, 0) < 0)
                Fail(source, "the data ends early");
        for (int r = 0; r < rows; ++r) {
            const int y = int(top) + r;
            if (!target.Wants(y))
                continue;
            QRgb* out = target.Row(y);
            for (int64_t c = 0; c < across; ++c) {
                const int left = int(c * tileWidth);
                const int count = int(std::min<int64_t>(tileWidth, width - left));
                layout.Convert(tiles.data() + c * tileSize + r * tileRow, count, out + left);
            }
            target.Put(y);
        }
    }
    return target.Take();
}

// The kinds libtiff's RGBA reading turns into 8-bit colour, a strip or a
// row of tiles at a time.
QImage ReadRgba(TIFF* tif, TSource& source, int width, int height, const TPictureRequest& request)
{
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        throw Exception(AnsiString("Cannot read the picture: ") + message);
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageBegin(&image, tif, 0, message))
        throw Exception(AnsiString("Cannot read the picture: ") + message);
    struct TEnd {
        TIFFRGBAImage* Image;
        ~TEnd() { TIFFRGBAImageEnd(Image); }
    } end{&image};
    image.req_orientation = ORIENTATION_TOPLEFT;
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const int64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    uint32_t bandHeight = 0;
    int64_t decoded = 0;
    if (TIFFIsTiled(tif)) {
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &bandHeight);
        decoded = TIFFTileSize64(tif) * planes;
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &bandHeight);
        decoded = TIFFStripSize64(tif) * planes;
    }
    bandHeight = std::min<uint32_t>(std::max<uint32_t>(bandHeight, 1), uint32_t(height));
    const int64_t rasterBytes = int64_t(width) * bandHeight * 4;
    if (decoded <= 0 || decoded > TTiffReader::MaxWorkBytes || rasterBytes > TTiffReader::MaxWorkBytes)
        Fail(source, "the strips are too large");
    const bool alpha = image.alpha != 0;
    TPictureRows target(width, height, request, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32,
                        decoded + rasterBytes);
    std::vector<uint32_t> raster(size_t(width) * bandHeight);
    for (int64_t top = 0; top < height; top += bandHeight) {
        const int rows = int(std::min<int64_t>(bandHeight, height - top));
        bool wanted = false;
        for (int r = 0; r < rows && !wanted; ++r)
            wanted = target.Wants(int(top) + r);
        if (!wanted)
            continue;
        image.row_offset = int(top);
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, raster.data(), uint32_t(width), uint32_t(rows)))
            Fail(source, "the data ends early");
        for (int r = 0; r < rows; ++r) {
            const int y = int(top) + r;
            if (!target.Wants(y))
                continue;
            const uint32_t* in = raster.data() + size_t(r) * size_t(width);
            QRgb* out = target.Row(y);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = in[x];
                out[x] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), alpha ? int(TIFFGetA(p)) : 255);
            }
            target.Put(y);
        }
    }
    return target.Take();
}

}  // namespace

bool TTiffReader::CanRead(const uint8_t* data, size_t size)
{
    if (!data || size < 4)
        return false;
    const bool little = data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0;
    const bool big = data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43);
    return little || big;
}

QImage TTiffReader::Read(const uint8_t* data, size_t size, const TPictureRequest& request)
{
    if (!CanRead(data, size))
        throw Exception("Unknown picture format");
    TSource source;
    source.Data = data;
    source.Size = size;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw Exception("Out of memory");
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxWorkBytes);
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &source);
    struct TClose {
        TIFF* Handle;
        ~TClose()
        {
            if (Handle)
                TIFFClose(Handle);
        }
    } tiff{TIFFClientOpenExt("picture", "r", &source, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                             UnmapProc, options)};
    TIFFOpenOptionsFree(options);
    if (!tiff.Handle)
        Fail(source, "not a TIFF picture");
    TIFF* tif = tiff.Handle;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0)
        Fail(source, "the picture has no size");
    if (!PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);
    TLayout layout;
    if (DirectLayout(tif, layout)) {
        if (TIFFIsTiled(tif))
            return ReadTiles(tif, source, layout, int(width), int(height), request);
        return ReadStrips(tif, source, layout, int(width), int(height), request);
    }
    return ReadRgba(tif, source, int(width), int(height), request);
}
