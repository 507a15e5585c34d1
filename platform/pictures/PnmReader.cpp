/*
 * Decodes PBM, PGM and PPM pictures held in memory into RGB32. Read takes the kind from the
 * signature's digit and parses width, height and maximum value with a TText over the header.
 * Before any pixel row exists, it refuses empty or oversize pictures, out-of-range maxima and data
 * too short for the declared pixels. Each row is then read from raw bytes at a fixed offset or
 * from a second TText over the plain numbers, scaled to 8 bits, written through the TPictureRows
 * target and handed on with Put.
 */
#include "platform/pictures/PnmReader.h"

#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"

#include <algorithm>
#include <vector>

namespace {

[[noreturn]] void Refuse(const char* why)
{
    throw Exception(AnsiString("Cannot read the picture: ") + why);
}

bool IsSpace(uint8_t c)
{
    // These are the six C whitespace characters; CanRead also requires one after the signature, so
    // "P6" followed by a digit is not taken.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The bytes after the header, read as the plain and header forms read them:
// whitespace and comments (from "#" to the end of the line) between tokens.
class TText {
public:
    TText(const uint8_t* data, size_t size, size_t position) : FData(data), FSize(size), FPosition(position) {}

    // Skips whitespace and comments; false at the end of the data.
    bool SkipSpace()
    {
        while (FPosition < FSize) {
            const uint8_t c = FData[FPosition];
            if (c == '#') {
                while (FPosition < FSize && FData[FPosition] != '\n' && FData[FPosition] != '\r')
                    ++FPosition;
            } else if (IsSpace(c)) {
                ++FPosition;
            } else {
                return true;
            }
        }
        return false;
    }

    // A decimal number, saturated at limit.
    uint32_t Number(uint32_t limit)
    {
        if (!SkipSpace() || FData[FPosition] < '0' || FData[FPosition] > '9')
            Refuse("a number is missing");
        // Widened before each step, so a long number stays at the limit
        // instead of wrapping round to a small one.
        uint64_t value = 0;
        while (FPosition < FSize && FData[FPosition] >= '0' && FData[FPosition] <= '9') {
            // With limit 65536, the digits 99999 reach 9999, then min(65536, 99999) gives 65536,
            // and further digits keep it there; because the limit is one above the largest
            // accepted maximum, an oversize value still reaches the range check in Read.
            value = std::min<uint64_t>(limit, value * 10 + uint64_t(FData[FPosition] - '0'));
            ++FPosition;
        }
        return uint32_t(value);
    }

    // One bit of a plain bitmap: "0" or "1", whitespace between them or not.
    uint32_t Bit()
    {
        // Bits are taken one character at a time, so "0110" without spaces gives four pixels.
        if (!SkipSpace() || (FData[FPosition] != '0' && FData[FPosition] != '1'))
            Refuse("a pixel is missing");
        return FData[FPosition++] == '1';
    }

    size_t Position() const { return FPosition; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPosition;
};

}  // namespace

bool TPnmReader::CanRead(const uint8_t* data, size_t size)
{
    return data && size >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6' && IsSpace(data[2]);
}

QByteArray TPnmReader::Format(const uint8_t* data, size_t size)
{
    if (!CanRead(data, size))
        return QByteArray();
    // P1 and P4 give 0, P2 and P5 give 1, P3 and P6 give 2: for example '5' - '1' is 4, and 4 % 3
    // is 1, a greymap.
    const int kind = (data[1] - '1') % 3;
    return kind == 0 ? "pbm" : kind == 1 ? "pgm" : "ppm";
}

QImage TPnmReader::Read(const uint8_t* data, size_t size, const TPictureRequest& request)
{
    if (!CanRead(data, size))
        Refuse("unknown header");
    const bool raw = data[1] >= '4';
    const int kind = (data[1] - '1') % 3;  // 0 bitmap, 1 greymap, 2 pixmap
    const int channels = kind == 2 ? 3 : 1;
    TText text(data, size, 2);
    // Saturating at UINT32_MAX keeps a huge width or height huge, so the bound check refuses it
    // instead of a wrapped small value.
    const uint32_t width = text.Number(UINT32_MAX), height = text.Number(UINT32_MAX);
    const uint32_t maxValue = kind == 0 ? 1 : text.Number(65536);
    if (width == 0 || height == 0)
        Refuse("the picture has no pixels");
    if (!PictureWithinBounds(width, height))
        throw Exception(PictureTooLargeMessage);
    // A maximum of zero would divide by zero in scale, and values above 65535 do not fit two-byte
    // samples.
    if (maxValue == 0 || maxValue > 65535)
        Refuse("the maximum value is out of range");
    // Raw pixels start after one whitespace character.
    size_t position = text.Position();
    if (raw) {
        if (position >= size || !IsSpace(data[position]))
            Refuse("the header does not end");
        ++position;
    }
    const int64_t samples = int64_t(width) * channels;
    const int sampleBytes = maxValue > 255 ? 2 : 1;
    // Raw bitmap rows pack eight pixels a byte, rounded up, so a width of 10 takes 2 bytes; a
    // 10-pixel pixmap with maximum 1000 takes 10 * 3 * 2 = 60 bytes.
    const int64_t rowBytes = kind == 0 ? (int64_t(width) + 7) / 8 : samples * sampleBytes;
    // The fewest bytes the pixels can take: a plain bitmap needs a
    // character a pixel, plain numbers a digit and a separator each.
    const int64_t least = raw ? rowBytes * height : kind == 0 ? int64_t(width) * height : 2 * samples * height - 1;
    // For a plain 3 by 2 greymap, least is 2 * 3 * 2 - 1 = 11, the length of "1 2 3 4 5 6";
    // position never passes size, so the subtraction cannot wrap.
    if (least > int64_t(size - position))
        Refuse("the data ends early");

    const auto scale = [maxValue](uint32_t v) {
        v = std::min(v, maxValue);
        // Values are clamped to the maximum, then rounded to 0..255: with maximum 1000, the value
        // 500 gives (127500 + 500) / 1000 = 128, and v * 255 fits 32 bits for v up to 65535.
        return maxValue == 255 ? int(v) : int((v * 255 + maxValue / 2) / maxValue);
    };
    TPictureRows target(int(width), int(height), request, QImage::Format_RGB32, samples * 4);
    std::vector<uint32_t> values(static_cast<size_t>(samples));
    TText plain(data, size, position);
    for (uint32_t y = 0; y < height; ++y) {
        const bool wanted = target.Wants(int(y));
        if (raw) {
            // A raw row's place follows from y alone, and the length check keeps it inside the
            // data, so an unwanted row is passed over without reading it.
            const uint8_t* row = data + position + size_t(y) * size_t(rowBytes);
            if (!wanted)
                continue;
            QRgb* out = target.Row(int(y));
            for (uint32_t x = 0; x < width; ++x) {
                if (kind == 0) {
                    // The highest bit of each byte is the leftmost pixel, and a set bit is black:
                    // pixel 10 is bit 5 of byte 1.
                    out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                    continue;
                }
                for (int c = 0; c < channels; ++c) {
                    const int64_t i = int64_t(x) * channels + c;
                    values[size_t(c)] = sampleBytes == 2 ? uint32_t(row[2 * i] << 8 | row[2 * i + 1]) : row[i];
                }
                const int r = scale(values[0]);
                out[x] = channels == 3 ? qRgb(r, scale(values[1]), scale(values[2])) : qRgb(r, r, r);
            }
        } else {
            // Plain values are found only by parsing the ones before them, so every row is parsed
            // even when it is not wanted.
            for (int64_t i = 0; i < samples; ++i)
                values[size_t(i)] = kind == 0 ? plain.Bit() : plain.Number(65536);
            if (!wanted) {
                target.Put(int(y));
                continue;
            }
            QRgb* out = target.Row(int(y));
            for (uint32_t x = 0; x < width; ++x) {
                if (kind == 0) {
                    out[x] = values[x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                } else if (channels == 3) {
                    out[x] = qRgb(scale(values[3 * x]), scale(values[3 * x + 1]), scale(values[3 * x + 2]));
                } else {
                    const int v = scale(values[x]);
                    out[x] = qRgb(v, v, v);
                }
            }
        }
        target.Put(int(y));
    }
    return target.Take();
}
