// Saving and loading a heavy label set (eight faces, each with a 2000 x 2000
// background, ten 500 x 500 cliparts and fifty texts), beside the raw cost
// of the same work done straight with libjpeg, libpng and zlib. The raw load
// inflates the file's own sections and decodes the file's own pictures (the
// JPEG backgrounds and the RGB PNG cliparts exactly as the file holds them)
// into RGB32 pictures that it keeps until the end, as a load keeps them.
// After the benchmarks a summary times loads and raw loads in pairs, one
// after the other, and reports the ratios of the pairs (the aim: a median
// of at most 1.1).
#include "bench/RawJpeg.h"
#include "model/DocumentClasses.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Stream.h"
#include "PairedRuns.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {
// Fixture checks the pictures found in the saved file against these counts: Faces JPEGs (8) and
// Faces * ClipartsPerFace PNGs (80).
constexpr int Faces = 8, BackgroundSide = 2000, ClipartSide = 500, ClipartsPerFace = 10, TextsPerFace = 50;
using Bytes = std::vector<uint8_t>;

// The picture depends only on the seed, so Fixture can make again the exact background that
// FillHeavySet saved for face number seed. The seed * 30 term shifts red per face, the divisions
// make 8- and 16-pixel bands, and ((x * 7 + y * 13) & 7) adds a fine texture of 0 to 7.
QImage BackgroundPicture(int seed)
{
    QImage image(BackgroundSide, BackgroundSide, QImage::Format_RGB32);
    for (int y = 0; y < BackgroundSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < BackgroundSide; ++x)
            row[x] = qRgb((x / 8 + seed * 30) & 255, (y / 8) & 255, ((x ^ y) / 16 + ((x * 7 + y * 13) & 7)) & 255);
    }
    return image;
}

// The picture is white with a coloured disc of radius ClipartSide / 2 - seed in the middle. Seeds
// run from 0 to 79, so the last clipart's disc has radius 250 - 79 = 171.
QImage ClipartPicture(int seed)
{
    QImage image(ClipartSide, ClipartSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < ClipartSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < ClipartSide; ++x) {
            const int dx = x - ClipartSide / 2, dy = y - ClipartSide / 2;
            // The test is strict. With seed 0 and the pixel (0, 250), dx is -250 and dy is 0, so
            // 62500 < 62500 fails and the pixel stays white.
            if (dx * dx + dy * dy < (ClipartSide / 2 - seed) * (ClipartSide / 2 - seed))
                row[x] = qRgb((x * 3 + seed) & 255, (y * 5) & 255, ((x + y) / 4) & 255);
        }
    }
    return image;
}

// Each face gets its background and cliparts from the same seeds Fixture uses later: face f, and
// clipart seed f * ClipartsPerFace + c. Its texts have varying position, size and colour but the
// same second line.
void FillHeavySet(TModelSet& set)
{
    for (int f = 0; f < Faces; ++f) {
        TModel* face = set.GetFace(f);
        TBitmap background;
        background.SetImage(BackgroundPicture(f));
        // The local TBitmap goes out of scope at the end of each face's loop body once its pointer
        // is handed over here.
        face->GetBackground()->SetBitmap(&background);
        for (int c = 0; c < ClipartsPerFace; ++c) {
            TBitmap picture;
            picture.SetImage(ClipartPicture(f * ClipartsPerFace + c));
            auto* clipart = new TClipartObject(nullptr);
            clipart->SetBitmap(&picture);
            // Clipart c spans c to 25 + c on both axes, so every clipart is 25 units square,
            // shifted by c.
            clipart->SetLeft(c);
            clipart->SetTop(c);
            clipart->SetRight(25 + c);
            clipart->SetBottom(25 + c);
            face->AddClipart(clipart);
        }
        for (int t = 0; t < TextsPerFace; ++t) {
            auto* text = new TTextObject(nullptr);
            text->SetLeft(1 + t);
            text->SetTop(2 + t);
            text->SetFontSize(8 + t % 10);
            text->SetFontColor(TColor(0x102030 * (t + 1)));
            text->Lines().Add("Track " + std::to_string(t + 1));
            text->Lines().Add("A line of text of the label set benchmark");
            face->AddText(text);
        }
    }
}

// The shared inputs of all benchmarks. File holds the saved bytes. Backgrounds and Cliparts are
// the source pictures made again, in face order. Sections are the file's three length-prefixed
// parts, still compressed.
struct TFixture {
    AnsiString Path;
    Bytes File;
    std::vector<QImage> Backgrounds, Cliparts;
    // The pictures as the file holds them, taken from its label-set section.
    std::vector<Bytes> Jpegs, Pngs;
    Bytes Sections[3];  // compressed
};

// The JCS_EXT_BGRX input reads RGB32 rows as they lie in memory on a little-endian machine,
// skipping the fourth byte. jpeg_mem_dest allocates the output, so it is copied into Bytes and
// then released with free.
Bytes RawJpegEncode(const QImage& image)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(image.width());
    c.image_height = JDIMENSION(image.height());
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // libjpeg takes non-const rows, hence the const_cast. Rows are fed one at a time in
        // scanline order.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// This is a two-pass write. The first call, with a null buffer, only stores the needed size. The
// second call writes into a buffer of that size and may shrink size, hence the resize.
Bytes RawPngEncode(const QImage& image)
{
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    p.width = png_uint_32(image.width());
    p.height = png_uint_32(image.height());
    p.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&p, nullptr, &size, 0, image.constBits(), image.bytesPerLine(), nullptr);
    Bytes out(size);
    if (!png_image_write_to_memory(&p, out.data(), &size, 0, image.constBits(), image.bytesPerLine(), nullptr))
        throw std::runtime_error("png encode");
    out.resize(size);
    return out;
}

// The header read fills in width and height. The finish call then writes BGRA rows straight into
// the QImage, using its own row stride.
QImage RawPngDecode(const Bytes& png)
{
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&p, png.data(), png.size()))
        throw std::runtime_error("png header");
    // RGB32 as a load keeps it: the opaque alpha byte is filled in.
    p.format = PNG_FORMAT_BGRA;
    QImage image(int(p.width), int(p.height), QImage::Format_RGB32);
    png_image_finish_read(&p, nullptr, image.bits(), image.bytesPerLine(), nullptr);
    return image;
}

// Output is appended in 64 KiB steps until inflate returns anything other than Z_OK. That is
// Z_STREAM_END at the end, or an error code, in which case only the bytes inflated so far are
// returned.
Bytes RawInflate(const Bytes& packed)
{
    Bytes out;
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    uint8_t buffer[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    return out;
}

// The binary property values of a component stream that hold a JPEG or a
// PNG file: a vaBinary tag, a 4-byte length, then the file's signature.
void ExtractPictures(const Bytes& plain, std::vector<Bytes>& jpegs, std::vector<Bytes>& pngs)
{
    static const uint8_t jpegStart[] = {0xFF, 0xD8, 0xFF};
    static const uint8_t pngStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Starting at 5 keeps the tag byte (i - 5) and the 4-byte length (i - 4) inside the data. The
    // i + 8 bound keeps the 8-byte PNG signature comparison inside too.
    for (size_t i = 5; i + 8 <= plain.size(); ++i) {
        const bool jpeg = std::equal(std::begin(jpegStart), std::end(jpegStart), plain.begin() + long(i));
        const bool png = !jpeg && std::equal(std::begin(pngStart), std::end(pngStart), plain.begin() + long(i));
        if ((!jpeg && !png) || plain[i - 5] != 10)
            continue;
        const size_t length = size_t(uint32_t(GetLittleEndianInt(&plain[i - 4])));
        // A length running past the end means the signature bytes are not a picture value, so the
        // scan goes on.
        if (length > plain.size() - i)
            continue;
        (jpeg ? jpegs : pngs).emplace_back(plain.begin() + long(i), plain.begin() + long(i + length));
        // The scan jumps past the whole picture, less one for the loop's ++i. For example, a
        // picture found at 100 with length 5000 resumes the scan at 5100.
        i += length - 1;
    }
}

// The buffer starts at the worst-case size from compressBound and is cut down to what level 1
// actually produced.
Bytes RawDeflate(const Bytes& plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    Bytes out(size);
    compress2(out.data(), &size, plain.data(), uLong(plain.size()), 1);
    out.resize(size);
    return out;
}

// Everything is built once, on the first call, by the lambda. The pointer is never deleted, so the
// fixture lives until the process ends.
TFixture& Fixture()
{
    static TFixture* fixture = [] {
        auto* f = new TFixture;
        RegisterDocumentClasses();
        f->Path = QDir::temp().filePath("DesignFileBench.tvd").toStdString();
        TModelSet set;
        FillHeavySet(set);
        set.SaveToFile(f->Path);
        TMemoryStream file;
        file.LoadFromFile(f->Path);
        f->File = file.Bytes();
        size_t p = 0;
        // Each section is a 4-byte little-endian length and then that many bytes. For example, a
        // first length of 40 gives section 0 as bytes 4 to 43, and the next length is read at 44.
        for (Bytes& section : f->Sections) {
            const int32_t n = GetLittleEndianInt(&f->File[p]);
            section.assign(f->File.begin() + long(p + 4), f->File.begin() + long(p + 4 + size_t(n)));
            p += 4 + size_t(n);
        }
        for (int i = 0; i < Faces; ++i) {
            f->Backgrounds.push_back(BackgroundPicture(i));
            for (int c = 0; c < ClipartsPerFace; ++c)
                f->Cliparts.push_back(ClipartPicture(i * ClipartsPerFace + c));
        }
        // Only section 2, the label-set section, is scanned for pictures once inflated.
        ExtractPictures(RawInflate(f->Sections[2]), f->Jpegs, f->Pngs);
        if (f->Jpegs.size() != size_t(Faces) || f->Pngs.size() != size_t(Faces * ClipartsPerFace))
            throw std::runtime_error("the design file does not hold the pictures it was given");
        return f;
    }();
    return *fixture;
}

// What loading does, straight with the libraries: the version and
// label-set sections inflated, every picture decoded and kept.
void RawLoadWork()
{
    TFixture& f = Fixture();
    benchmark::DoNotOptimize(RawInflate(f.Sections[0]));
    const Bytes plain = RawInflate(f.Sections[2]);
    benchmark::DoNotOptimize(plain.data());
    std::vector<QImage> kept;
    // Every decoded picture is kept until the function returns, 88 of them in all, as a load keeps
    // them.
    kept.reserve(f.Jpegs.size() + f.Pngs.size());
    for (const Bytes& j : f.Jpegs)
        kept.push_back(RawJpegDecode(j));
    for (const Bytes& p : f.Pngs)
        kept.push_back(RawPngDecode(p));
    benchmark::DoNotOptimize(kept.data());
}

// What saving does, straight with the libraries.
void RawSaveWork()
{
    TFixture& f = Fixture();
    for (const QImage& b : f.Backgrounds)
        benchmark::DoNotOptimize(RawJpegEncode(b));
    for (const QImage& c : f.Cliparts)
        benchmark::DoNotOptimize(RawPngEncode(c));
    // The inflation of the section is part of this timed work, not only the deflation.
    benchmark::DoNotOptimize(RawDeflate(RawInflate(f.Sections[2])));
}

void Load()
{
    TModelSet set;
    (void)set.LoadFromFile(Fixture().Path);
    benchmark::DoNotOptimize(set.GetTrayCard()->GetTextCount());
}

void BM_SaveHeavySet(benchmark::State& state)
{
    // The set is filled once, outside the timing. Each iteration saves the same set to a separate
    // path, so the fixture's file is left untouched.
    TModelSet set;
    FillHeavySet(set);
    const AnsiString path = Fixture().Path + ".save";
    for (auto _ : state)
        set.SaveToFile(path);
    std::remove(path.c_str());
    // The counter reports the size of the fixture's file, not the size of the .save file.
    state.counters["bytes"] = double(Fixture().File.size());
}
BENCHMARK(BM_SaveHeavySet)->Unit(benchmark::kMillisecond);

void BM_RawSaveWork(benchmark::State& state)
{
    for (auto _ : state)
        RawSaveWork();
}
BENCHMARK(BM_RawSaveWork)->Unit(benchmark::kMillisecond);

void BM_LoadHeavySet(benchmark::State& state)
{
    for (auto _ : state)
        Load();
}
BENCHMARK(BM_LoadHeavySet)->Unit(benchmark::kMillisecond);

void BM_RawLoadWork(benchmark::State& state)
{
    for (auto _ : state)
        RawLoadWork();
}
BENCHMARK(BM_RawLoadWork)->Unit(benchmark::kMillisecond);

void BM_RawJpegDecode(benchmark::State& state)
{
    for (auto _ : state)
        for (const Bytes& j : Fixture().Jpegs)
            benchmark::DoNotOptimize(RawJpegDecode(j));
}
BENCHMARK(BM_RawJpegDecode)->Unit(benchmark::kMillisecond);

void BM_RawPngDecode(benchmark::State& state)
{
    for (auto _ : state)
        for (const Bytes& p : Fixture().Pngs)
            benchmark::DoNotOptimize(RawPngDecode(p));
}
BENCHMARK(BM_RawPngDecode)->Unit(benchmark::kMillisecond);

void BM_RawInflate(benchmark::State& state)
{
    for (auto _ : state)
        for (const Bytes& s : Fixture().Sections)
            benchmark::DoNotOptimize(RawInflate(s));
}
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // This must be set before QGuiApplication is built so that the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    // Each of the 9 pairs runs Load and then RawLoadWork, one after the other.
    TPairedRuns::Measure(Load, RawLoadWork, 9).Print("load", "raw codec work", 1.1);
    // Calling Fixture here also builds the fixture if no benchmark has run, for example when the
    // filter selects none.
    std::remove(Fixture().Path.c_str());
    benchmark::Shutdown();
    return 0;
}
