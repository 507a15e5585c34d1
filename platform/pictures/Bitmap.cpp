#include "platform/pictures/Bitmap.h"
#include "platform/Exception.h"
#include "platform/pictures/PictureBounds.h"
#include "platform/streams/Stream.h"
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const char* const kInvalidBitmap = "Bitmap image is not valid";
const char* const kTooLarge = "Bitmap image is too large";
const char* const kOutOfResources = "Out of system resources";

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// One colour channel described by a bit mask, scaled to 8 bits.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    explicit TChannel(uint32_t mask) : Mask(mask)
    {
        if (mask) {
            Shift = std::countr_zero(mask);
            Max = (mask >> Shift);
        }
    }
    uint32_t Get(uint32_t pixel) const
    {
        if (!Max)
            return 0;
        return uint32_t(uint64_t((pixel & Mask) >> Shift) * 255 / Max);
    }
};

void ReadExactly(TStream& stream, uint8_t* buffer, int64_t count)
{
    if (stream.Remaining() < count)
        throw Exception(kInvalidBitmap);
    stream.ReadBuffer(buffer, count);
}

int64_t RowStride(int64_t width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Rows whose bytes are blue, green, red (and an unused fourth byte) in
// order: the channels go to the pixel unscaled, and the pixel is opaque.
void CopyRow24(QRgb* dst, const uint8_t* src, int64_t width)
{
    for (int64_t x = 0; x < width; ++x, src += 3)
        dst[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
}

void CopyRow32(QRgb* dst, const uint8_t* src, int64_t width)
{
    // A 32-bit pixel in memory is blue, green, red, alpha on a little-endian
    // machine, as the row is; only the fourth byte changes.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(dst, src, size_t(width) * 4);
        for (int64_t x = 0; x < width; ++x)
            dst[x] |= 0xFF000000u;
    } else {
        for (int64_t x = 0; x < width; ++x)
            dst[x] = 0xFF000000u | (Get32(src + 4 * x) & 0x00FFFFFFu);
    }
}

// Run-length coded rows (4 or 8 bits per pixel) into the picture, bottom
// row first, each row handed on once it is complete. Pixels the data passes
// over (a row ended early, a jump, the picture ended early) take the first
// palette colour, so the same bytes always give the same picture. Runs past
// the right edge are cut there. Data that ends before the end-of-picture
// code with rows still to come is a file cut short and refused.
void DecodeRle(const uint8_t* data, size_t size, int bpp, const std::vector<QRgb>& palette, TPictureRows& rows)
{
    const int width = rows.Width(), height = rows.Height();
    int x = 0, y = 0;      // y counts rows from the bottom
    QRgb* line = nullptr;  // the row being decoded, when the picture takes it
    const auto begin = [&] {
        const int row = height - 1 - y;
        line = rows.Wants(row) ? rows.Row(row) : nullptr;
        if (line)
            std::fill(line, line + width, palette[0]);
    };
    // Ends the current row and starts the next one.
    const auto nextRow = [&] {
        rows.Put(height - 1 - y);
        x = 0;
        if (++y < height)
            begin();
    };
    // Positions past the right or top edge stay there: nothing is drawn.
    const auto put = [&](unsigned index) {
        if (x >= width)
            return;
        if (line)
            line[x] = palette[index];
        ++x;
    };
    begin();
    size_t pos = 0;
    while (y < height) {
        if (size - pos < 2)
            throw Exception(kInvalidBitmap);
        const unsigned count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // A run: one index, or two alternating ones at 4 bits per pixel.
            for (unsigned i = 0; i < count && x < width; ++i)
                put(bpp == 8 ? value : (i & 1) ? (value & 15) : (value >> 4));
            continue;
        }
        if (value == 0) {  // end of row
            nextRow();
        } else if (value == 1) {  // end of picture: the rows left keep the first colour
            while (y < height)
                nextRow();
        } else if (value == 2) {  // jump right and up
            if (size - pos < 2)
                throw Exception(kInvalidBitmap);
            const int right = data[pos], up = data[pos + 1];
            pos += 2;
            const int column = std::min(width, x + right);
            for (int i = 0; i < up && y < height; ++i)
                nextRow();
            x = column;
        } else {  // literal pixels, padded to a 16-bit boundary
            const size_t bytes = bpp == 8 ? value : (value + 1) / 2;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (size - pos < padded)
                throw Exception(kInvalidBitmap);
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t b = data[pos + (bpp == 8 ? i : i / 2)];
                put(bpp == 8 ? b : (i & 1) ? (b & 15) : (b >> 4));
            }
            pos += padded;
        }
    }
}

// Sets the resolution every bitmap of the program has: 96 dpi.
QImage AtScreenResolution(QImage image)
{
    if (!image.isNull()) {
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
    }
    return image;
}

// A BMP file read: the picture (null when a side is 0), the size its header
// gives and the pixel format its depth means.
struct TBmpPicture {
    QImage Image;
    int Width = 0;
    int Rows = 0;
    TPixelFormat Format = pf24bit;
};

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width)
{
    SetSize(width, FHeight);
}
void TBitmap::SetHeight(int height)
{
    SetSize(FWidth, height);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    if (!PictureWithinBounds(width, height))
        throw Exception(kOutOfResources);
    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            throw Exception(kOutOfResources);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(0xFFFFFFFFu);
        if (!FImage.isNull()) {
            int w = std::min(width, FImage.width()), h = std::min(height, FImage.height());
            for (int y = 0; y < h; ++y)
                std::memcpy(image.scanLine(y), FImage.constScanLine(y), size_t(w) * 4);
        }
    }
    FImage = std::move(image);
    FWidth = width;
    FHeight = height;
}

TColor TBitmap::TransparentColor() const
{
    if (Empty())
        return clWhite;
    QRgb p = FImage.pixel(0, FHeight - 1);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void TBitmap::Assign(const TBitmap& other)
{
    if (&other == this)
        return;
    FImage = other.FImage.copy();
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    FPixelFormat = other.FPixelFormat;
    FTransparent = other.FTransparent;
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(&FImage);
    return FCanvas.get();
}

void TBitmap::SetImage(QImage image)
{
    if (image.isNull()) {
        FImage = QImage();
        FWidth = FHeight = 0;
        return;
    }
    if (!PictureWithinBounds(image.width(), image.height()))
        throw Exception(kOutOfResources);
    // Converting an RGB32 picture would only share it, and setting the
    // resolution on a shared picture copies it: a picture that is already
    // RGB32 is taken as it is.
    QImage converted =
        image.format() == QImage::Format_RGB32 ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        throw Exception(kOutOfResources);
    if (converted.dotsPerMeterX() != 3780)
        converted.setDotsPerMeterX(3780);
    if (converted.dotsPerMeterY() != 3780)
        converted.setDotsPerMeterY(3780);
    FImage = std::move(converted);
    FWidth = FImage.width();
    FHeight = FImage.height();
}

namespace {

// What a BMP file's headers say about its pixels.
struct TBmpHeader {
    int64_t Width = 0;
    int64_t Rows = 0;
    bool TopDown = false;
    int Bpp = 0;
    bool Rle = false;
    // Bit masks of red, green, blue and alpha in a 16 or 32-bit pixel; the
    // alpha mask only where the header gives one.
    uint32_t Masks[4] = {0, 0, 0, 0};
    std::vector<QRgb> Palette;  // 1, 4 and 8 bits per pixel: every index has a colour
};

// The palette of a 1, 4 or 8-bit picture after its info header: the
// colours the header says it uses (all of them when it says 0), each in
// entrySize bytes; indices beyond them are black.
std::vector<QRgb> ReadPalette(TStream& stream, int bpp, uint32_t colorsUsed, int entrySize)
{
    const uint32_t entries = colorsUsed ? colorsUsed : (1u << bpp);
    if (entries > (1u << bpp))
        throw Exception(kInvalidBitmap);
    std::vector<uint8_t> raw(size_t(entries) * size_t(entrySize));
    ReadExactly(stream, raw.data(), int64_t(raw.size()));
    std::vector<QRgb> palette;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = raw.data() + size_t(i) * size_t(entrySize);
        palette.push_back(qRgb(e[2], e[1], e[0]));
    }
    palette.resize(size_t(1) << bpp, qRgb(0, 0, 0));
    return palette;
}

// The file header and info header at the stream's position, with the bit
// masks and the palette; the stream is left at the first row. Refuses
// damaged headers and pictures beyond the bound before anything is
// allocated for the pixels.
TBmpHeader ReadBmpHeader(TStream& stream)
{
    const int64_t start = stream.Position();
    uint8_t fileHeader[14];
    ReadExactly(stream, fileHeader, 14);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        throw Exception(kInvalidBitmap);
    const uint32_t offBits = Get32(fileHeader + 10);

    uint8_t info[124] = {};
    ReadExactly(stream, info, 4);
    const uint32_t infoSize = Get32(info);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        throw Exception(kInvalidBitmap);
    ReadExactly(stream, info + 4, infoSize - 4);

    TBmpHeader header;
    int64_t height;
    uint32_t compression = 0, colorsUsed = 0;
    if (infoSize == 12) {
        header.Width = Get16(info + 4);
        height = int16_t(Get16(info + 6));
        header.Bpp = Get16(info + 10);
    } else {
        header.Width = int32_t(Get32(info + 4));
        height = int32_t(Get32(info + 8));
        header.Bpp = Get16(info + 14);
        compression = Get32(info + 16);
        colorsUsed = Get32(info + 32);
        for (int i = 0; i < 4; ++i)
            if (infoSize >= 40 + 4 * uint32_t(i + 1))
                header.Masks[i] = Get32(info + 40 + 4 * i);
    }
    const int bpp = header.Bpp;
    header.TopDown = height < 0;
    header.Rows = header.TopDown ? -height : height;
    if (header.Width < 0)
        throw Exception(kInvalidBitmap);
    // The size decides before anything is allocated for the pixels.
    if (!PictureWithinBounds(header.Width, header.Rows))
        throw Exception(kTooLarge);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw Exception(kInvalidBitmap);
    // Uncompressed, bit fields (16 or 32 bits) or run-length coded (8 or 4
    // bits, bottom-up).
    header.Rle = (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4);
    if (compression != 0 && !header.Rle && !(compression == 3 && (bpp == 16 || bpp == 32)))
        throw Exception(kInvalidBitmap);
    if (header.Rle && header.TopDown)
        throw Exception(kInvalidBitmap);
    if (compression == 3 && infoSize == 40) {
        uint8_t m[12];
        ReadExactly(stream, m, 12);
        for (int i = 0; i < 3; ++i)
            header.Masks[i] = Get32(m + 4 * i);
    } else if (compression == 0 && (bpp == 16 || bpp == 32)) {
        // Uncompressed pixels have fixed colour masks; an alpha mask given
        // by a later header still says where their alpha is.
        const bool wide = bpp == 32;
        header.Masks[0] = wide ? 0xFF0000 : 0x7C00;
        header.Masks[1] = wide ? 0x00FF00 : 0x03E0;
        header.Masks[2] = wide ? 0x0000FF : 0x001F;
    }
    // An alpha mask counts only where it lies in the pixel, apart from the
    // colours.
    const uint32_t pixelBits = bpp == 32 ? 0xFFFFFFFFu : bpp == 16 ? 0xFFFFu : 0;
    if ((header.Masks[3] & ~pixelBits) || (header.Masks[3] & (header.Masks[0] | header.Masks[1] | header.Masks[2])))
        header.Masks[3] = 0;

    if (bpp <= 8)
        header.Palette = ReadPalette(stream, bpp, colorsUsed, infoSize == 12 ? 3 : 4);

    // The rows start at the file header's offset when it lies beyond the
    // headers read so far.
    const int64_t headersEnd = stream.Position() - start;
    if (offBits > headersEnd) {
        if (offBits - headersEnd > stream.Remaining())
            throw Exception("Stream read error");
        stream.SetPosition(start + offBits);
    }
    return header;
}

// Run-length coded rows: they take the rest of the stream; a stream in
// memory is decoded where it lies.
QImage ReadRleRows(TStream& stream, const TBmpHeader& header, const TPictureRequest& request)
{
    const int64_t size = stream.Remaining();
    std::vector<uint8_t> copy;
    const uint8_t* data = nullptr;
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        data = memory->Memory() + memory->Position();
    } else {
        copy.resize(static_cast<size_t>(size));
        stream.ReadBuffer(copy.data(), size);
        data = copy.data();
    }
    QImage image;
    if (header.Width > 0 && header.Rows > 0) {
        TPictureRows target(int(header.Width), int(header.Rows), request);
        DecodeRle(data, size_t(size), header.Bpp, header.Palette, target);
        image = target.Take();
    }
    stream.Seek(0, TSeekOrigin::soEnd);
    return image;
}

// 1, 4 and 8-bit rows: palette indices, the leftmost pixel in the highest
// bits of a byte.
void PaletteRow(QRgb* dst, const uint8_t* src, int64_t width, int bpp, const std::vector<QRgb>& palette)
{
    for (int64_t x = 0; x < width; ++x) {
        const int bit = int(x * bpp % 8);
        const unsigned index = (src[x * bpp / 8] >> (8 - bpp - bit)) & ((1u << bpp) - 1);
        dst[x] = palette[index];
    }
}

// 16 and 32-bit rows with their channels where the masks say. A pixel with
// alpha is laid on white, as viewers show a transparent picture.
class TMaskedRow {
public:
    TMaskedRow(const TBmpHeader& header, bool alpha)
        : FBpp(header.Bpp), FRed(header.Masks[0]), FGreen(header.Masks[1]), FBlue(header.Masks[2]),
          FAlpha(alpha ? header.Masks[3] : 0)
    {}
    void operator()(QRgb* dst, const uint8_t* src, int64_t width) const
    {
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t p = FBpp == 16 ? Get16(src + 2 * x) : Get32(src + 4 * x);
            const uint32_t r = FRed.Get(p), g = FGreen.Get(p), b = FBlue.Get(p);
            if (!FAlpha.Mask) {
                dst[x] = qRgb(int(r), int(g), int(b));
                continue;
            }
            const uint32_t a = FAlpha.Get(p), white = 255 * (255 - a);
            dst[x] = qRgb(int((r * a + white + 127) / 255), int((g * a + white + 127) / 255),
                          int((b * a + white + 127) / 255));
        }
    }

private:
    int FBpp;
    TChannel FRed, FGreen, FBlue, FAlpha;
};

// Whether any pixel of the uncompressed rows ahead has alpha other than 0.
// Programs that give an alpha mask but leave every alpha 0 mean an opaque
// picture, not an empty one. The stream returns to the first row.
bool AnyAlpha(TStream& stream, const TBmpHeader& header, int64_t stride)
{
    const int64_t first = stream.Position();
    const TChannel alpha(header.Masks[3]);
    std::vector<uint8_t> line(static_cast<size_t>(stride));
    bool any = false;
    for (int64_t row = 0; row < header.Rows && !any; ++row) {
        stream.ReadBuffer(line.data(), stride);
        for (int64_t x = 0; x < header.Width && !any; ++x)
            any = alpha.Get(header.Bpp == 16 ? Get16(line.data() + 2 * x) : Get32(line.data() + 4 * x)) != 0;
    }
    stream.SetPosition(first);
    return any;
}

// Uncompressed rows (palette indices, 24-bit colours or bit fields), one
// row of the file held beside the picture.
QImage ReadPlainRows(TStream& stream, const TBmpHeader& header, const TPictureRequest& request)
{
    const int64_t width = header.Width, rows = header.Rows;
    const int bpp = header.Bpp;
    const int64_t stride = RowStride(width, bpp);
    if (stride * rows > stream.Remaining())
        throw Exception("Stream read error");
    if (width <= 0 || rows <= 0) {
        stream.Seek(stride * rows, TSeekOrigin::soCurrent);
        return QImage();
    }
    TPictureRows target(int(width), int(rows), request, QImage::Format_RGB32, stride);
    std::function<void(QRgb*, const uint8_t*)> convert;
    const bool standardMasks =
        header.Masks[0] == 0xFF0000 && header.Masks[1] == 0x00FF00 && header.Masks[2] == 0x0000FF;
    const bool alpha = header.Masks[3] && AnyAlpha(stream, header, stride);
    if (bpp <= 8)
        convert = [&](QRgb* dst, const uint8_t* src) { PaletteRow(dst, src, width, bpp, header.Palette); };
    else if (bpp == 24)
        convert = [&](QRgb* dst, const uint8_t* src) { CopyRow24(dst, src, width); };
    else if (bpp == 32 && standardMasks && !alpha)
        convert = [&](QRgb* dst, const uint8_t* src) { CopyRow32(dst, src, width); };
    else
        convert = [&, masked = TMaskedRow(header, alpha)](QRgb* dst, const uint8_t* src) { masked(dst, src, width); };
    std::vector<uint8_t> line(static_cast<size_t>(stride));
    for (int64_t row = 0; row < rows; ++row) {
        const int y = int(header.TopDown ? row : rows - 1 - row);
        if (!target.Wants(y)) {
            stream.Seek(stride, TSeekOrigin::soCurrent);
            continue;
        }
        stream.ReadBuffer(line.data(), stride);
        convert(target.Row(y), line.data());
        target.Put(y);
    }
    return target.Take();
}

TBmpPicture ReadBmp(TStream& stream, const TPictureRequest& request)
{
    const TBmpHeader header = ReadBmpHeader(stream);
    TBmpPicture picture;
    picture.Width = int(header.Width);
    picture.Rows = int(header.Rows);
    picture.Format = header.Bpp == 32 && !header.Rle ? pf32bit : pf24bit;
    picture.Image =
        AtScreenResolution(header.Rle ? ReadRleRows(stream, header, request) : ReadPlainRows(stream, header, request));
    return picture;
}

}  // namespace

void TBitmap::LoadFromStream(TStream& stream)
{
    TBmpPicture picture = ReadBmp(stream, TPictureRequest());
    FImage = std::move(picture.Image);
    FWidth = picture.Width;
    FHeight = picture.Rows;
    FPixelFormat = picture.Format;
}

QImage TBitmap::ReadPicture(TStream& stream, const TPictureRequest& request)
{
    return ReadBmp(stream, request).Image;
}

void TBitmap::SaveToStream(TStream& stream) const
{
    const int bpp = FPixelFormat == pf24bit ? 24 : 32;
    const int64_t stride = RowStride(FWidth, bpp);
    const int64_t imageSize = stride * FHeight;
    std::vector<uint8_t> out;
    out.reserve(size_t(54 + imageSize));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(54 + imageSize));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(FWidth));
    Put32(out, uint32_t(FHeight));
    Put16(out, 1);
    Put16(out, uint16_t(bpp));
    Put32(out, 0);  // uncompressed
    Put32(out, uint32_t(imageSize));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = FHeight - 1; y >= 0 && !FImage.isNull(); --y) {
        const auto* src = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
        size_t rowStart = out.size();
        for (int x = 0; x < FWidth; ++x) {
            out.push_back(uint8_t(qBlue(src[x])));
            out.push_back(uint8_t(qGreen(src[x])));
            out.push_back(uint8_t(qRed(src[x])));
            if (bpp == 32)
                out.push_back(0);
        }
        out.resize(rowStart + size_t(stride), 0);
    }
    stream.WriteBuffer(out.data(), int64_t(out.size()));
}

void TBitmap::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

void TBitmap::SaveToFile(const AnsiString& fileName) const
{
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(fileName);
}

void TBitmap::ReadData(TStream& stream)
{
    uint8_t sizeBytes[4];
    stream.ReadBuffer(sizeBytes, 4);
    const uint32_t size = Get32(sizeBytes);
    if (size > stream.Remaining())
        throw Exception("Stream read error");
    if (size == 0) {
        SetSize(0, 0);
        return;
    }
    std::vector<uint8_t> bytes(size);
    stream.ReadBuffer(bytes.data(), size);
    TMemoryStream data(std::move(bytes));
    LoadFromStream(data);
}

void TBitmap::WriteData(TStream& stream) const
{
    TMemoryStream data;
    if (!Empty())
        SaveToStream(data);
    uint32_t size = uint32_t(data.Size());
    uint8_t sizeBytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    stream.WriteBuffer(sizeBytes, 4);
    stream.WriteBuffer(data.Memory(), data.Size());
}
