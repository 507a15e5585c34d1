/*
 * Reads Targa pictures held in memory. CanRead and Size check the 18-byte header's fields at fixed
 * offsets. Read works out from the image type and depths how pixels and map entries are stored.
 * Before decoding, it confirms the file holds every pixel, walking run-length packets to find
 * where they end. It then builds the palette of a mapped picture and decodes rows in stored order,
 * bottom row first unless the descriptor says otherwise, into a TPictureRows target, reversing
 * right-to-left rows.
 */
#include "platform/pictures/TargaReader.h"
#include "platform/Exception.h"

#include "platform/pictures/PictureBounds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t HeaderSize = 18;

uint16_t Get16(const uint8_t* p)
{
    // Targa stores 16-bit fields little-endian, low byte first.
    return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

bool TTargaReader::CanRead(const uint8_t* data, size_t size)
{
    if (!data || size < HeaderSize)
        return false;
    const int mapType = data[1], imageType = data[2], depth = data[16];
    const bool knownType =
        imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    const bool mapped = imageType == 1 || imageType == 9;
    // A colour-mapped picture has a map; the others may carry one unused.
    return mapType <= 1 && (!mapped || mapType == 1) && knownType && knownDepth && Get16(data + 12) > 0 &&
           Get16(data + 14) > 0;
}

QSize TTargaReader::Size(const uint8_t* data, size_t size)
{
    if (!CanRead(data, size))
        return QSize();
    return QSize(Get16(data + 12), Get16(data + 14));
}

namespace {

// The ways a Targa pixel (or colour-map entry) is stored.
enum class TPixelKind { Grey, GreyAlpha, Rgb16, Bgr, Bgra };

// Sixteen bits mean grey with alpha only when grey is passed, which Read does for types 3 and 11;
// otherwise 15 and 16 bits both hold five bits per colour.
bool KindOf(int bits, bool grey, TPixelKind& kind)
{
    switch (bits) {
    case 8:
        kind = TPixelKind::Grey;
        return true;
    case 16:
        if (grey) {
            kind = TPixelKind::GreyAlpha;
            return true;
        }
        [[fallthrough]];
    case 15:
        kind = TPixelKind::Rgb16;
        return true;
    case 24:
        kind = TPixelKind::Bgr;
        return true;
    case 32:
        kind = TPixelKind::Bgra;
        return true;
    default:
        return false;
    }
}

int BytesOf(TPixelKind kind)
{
    switch (kind) {
    case TPixelKind::Grey:
        return 1;
    case TPixelKind::GreyAlpha:
    case TPixelKind::Rgb16:
        return 2;
    case TPixelKind::Bgr:
        return 3;
    default:
        return 4;
    }
}

int Scale5(int v)
{
    // Stretches 5 bits to 8: 31 gives 255, 16 gives 131.
    return v * 255 / 31;
}

QRgb PixelOf(const uint8_t* p, TPixelKind kind, bool alpha)
{
    switch (kind) {
    case TPixelKind::Grey:
    case TPixelKind::GreyAlpha:
        return qRgb(p[0], p[0], p[0]);
    case TPixelKind::Rgb16: {
        const int v = Get16(p);
        // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the top bit is ignored, so
        // 0x7FFF and 0xFFFF are both white.
        return qRgb(Scale5((v >> 10) & 31), Scale5((v >> 5) & 31), Scale5(v & 31));
    }
    case TPixelKind::Bgr:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

}  // namespace

QImage TTargaReader::Read(const uint8_t* data, size_t size, const TPictureRequest& request)
{
    if (!CanRead(data, size) || size > size_t(INT32_MAX))
        throw Exception("Unknown picture format");
    const QSize dimensions = Size(data, size);
    const int width = dimensions.width(), height = dimensions.height();
    if (!PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);
    const bool mapped = data[1] == 1 && (data[2] == 1 || data[2] == 9);
    const bool rle = data[2] >= 9;
    const int depth = data[16];
    // Pixels are colour-map indices of 8 or 16 bits, or colours.
    TPixelKind kind = TPixelKind::Grey, mapKind = TPixelKind::Grey;
    if (mapped) {
        // Indices must be 8 or 16 bits, byte 7 gives the bits of a map entry, and the entry count
        // at offset 5 must not be zero.
        if ((depth != 8 && depth != 16) || !KindOf(data[7], false, mapKind) || Get16(data + 5) == 0)
            throw Exception("Cannot read the picture: unknown colour map");
    } else if (!KindOf(depth, data[2] == 3 || data[2] == 11, kind)) {
        throw Exception("Unknown picture format");
    }
    // The pixels must be there, every one: a file cut short is refused,
    // not completed with made-up pixels. Run-length coded packets are
    // walked (not decoded) to find where the pixels end.
    const int64_t pixelBytes = (depth + 7) / 8;
    // A map is skipped even when the picture does not use it: 256 entries of 24 bits take 768
    // bytes, so the pixels start at 18 plus the ID length in byte 0 plus 768.
    const int64_t mapBytes = data[1] ? int64_t(Get16(data + 5)) * ((data[7] + 7) / 8) : 0;
    const int64_t start = int64_t(HeaderSize) + data[0] + mapBytes;
    const int64_t count = int64_t(width) * height;
    int64_t end = start + count * pixelBytes;
    if (rle) {
        end = start;
        int64_t left = count;
        // A header byte's low seven bits plus one give the pixel count; 0x83 repeats one stored
        // pixel 4 times, while 0x03 is followed by 4 pixels. The walk stops at the data's end, and
        // pixels still left push end past size so the check below refuses the file.
        while (left > 0 && end < int64_t(size)) {
            const int header = data[end++];
            const int64_t n = (header & 0x7F) + 1;
            end += header & 0x80 ? pixelBytes : n * pixelBytes;
            left -= n;
        }
        if (left > 0)
            end = int64_t(size) + 1;
    }
    if (end > int64_t(size))
        throw Exception("Cannot read the picture: the file is cut short");
    // 32-bit pixels keep alpha only when the header says they have
    // attribute bits; many programs leave them 0 and mean opaque.
    const bool alpha = depth == 32 && (data[17] & 0x0F) != 0;
    std::vector<QRgb> palette;
    int mapFirst = 0;
    if (mapped) {
        // Stored indices count from this first entry, held at offset 3.
        mapFirst = Get16(data + 3);
        const uint8_t* entry = data + HeaderSize + data[0];
        palette.resize(Get16(data + 5));
        for (QRgb& colour : palette) {
            colour = PixelOf(entry, mapKind, false);
            entry += BytesOf(mapKind);
        }
    }
    // The colour of the pixel stored at p.
    const auto colourAt = [&](const uint8_t* p) {
        if (!mapped)
            return PixelOf(p, kind, alpha);
        const int index = (depth == 8 ? p[0] : Get16(p)) - mapFirst;
        // An index outside the map takes entry 0 instead of reading past the palette.
        return palette[index >= 0 && size_t(index) < palette.size() ? size_t(index) : 0];
    };

    // Rows are stored from the bottom and each from the left, unless the
    // descriptor says otherwise.
    const bool topDown = (data[17] & 0x20) != 0;
    const bool rightToLeft = (data[17] & 0x10) != 0;
    TPictureRows target(width, height, request, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const uint8_t* p = data + start;
    // The run count is kept across rows because a packet may run over a row's end.
    int runLeft = 0;  // pixels left in the current packet
    bool repeat = false;
    QRgb repeated = 0;
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        // An unwanted row gets no line, but its pixels are still stepped over so p stays at the
        // next row's data.
        QRgb* line = target.Wants(y) ? target.Row(y) : nullptr;
        if (!rle) {
            if (line)
                for (int x = 0; x < width; ++x)
                    line[x] = colourAt(p + x * pixelBytes);
            p += width * pixelBytes;
        } else {
            for (int x = 0; x < width; ++x) {
                if (runLeft == 0) {
                    const int header = *p++;
                    runLeft = (header & 0x7F) + 1;
                    repeat = (header & 0x80) != 0;
                    if (repeat) {
                        // A repeat packet stores its one pixel right after the header, and it is
                        // read once for the whole run.
                        repeated = colourAt(p);
                        p += pixelBytes;
                    }
                }
                QRgb colour = repeated;
                if (!repeat) {
                    if (line)
                        colour = colourAt(p);
                    p += pixelBytes;
                }
                if (line)
                    line[x] = colour;
                --runLeft;
            }
        }
        // Right-to-left rows were filled from index 0 in stored order, so reversing turns them the
        // right way round.
        if (line && rightToLeft)
            std::reverse(line, line + width);
        target.Put(y);
    }
    return target.Take();
}
