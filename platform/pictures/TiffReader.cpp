#include "platform/pictures/TiffReader.h"

#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

namespace {

// Where libtiff reads the picture's bytes from: the bytes in memory, or an
// open file read in pieces at the offsets libtiff asks for, so that only the
// strips or tiles being decoded are held. The file's size is the one it had
// when it was opened: a file that shrinks while it is read gives short
// reads, which libtiff reports as data ending early.
struct TOrigin {
    const uint8_t* Data = nullptr;  // or
    int Fd = -1;
    uint64_t Size = 0;
};

// The bytes as libtiff reads them, its read position, and the first error
// it reported.
struct TSource {
    TOrigin Origin;
    uint64_t Position = 0;
    char Message[256] = {};
};

// Up to count bytes of the file from offset on; fewer at its end or on an
// error.
uint64_t ReadFileAt(int fd, uint8_t* buffer, uint64_t count, uint64_t offset)
{
    uint64_t done = 0;
    while (done < count) {
        const size_t step = size_t(std::min<uint64_t>(count - done, uint64_t(1) << 30));
        const ssize_t n = ::pread(fd, buffer + done, step, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += uint64_t(n);
    }
    return done;
}

// Up to count bytes of the picture from offset on; fewer at its end or on
// an error.
uint64_t ReadOriginAt(const TOrigin& origin, uint8_t* buffer, uint64_t count, uint64_t offset)
{
    if (offset >= origin.Size)
        return 0;
    const uint64_t n = std::min(count, origin.Size - offset);
    if (!origin.Data)
        return ReadFileAt(origin.Fd, buffer, n, offset);
    std::memcpy(buffer, origin.Data + offset, size_t(n));
    return n;
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count)
{
    auto* source = static_cast<TSource*>(handle);
    if (count <= 0)
        return 0;
    const uint64_t n = ReadOriginAt(source->Origin, static_cast<uint8_t*>(buffer), uint64_t(count), source->Position);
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
                         : whence == SEEK_END ? int64_t(source->Origin.Size)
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
    return static_cast<TSource*>(handle)->Origin.Size;
}

// Bytes in memory already are read by libtiff where they lie; a file is
// never mapped, only read in pieces.
int MapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* source = static_cast<TSource*>(handle);
    if (!source->Origin.Data)
        return 0;
    *base = const_cast<uint8_t*>(source->Origin.Data);
    *size = source->Origin.Size;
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
    int Samples = 1;      // samples per pixel
    int Bits = 8;         // bits per sample
    bool Planes = false;  // each sample in a plane of its own
    int Colours = 1;      // 1 grey or palette, 3 RGB, 4 CMYK
    int Alpha = -1;       // sample holding alpha, or -1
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
    layout.Planes = planar == PLANARCONFIG_SEPARATE && samples > 1;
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
        if (compression != COMPRESSION_JPEG || bits != 8 || samples != 3 || layout.Planes)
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
    layout.Bits = bits;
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

// A TIFF opened over its bytes, with its own read position and error
// message, closed when it goes.
class TOpened {
public:
    explicit TOpened(const TOrigin& origin) : FSource(std::make_unique<TSource>())
    {
        FSource->Origin = origin;
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            throw Exception("Out of memory");
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, TTiffReader::MaxWorkBytes);
        TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, FSource.get());
        TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, FSource.get());
        FTiff = TIFFClientOpenExt("picture", "r", FSource.get(), ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                  MapProc, UnmapProc, options);
        TIFFOpenOptionsFree(options);
        if (!FTiff)
            Fail(*FSource, "not a TIFF picture");
    }
    TOpened(const TOpened&) = delete;
    TOpened& operator=(const TOpened&) = delete;
    ~TOpened() { TIFFClose(FTiff); }

    TIFF* Tiff() const { return FTiff; }
    TSource& Source() const { return *FSource; }

private:
    std::unique_ptr<TSource> FSource;
    TIFF* FTiff = nullptr;
};

TOrientation OrientationOf(TIFF* tif)
{
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        return TOrientation::TopLeft;
    return TOrientation(orientation);
}

// What libtiff holds of a file's stored bytes while it decodes a whole
// strip or tile: the largest one, as far as the file reaches (libtiff
// holds it whole, beyond its bound on single allocations). Bytes in memory
// are read where they lie.
int64_t ChunkBytes(const TOpened& file)
{
    const TOrigin& origin = file.Source().Origin;
    if (origin.Data)
        return 0;
    TIFF* tif = file.Tiff();
    uint64_t largest = 0;
    const uint32_t chunks = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t i = 0; i < chunks; ++i)
        largest = std::max(largest, TIFFGetStrileByteCount(tif, i));
    return int64_t(std::min<uint64_t>(largest, origin.Size));
}

// Bytes of count pixels of one plane, or of all samples stored together.
int64_t RunBytes(const TLayout& layout, int64_t count)
{
    const int perPixel = layout.Planes ? 1 : layout.Samples;
    return (count * perPixel * layout.Bits + 7) / 8;
}

// count pixels whose samples lie in planes of their own, put together as
// the samples of pixels stored together are.
void Interleave(const TLayout& layout, const std::vector<const uint8_t*>& planes, int count, uint8_t* out)
{
    const int samples = layout.Samples, bits = layout.Bits;
    if (bits % 8 == 0) {
        const size_t bytes = size_t(bits / 8);
        for (int x = 0; x < count; ++x)
            for (int s = 0; s < samples; ++s)
                std::memcpy(out + (size_t(x) * size_t(samples) + size_t(s)) * bytes,
                            planes[size_t(s)] + size_t(x) * bytes, bytes);
        return;
    }
    const uint32_t mask = (1u << bits) - 1;
    std::memset(out, 0, size_t((int64_t(count) * samples * bits + 7) / 8));
    for (int x = 0; x < count; ++x)
        for (int s = 0; s < samples; ++s) {
            const int64_t in = int64_t(x) * bits, to = (int64_t(x) * samples + s) * bits;
            const uint32_t v = (planes[size_t(s)][in >> 3] >> (8 - bits - (in & 7))) & mask;
            out[to >> 3] = uint8_t(out[to >> 3] | (v << (8 - bits - (to & 7))));
        }
}

// A stored row of every plane (or the row of samples stored together) into
// the delivered picture's row y.
void PutRow(const TLayout& layout, const std::vector<const uint8_t*>& planeRows, int width, uint8_t* together,
            TPictureRows& target, int y)
{
    const uint8_t* row = planeRows[0];
    if (layout.Planes) {
        Interleave(layout, planeRows, width, together);
        row = together;
    }
    layout.Convert(row, width, target.Row(y));
    target.Put(y);
}

// The most of a plane that a read of uncompressed strips holds at once.
constexpr int64_t BandBytes = int64_t(1) << 20;

// Rows of uncompressed strips, read from where they lie a band at a time
// (a run of rows within one strip) for every plane, each row as libtiff
// gives it: its bits turned round when the file stores the least
// significant bit of a byte first, its samples in the machine's byte order.
// libtiff would read a whole strip before giving its first row: a whole
// plane of a scan stored in one strip. Rows the delivered picture does not
// take are never read.
QImage ReadStoredRows(const TOpened& file, const TLayout& layout, int width, int height, int64_t lineSize,
                      const TPictureRequest& request)
{
    TIFF* tif = file.Tiff();
    const int planes = layout.Planes ? layout.Samples : 1;
    const int64_t chunky = layout.Planes ? (int64_t(width) * layout.Samples * layout.Bits + 7) / 8 : 0;
    uint32_t rowsPerStrip = 0;
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    if (rowsPerStrip == 0)
        Fail(file.Source(), "unknown row layout");
    const int bandRows = int(std::clamp<int64_t>(BandBytes / lineSize, 1, height));
    TPictureRows target(width, height, request, layout.Format(), lineSize * bandRows * planes + chunky,
                        OrientationOf(tif));
    std::vector<std::vector<uint8_t>> bands(size_t(planes), std::vector<uint8_t>(size_t(lineSize * bandRows), 0));
    std::vector<const uint8_t*> planeRows(size_t(planes), nullptr);
    std::vector<uint8_t> together(size_t(chunky), 0);
    const bool swapped = TIFFIsByteSwapped(tif) != 0;
    for (int top = 0; top < height;) {
        if (!target.Wants(top)) {
            ++top;
            continue;
        }
        // The wanted rows from top on, within its strip and a band.
        int rows = 1;
        while (rows < bandRows && top + rows < height && (uint32_t(top) + uint32_t(rows)) % rowsPerStrip != 0 &&
               target.Wants(top + rows))
            ++rows;
        const uint64_t within = uint64_t(uint32_t(top) % rowsPerStrip) * uint64_t(lineSize);
        const uint64_t bytes = uint64_t(rows) * uint64_t(lineSize);
        for (int p = 0; p < planes; ++p) {
            uint8_t* band = bands[size_t(p)].data();
            const uint32_t strip = TIFFComputeStrip(tif, uint32_t(top), uint16_t(p));
            const uint64_t offset = strip < TIFFNumberOfStrips(tif) ? TIFFGetStrileOffset(tif, strip) : 0;
            // A strip shorter than its rows has lost its end, as one that
            // lies past the end of the file.
            if (strip >= TIFFNumberOfStrips(tif) || within + bytes > TIFFGetStrileByteCount(tif, strip) ||
                offset > UINT64_MAX - within - bytes ||
                ReadOriginAt(file.Source().Origin, band, bytes, offset + within) != bytes)
                Fail(file.Source(), "the data ends early");
            if (fillOrder == FILLORDER_LSB2MSB)
                TIFFReverseBits(band, tmsize_t(bytes));
            if (swapped && layout.Bits == 16)
                TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(band), tmsize_t(bytes / 2));
            else if (swapped && layout.Bits == 32)
                TIFFSwabArrayOfLong(reinterpret_cast<uint32_t*>(band), tmsize_t(bytes / 4));
            else if (swapped && layout.Bits == 64)
                TIFFSwabArrayOfDouble(reinterpret_cast<double*>(band), tmsize_t(bytes / 8));
        }
        for (int r = 0; r < rows; ++r) {
            for (int p = 0; p < planes; ++p)
                planeRows[size_t(p)] = bands[size_t(p)].data() + r * lineSize;
            PutRow(layout, planeRows, width, together.data(), target, top + r);
        }
        top += rows;
    }
    return target.Take();
}

// Rows in strips, a row at a time. Uncompressed strips are read a band at a
// time where they lie; compressed ones are decoded by libtiff, which holds
// a strip's stored bytes whole while it decodes its rows (this libtiff reads
// no strip in pieces). Planes are read each through a TIFF of their own, so
// that every plane's strips are decoded once, from their start, however
// many rows a strip holds.
QImage ReadStrips(const TOpened& file, const TLayout& layout, int width, int height, const TPictureRequest& request)
{
    TIFF* tif = file.Tiff();
    const int64_t lineSize = TIFFScanlineSize64(tif);
    const int planes = layout.Planes ? layout.Samples : 1;
    const int64_t chunky = layout.Planes ? (int64_t(width) * layout.Samples * layout.Bits + 7) / 8 : 0;
    if (lineSize <= 0 || lineSize < RunBytes(layout, width) || lineSize * planes + chunky > TTiffReader::MaxWorkBytes)
        Fail(file.Source(), "unknown row layout");
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_NONE)
        return ReadStoredRows(file, layout, width, height, lineSize, request);
    std::vector<std::unique_ptr<TOpened>> others;
    for (int p = 1; p < planes; ++p)
        others.push_back(std::make_unique<TOpened>(file.Source().Origin));
    TPictureRows target(width, height, request, layout.Format(), lineSize * planes + chunky + ChunkBytes(file) * planes,
                        OrientationOf(tif));
    std::vector<std::vector<uint8_t>> lines(size_t(planes), std::vector<uint8_t>(size_t(lineSize), 0));
    std::vector<const uint8_t*> planeRows;
    for (const auto& line : lines)
        planeRows.push_back(line.data());
    std::vector<uint8_t> together(size_t(chunky), 0);
    for (int y = 0; y < height; ++y) {
        for (int p = 0; p < planes; ++p) {
            const TOpened& reader = p == 0 ? file : *others[size_t(p - 1)];
            if (TIFFReadScanline(reader.Tiff(), lines[size_t(p)].data(), uint32_t(y), uint16_t(p)) < 0)
                Fail(reader.Source(), "the data ends early");
        }
        if (target.Wants(y))
            PutRow(layout, planeRows, width, together.data(), target, y);
    }
    return target.Take();
}

// True when the delivered picture samples any of the stored rows from top
// on: a reduced read skips a band or a row of tiles it samples none of.
bool WantsAnyRow(const TPictureRows& target, int64_t top, int rows)
{
    for (int r = 0; r < rows; ++r)
        if (target.Wants(int(top) + r))
            return true;
    return false;
}

// Tiles, one at a time (with its planes), each put in its place.
QImage ReadTiles(const TOpened& file, const TLayout& layout, int width, int height, const TPictureRequest& request)
{
    TIFF* tif = file.Tiff();
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
    const int64_t tileSize = TIFFTileSize64(tif), tileRow = TIFFTileRowSize64(tif);
    if (tileWidth == 0 || tileHeight == 0 || tileSize <= 0 || tileRow <= 0 || tileRow < RunBytes(layout, tileWidth) ||
        tileRow * tileHeight > tileSize)
        Fail(file.Source(), "unknown tile layout");
    const int planes = layout.Planes ? layout.Samples : 1;
    const int64_t chunky = layout.Planes ? (int64_t(tileWidth) * layout.Samples * layout.Bits + 7) / 8 : 0;
    const int64_t work = tileSize * planes + chunky + int64_t(tileWidth) * 4;
    if (work > TTiffReader::MaxWorkBytes)
        Fail(file.Source(), "the tiles are too large");
    TPictureRows target(width, height, request, layout.Format(), work + ChunkBytes(file) * planes, OrientationOf(tif));
    std::vector<std::vector<uint8_t>> tiles(size_t(planes), std::vector<uint8_t>(size_t(tileSize), 0));
    std::vector<const uint8_t*> planeRows(size_t(planes), nullptr);
    std::vector<uint8_t> together(size_t(chunky), 0);
    std::vector<QRgb> pixels(tileWidth);
    for (int64_t top = 0; top < height; top += tileHeight) {
        const int rows = int(std::min<int64_t>(tileHeight, height - top));
        if (!WantsAnyRow(target, top, rows))
            continue;  // a reduced read takes no row of these tiles
        for (int64_t left = 0; left < width; left += tileWidth) {
            const int count = int(std::min<int64_t>(tileWidth, width - left));
            for (int p = 0; p < planes; ++p)
                if (TIFFReadTile(tif, tiles[size_t(p)].data(), uint32_t(left), uint32_t(top), 0, uint16_t(p)) < 0)
                    Fail(file.Source(), "the data ends early");
            for (int r = 0; r < rows; ++r) {
                const int y = int(top) + r;
                if (!target.Wants(y))
                    continue;
                const uint8_t* row = tiles[0].data() + r * tileRow;
                if (layout.Planes) {
                    for (int p = 0; p < planes; ++p)
                        planeRows[size_t(p)] = tiles[size_t(p)].data() + r * tileRow;
                    Interleave(layout, planeRows, count, together.data());
                    row = together.data();
                }
                layout.Convert(row, count, pixels.data());
                target.PutPart(y, int(left), pixels.data(), count);
            }
        }
        for (int r = 0; r < rows; ++r)
            target.Put(int(top) + r);
    }
    return target.Take();
}

// The kinds libtiff's RGBA reading turns into 8-bit colour, a strip or a
// row of tiles at a time, in the order the file stores them: the rows are
// turned upright as they are placed, the same as on the other roads.
QImage ReadRgba(const TOpened& file, int width, int height, const TPictureRequest& request)
{
    TIFF* tif = file.Tiff();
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
    // Asked for the orientation it has, libtiff flips nothing: a band is
    // delivered as stored, its first row first.
    image.req_orientation = image.orientation;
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
    // A band is a strip or a row of tiles, or fewer rows when their colours
    // would take more than the work bound: libtiff then decodes such a strip
    // again from its start for each band.
    const uint32_t rasterRows = uint32_t(TTiffReader::MaxWorkBytes / (int64_t(width) * 4));
    bandHeight = std::min({std::max<uint32_t>(bandHeight, 1), uint32_t(height), rasterRows});
    const int64_t rasterBytes = int64_t(width) * bandHeight * 4;
    if (decoded <= 0 || decoded > TTiffReader::MaxWorkBytes)
        Fail(file.Source(), "the strips are too large");
    const bool alpha = image.alpha != 0;
    TPictureRows target(width, height, request, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32,
                        decoded + rasterBytes + ChunkBytes(file) * planes, OrientationOf(tif));
    std::vector<uint32_t> raster(size_t(width) * bandHeight);
    for (int64_t top = 0; top < height; top += bandHeight) {
        const int rows = int(std::min<int64_t>(bandHeight, height - top));
        if (!WantsAnyRow(target, top, rows))
            continue;
        image.row_offset = int(top);
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, raster.data(), uint32_t(width), uint32_t(rows)))
            Fail(file.Source(), "the data ends early");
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

namespace {

QImage ReadFrom(const TOrigin& origin, const TPictureRequest& request)
{
    const TOpened file(origin);
    TIFF* tif = file.Tiff();
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0)
        Fail(file.Source(), "the picture has no size");
    if (!PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);
    TLayout layout;
    if (DirectLayout(tif, layout)) {
        if (TIFFIsTiled(tif))
            return ReadTiles(file, layout, int(width), int(height), request);
        return ReadStrips(file, layout, int(width), int(height), request);
    }
    return ReadRgba(file, int(width), int(height), request);
}

}  // namespace

QImage TTiffReader::Read(const uint8_t* data, size_t size, const TPictureRequest& request)
{
    if (!CanRead(data, size))
        throw Exception("Unknown picture format");
    TOrigin origin;
    origin.Data = data;
    origin.Size = size;
    return ReadFrom(origin, request);
}

QImage TTiffReader::ReadFile(int fd, int64_t size, const TPictureRequest& request)
{
    uint8_t head[4] = {};
    if (fd < 0 || size < int64_t(sizeof head) || ReadFileAt(fd, head, sizeof head, 0) != sizeof head ||
        !CanRead(head, sizeof head))
        throw Exception("Unknown picture format");
    TOrigin origin;
    origin.Fd = fd;
    origin.Size = uint64_t(size);
    return ReadFrom(origin, request);
}
