#include "support/PictureFiles.h"

#include <cstdio>
#include <map>
#include <utility>
#include <cstdlib>
#include <stdexcept>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

void Put8(QByteArray& out, int v)
{
    out.append(char(uint8_t(v)));
}
void Put16(QByteArray& out, int v)
{
    Put8(out, v & 0xFF);
    Put8(out, (v >> 8) & 0xFF);
}
void Put32(QByteArray& out, uint32_t v)
{
    Put16(out, int(v & 0xFFFF));
    Put16(out, int(v >> 16));
}

// The start of a GIF file: signature, screen of the picture's size and a
// global table of 16 colours from its palette (black past its end);
// colourBits - 1 goes into the screen's colour resolution field.
QByteArray GifStart(const TIndexPicture& p, int colourBits)
{
    QByteArray out("GIF89a");
    Put16(out, p.Width);
    Put16(out, p.Height);
    Put8(out, 0x80 | ((colourBits - 1) << 4) | 0x03);  // global table of 16 colours
    Put8(out, 0);
    Put8(out, 0);
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < int(p.Palette.size()) ? p.Palette[size_t(i)] : qRgb(0, 0, 0);
        Put8(out, qRed(c));
        Put8(out, qGreen(c));
        Put8(out, qBlue(c));
    }
    return out;
}

// An image descriptor covering the whole screen, with no local table.
void PutGifImage(QByteArray& out, const TIndexPicture& p)
{
    Put8(out, 0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, p.Width);
    Put16(out, p.Height);
    Put8(out, 0);
}

// LZW codes packed from the low bits up, each as wide as it is given.
struct TGifCodes {
    QByteArray Data;
    uint32_t Acc = 0;
    int Have = 0;
    void Put(int code, int bits)
    {
        Acc |= uint32_t(code) << Have;
        Have += bits;
        while (Have >= 8) {
            Put8(Data, int(Acc & 0xFF));
            Acc >>= 8;
            Have -= 8;
        }
    }
    // The bytes, the last one partly filled.
    QByteArray Finish()
    {
        if (Have > 0)
            Put8(Data, int(Acc & 0xFF));
        return Data;
    }
};

// Image data as sub-blocks of up to 255 bytes and the empty terminator.
void PutGifBlocks(QByteArray& out, const QByteArray& data)
{
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        Put8(out, int(block.size()));
        out += block;
    }
    Put8(out, 0);
}

// The bytes of one Targa pixel.
QByteArray TargaPixel(const TIndexPicture& p, int x, int y, TTargaKind kind)
{
    QByteArray out;
    const QRgb c = p.Colour(x, y);
    switch (kind) {
    case TTargaKind::Mapped:
        Put8(out, p.At(x, y));
        break;
    case TTargaKind::Grey:
        Put8(out, qGreen(c));
        break;
    case TTargaKind::TrueColour24:
    case TTargaKind::TrueColour32:
        Put8(out, qBlue(c));
        Put8(out, qGreen(c));
        Put8(out, qRed(c));
        if (kind == TTargaKind::TrueColour32)
            Put8(out, 255);
        break;
    }
    return out;
}

// libjpeg encoding into memory; errors end the test program.
struct TJpegWriter {
    jpeg_compress_struct Info{};
    jpeg_error_mgr Error{};
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    TJpegWriter(int width, int height, int components, J_COLOR_SPACE space)
    {
        Info.err = jpeg_std_error(&Error);
        jpeg_create_compress(&Info);
        jpeg_mem_dest(&Info, &Buffer, &Size);
        Info.image_width = JDIMENSION(width);
        Info.image_height = JDIMENSION(height);
        Info.input_components = components;
        Info.in_color_space = space;
        jpeg_set_defaults(&Info);
        jpeg_set_quality(&Info, 95, TRUE);
    }
    QByteArray Finish(const std::vector<uint8_t>& pixels, int rowBytes)
    {
        jpeg_start_compress(&Info, TRUE);
        while (Info.next_scanline < Info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(Info.next_scanline) * size_t(rowBytes));
            jpeg_write_scanlines(&Info, &row, 1);
        }
        jpeg_finish_compress(&Info);
        QByteArray bytes(reinterpret_cast<const char*>(Buffer), qsizetype(Size));
        jpeg_destroy_compress(&Info);
        std::free(Buffer);
        return bytes;
    }
};

std::vector<uint8_t> ScaledPixels(const TIndexPicture& p, int scale, bool cmyk)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < p.Height * scale; ++y)
        for (int x = 0; x < p.Width * scale; ++x) {
            const QRgb c = p.Colour(x / scale, y / scale);
            pixels.push_back(uint8_t(qRed(c)));
            pixels.push_back(uint8_t(qGreen(c)));
            pixels.push_back(uint8_t(qBlue(c)));
            if (cmyk)
                pixels.push_back(255);
        }
    return pixels;
}

}  // namespace

TIndexPicture PatternPicture()
{
    TIndexPicture p;
    p.Width = 4;
    p.Height = 3;
    p.Palette = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    p.Indices = {1, 0, 0, 2,  //
                 0, 0, 0, 0,  //
                 3, 0, 0, 0};
    return p;
}

TIndexPicture NoiseIndexPicture(int width, int height, uint32_t seed, int noiseRows)
{
    TIndexPicture p;
    p.Width = width;
    p.Height = height;
    for (int i = 0; i < 16; ++i)
        p.Palette.push_back(qRgb(i * 16, 255 - i * 16, (i * 77) & 0xFF));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            p.Indices.push_back(uint8_t(y < noiseRows ? (seed >> 16) & 15 : (x / 23 + y / 7) & 15));
        }
    return p;
}

QByteArray TargaFile(const TIndexPicture& source, TTargaKind kind, bool rle, bool footer, bool topDown,
                     bool rightToLeft)
{
    // Columns stored from the right are the mirrored picture's written from
    // the left, with the descriptor saying so.
    TIndexPicture p = source;
    if (rightToLeft)
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x)
                p.Indices[size_t(y * p.Width + x)] = source.At(p.Width - 1 - x, y);
    const bool mapped = kind == TTargaKind::Mapped;
    const int baseType = mapped ? 1 : kind == TTargaKind::Grey ? 3 : 2;
    const int depth = kind == TTargaKind::TrueColour32 ? 32 : kind == TTargaKind::TrueColour24 ? 24 : 8;
    QByteArray out;
    Put8(out, 0);               // no image id
    Put8(out, mapped ? 1 : 0);  // colour map type
    Put8(out, baseType + (rle ? 8 : 0));
    Put16(out, 0);  // first map entry
    Put16(out, mapped ? int(p.Palette.size()) : 0);
    Put8(out, mapped ? 24 : 0);  // map entry bits
    Put16(out, 0);               // origin
    Put16(out, 0);
    Put16(out, p.Width);
    Put16(out, p.Height);
    Put8(out, depth);
    Put8(out, (depth == 32 ? 8 : 0) | (topDown ? 0x20 : 0) | (rightToLeft ? 0x10 : 0));
    if (mapped)
        for (QRgb c : p.Palette) {
            Put8(out, qBlue(c));
            Put8(out, qGreen(c));
            Put8(out, qRed(c));
        }
    for (int row = 0; row < p.Height; ++row) {
        const int y = topDown ? row : p.Height - 1 - row;
        if (!rle) {
            for (int x = 0; x < p.Width; ++x)
                out += TargaPixel(p, x, y, kind);
            continue;
        }
        // Runs of equal pixels as run packets, single pixels as raw ones.
        for (int x = 0; x < p.Width;) {
            int n = 1;
            while (x + n < p.Width && p.At(x + n, y) == p.At(x, y))
                ++n;
            Put8(out, n > 1 ? 0x80 | (n - 1) : 0);
            out += TargaPixel(p, x, y, kind);
            x += n;
        }
    }
    if (footer) {
        Put32(out, 0);
        Put32(out, 0);
        out.append("TRUEVISION-XFILE.", 17);
        Put8(out, 0);
    }
    return out;
}

QByteArray GifFile(const std::vector<TIndexPicture>& frames)
{
    QByteArray out = GifStart(frames.front(), 2);
    if (frames.size() > 1) {
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    for (const TIndexPicture& f : frames) {
        out.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);  // 1/10 s a frame
        PutGifImage(out, f);
        // LZW with 4-bit pixels and 5-bit codes, every two pixels after a
        // clear code, so that the code size never grows.
        constexpr int minCode = 4, clear = 1 << minCode, end = clear + 1, bits = minCode + 1;
        Put8(out, minCode);
        TGifCodes codes;
        for (size_t i = 0; i < f.Indices.size(); ++i) {
            if (i % 2 == 0)
                codes.Put(clear, bits);
            codes.Put(f.Indices[i], bits);
        }
        codes.Put(end, bits);
        PutGifBlocks(out, codes.Finish());
    }
    Put8(out, 0x3B);
    return out;
}

QByteArray RleBmpFile(const TIndexPicture& p, int bpp)
{
    QByteArray data;
    for (int y = p.Height - 1; y >= 0; --y) {
        // The first pixels of each row as literals, the rest as runs.
        const int literal = p.Width >= 3 ? 3 : 0;
        if (literal) {
            Put8(data, 0);
            Put8(data, literal);
            QByteArray bytes;
            for (int x = 0; x < literal; ++x) {
                if (bpp == 8)
                    Put8(bytes, p.At(x, y));
                else if (x % 2 == 0)
                    Put8(bytes, p.At(x, y) << 4);
                else
                    bytes[bytes.size() - 1] = char(uint8_t(bytes.back()) | p.At(x, y));
            }
            if (bytes.size() % 2)
                Put8(bytes, 0);
            data += bytes;
        }
        for (int x = literal; x < p.Width;) {
            int n = 1;
            while (x + n < p.Width && n < 255 && p.At(x + n, y) == p.At(x, y))
                ++n;
            Put8(data, n);
            Put8(data, bpp == 8 ? p.At(x, y) : (p.At(x, y) << 4) | p.At(x, y));
            x += n;
        }
        Put8(data, 0);
        Put8(data, 0);  // end of row
    }
    Put8(data, 0);
    Put8(data, 1);  // end of picture
    const int colours = int(p.Palette.size());
    const uint32_t offset = 14 + 40 + 4 * uint32_t(colours);
    QByteArray out("BM");
    Put32(out, offset + uint32_t(data.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, uint32_t(p.Width));
    Put32(out, uint32_t(p.Height));
    Put16(out, 1);
    Put16(out, bpp);
    Put32(out, bpp == 8 ? 1 : 2);
    Put32(out, uint32_t(data.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, uint32_t(colours));
    Put32(out, 0);
    for (QRgb c : p.Palette) {
        Put8(out, qBlue(c));
        Put8(out, qGreen(c));
        Put8(out, qRed(c));
        Put8(out, 0);
    }
    return out + data;
}

QByteArray CmykJpegFile(const TIndexPicture& p, int scale)
{
    // Inverted CMYK with black at its maximum gives the colour's own
    // channels as the stored values.
    TJpegWriter writer(p.Width * scale, p.Height * scale, 4, JCS_CMYK);
    return writer.Finish(ScaledPixels(p, scale, true), p.Width * scale * 4);
}

QByteArray ProgressiveJpegFile(const TIndexPicture& p, int scale, bool everyCoefficientAScan)
{
    TJpegWriter writer(p.Width * scale, p.Height * scale, 3, JCS_RGB);
    static jpeg_scan_info scans[1 + 3 * 63];
    if (everyCoefficientAScan) {
        // The DC coefficients, then each AC coefficient of each component in
        // a scan of its own: a valid file of 190 scans.
        scans[0] = {3, {0, 1, 2, 0}, 0, 0, 0, 0};
        int n = 1;
        for (int k = 1; k < 64; ++k)
            for (int c = 0; c < 3; ++c)
                scans[n++] = {1, {c, 0, 0, 0}, k, k, 0, 0};
        writer.Info.scan_info = scans;
        writer.Info.num_scans = n;
    } else {
        jpeg_simple_progression(&writer.Info);
    }
    return writer.Finish(ScaledPixels(p, scale, false), p.Width * scale * 3);
}

QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const uint8_t m = uint8_t(jpeg[i + 1]);
        if (uint8_t(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header");
}

QByteArray WithExifOrientation(QByteArray jpeg, int orientation, bool bigEndian)
{
    // The TIFF block: header, then one directory of two entries (the
    // camera's make first, as cameras write it) and no next directory.
    QByteArray tiff;
    const auto put16 = [&](int v) {
        if (bigEndian) {
            Put8(tiff, v >> 8);
            Put8(tiff, v);
        } else {
            Put16(tiff, v);
        }
    };
    const auto put32 = [&](uint32_t v) {
        if (bigEndian) {
            put16(int(v >> 16));
            put16(int(v & 0xFFFF));
        } else {
            Put32(tiff, v);
        }
    };
    tiff.append(bigEndian ? "MM" : "II");
    put16(42);
    put32(8);
    put16(2);
    put16(0x010F);  // make: ASCII, 4 bytes, in the entry
    put16(2);
    put32(4);
    tiff.append("Cam", 4);
    put16(0x0112);  // orientation: one SHORT
    put16(3);
    put32(1);
    put16(orientation);
    put16(0);
    put32(0);
    QByteArray segment("Exif\0\0", 6);
    segment += tiff;
    QByteArray app1("\xFF\xE1", 2);
    Put8(app1, (segment.size() + 2) >> 8);
    Put8(app1, (segment.size() + 2) & 0xFF);
    app1 += segment;
    jpeg.insert(2, app1);
    return jpeg;
}

QByteArray LzwGifFile(const TIndexPicture& p)
{
    QByteArray out = GifStart(p, 4);
    PutGifImage(out, p);
    // The string table grows with every code; the code size grows when the
    // decoder's table (one entry behind) reaches the next power of two; a
    // full table is cleared.
    constexpr int minCode = 4, clear = 1 << minCode, end = clear + 1;
    Put8(out, minCode);
    TGifCodes codes;
    int codeSize = minCode + 1, next = clear + 2;
    const auto putCode = [&](int code) { codes.Put(code, codeSize); };
    std::map<std::pair<int, int>, int> table;  // (prefix code, index) -> code
    putCode(clear);
    int prefix = p.Indices.empty() ? -1 : p.Indices[0];
    for (size_t i = 1; i < p.Indices.size(); ++i) {
        const int k = p.Indices[i];
        const auto found = table.find({prefix, k});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        putCode(prefix);
        table[{prefix, k}] = next++;
        if (next > (1 << codeSize) && codeSize < 12)
            ++codeSize;
        if (next == 4096) {
            putCode(clear);
            table.clear();
            codeSize = minCode + 1;
            next = clear + 2;
        }
        prefix = k;
    }
    if (prefix >= 0)
        putCode(prefix);
    putCode(end);
    PutGifBlocks(out, codes.Finish());
    Put8(out, ';');
    return out;
}
