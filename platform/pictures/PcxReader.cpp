/*
 * Decodes PCX files into the picture a TPictureRows delivers. ParseHeader reads the fixed 128-byte
 * header and accepts only the run-length kinds listed below it. Read checks the size, the scan
 * line length and whether the packed data could hold the picture, builds the palette, then has
 * TUnpacker expand one stored line (all planes) at a time into a reused buffer and converts only
 * the lines the target wants. Every inconsistency throws through Refuse.
 */
#include "platform/pictures/PcxReader.h"

#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t HeaderSize = 128;
constexpr size_t TrailingPaletteSize = 769;  // marker 0x0C and 256 RGB triples

struct TPcxHeader {
    int Version = 0;
    int Encoding = 0;
    int BitsPerPixel = 0;
    int Planes = 0;
    int BytesPerLine = 0;
    int Width = 0;
    int Height = 0;
};

int Word(const uint8_t* p)
{
    // Little-endian 16-bit word: bytes 0x34 0x12 give 0x1234.
    return p[0] | (p[1] << 8);
}

bool ParseHeader(const uint8_t* data, size_t size, TPcxHeader& h)
{
    if (!data || size < HeaderSize || data[0] != 0x0A)
        return false;
    h.Version = data[1];
    h.Encoding = data[2];
    h.BitsPerPixel = data[3];
    h.Planes = data[65];
    h.BytesPerLine = Word(data + 66);
    // The window's bounds are inclusive; each may be 0 to 65535, so the width here can reach 65536
    // and is bounded only later in Read.
    const int xMin = Word(data + 4), yMin = Word(data + 6), xMax = Word(data + 8), yMax = Word(data + 10);
    if (h.Version != 0 && h.Version != 2 && h.Version != 3 && h.Version != 4 && h.Version != 5)
        return false;
    if (h.Encoding != 1)
        return false;
    const bool knownKind = (h.BitsPerPixel == 1 && (h.Planes == 1 || h.Planes == 4)) ||
                           (h.BitsPerPixel == 4 && h.Planes == 1) ||
                           (h.BitsPerPixel == 8 && (h.Planes == 1 || h.Planes == 3));
    if (!knownKind)
        return false;
    if (xMax < xMin || yMax < yMin)
        return false;
    // Inclusive bounds: xMin 0 and xMax 639 give a width of 640.
    h.Width = xMax - xMin + 1;
    h.Height = yMax - yMin + 1;
    return true;
}

[[noreturn]] void Refuse(const char* why)
{
    throw Exception(AnsiString("Invalid PCX picture: ") + why);
}

// Expands the run-length coded scan lines, a line at a time. Runs may
// continue across scan lines, as many writers do.
class TUnpacker {
public:
    TUnpacker(const uint8_t* begin, const uint8_t* end) : FNext(begin), FEnd(end) {}

    void Line(uint8_t* out, size_t count)
    {
        size_t o = 0;
        while (o < count) {
            if (FRun > 0) {
                // A run left over from the previous line is spent first, so a run may fill the end
                // of one line and the start of the next.
                const size_t n = std::min(FRun, count - o);
                std::fill_n(out + o, n, FValue);
                o += n;
                FRun -= n;
                continue;
            }
            if (FNext >= FEnd)
                Refuse("the picture data ends early");
            const uint8_t c = *FNext++;
            // Top two bits set mark a run: the low six bits count (0 to 63) and the next byte is
            // the value, so 0xC5 0x20 gives five bytes 0x20; a count of 0 gives none. Any other
            // byte is itself one pixel byte.
            if ((c & 0xC0) == 0xC0) {
                if (FNext >= FEnd)
                    Refuse("the picture data ends early");
                FRun = c & 0x3F;
                FValue = *FNext++;
            } else {
                out[o++] = c;
            }
        }
    }

private:
    const uint8_t* FNext;
    const uint8_t* FEnd;
    size_t FRun = 0;
    uint8_t FValue = 0;
};

}  // namespace

bool TPcxReader::CanRead(const uint8_t* data, size_t size)
{
    TPcxHeader h;
    return ParseHeader(data, size, h);
}

QImage TPcxReader::Read(const uint8_t* data, size_t size, const TPictureRequest& request)
{
    TPcxHeader h;
    if (!ParseHeader(data, size, h))
        Refuse("unknown header");
    if (!PictureWithinBounds(h.Width, h.Height))
        Refuse("the picture is too large");
    // Bytes one plane needs per line: a width of 13 at 1 bit gives (13 + 7) / 8 = 2.
    const int64_t needed = (int64_t(h.Width) * h.BitsPerPixel + 7) / 8;
    if (h.BytesPerLine < needed)
        Refuse("the scan lines are shorter than the picture");

    const uint8_t* begin = data + HeaderSize;
    const uint8_t* end = data + size;
    const bool trailingPalette = h.BitsPerPixel == 8 && h.Planes == 1;
    if (trailingPalette) {
        // The palette is a 0x0C marker and 768 bytes at the file's very end; cutting end before it
        // keeps the unpacker from reading palette bytes as pixels.
        if (size < HeaderSize + TrailingPaletteSize || data[size - TrailingPaletteSize] != 0x0C)
            Refuse("the 256-colour palette is missing");
        end = data + size - TrailingPaletteSize;
    }

    // A run gives at most 63 bytes for two bytes of input: a picture that
    // claims more than its data can hold is refused before allocating.
    const int64_t lineBytes = int64_t(h.BytesPerLine) * h.Planes;
    const int64_t total = lineBytes * h.Height;
    // Literal bytes give one byte each and runs at most 63 for two, so 1000 data bytes can give at
    // most 31500 + 63 = 31563 bytes.
    if (total > int64_t(end - begin) * 63 / 2 + 63)
        Refuse("the picture data ends early");

    QRgb palette[256];
    if (trailingPalette) {
        const uint8_t* p = data + size - TrailingPaletteSize + 1;
        for (int i = 0; i < 256; ++i)
            palette[i] = qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    } else if (h.BitsPerPixel == 1 && h.Planes == 1) {
        palette[0] = qRgb(0, 0, 0);
        palette[1] = qRgb(255, 255, 255);
    } else {
        // The header's 16-colour palette: 16 RGB triples from offset 16.
        const uint8_t* p = data + 16;
        for (int i = 0; i < 16; ++i)
            palette[i] = qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    }

    // The unpacked line buffer is announced as the reader's own working memory.
    TPictureRows target(h.Width, h.Height, request, QImage::Format_RGB32, lineBytes);
    std::vector<uint8_t> line(size_t(lineBytes), 0);
    TUnpacker unpacker(begin, end);
    const int bpl = h.BytesPerLine;
    for (int y = 0; y < h.Height; ++y) {
        // Every line is unpacked, wanted or not, because runs cross lines and each line starts
        // where the previous one ended in the stream.
        unpacker.Line(line.data(), line.size());
        if (!target.Wants(y))
            continue;
        const uint8_t* row = line.data();
        QRgb* out = target.Row(y);
        for (int x = 0; x < h.Width; ++x) {
            if (h.Planes == 3) {
                // Planes follow one another in the line, bpl bytes each: red, then green, then
                // blue.
                out[x] = qRgb(row[x], row[bpl + x], row[2 * bpl + x]);
            } else if (h.BitsPerPixel == 8) {
                out[x] = palette[row[x]];
            } else if (h.BitsPerPixel == 4) {
                // Two pixels per byte, the high nibble first: even x takes bits 7 to 4.
                out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            } else {
                int index = 0;
                for (int plane = 0; plane < h.Planes; ++plane)
                    index |= ((row[plane * bpl + (x >> 3)] >> (7 - (x & 7))) & 1) << plane;
                out[x] = palette[index];
            }
        }
        // Put after converting; Take throws if any wanted line was never put.
        target.Put(y);
    }
    return target.Take();
}
