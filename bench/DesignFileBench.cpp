// Saving and loading a heavy label set (eight faces, each with a 2000 x 2000
// background, ten 500 x 500 cliparts and fifty texts), beside the raw cost
// of the same work done straight with libjpeg, libpng and zlib on the same
// pictures and sections. After the benchmarks a summary compares loading
// with its raw codec work (the aim: no more than 1.3 times).
#include "model/DocumentClasses.h"
#include "model/BackgroundObject.h"
#include "model/ClipartObject.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/TextObject.h"
#include "platform/Bitmap.h"
#include "platform/ClassRegistry.h"
#include "platform/Stream.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {
constexpr int Faces = 8, BackgroundSide = 2000, ClipartSide = 500, ClipartsPerFace = 10, TextsPerFace = 50;
using Bytes = std::vector<uint8_t>;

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

QImage ClipartPicture(int seed)
{
    QImage image(ClipartSide, ClipartSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < ClipartSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < ClipartSide; ++x) {
            const int dx = x - ClipartSide / 2, dy = y - ClipartSide / 2;
            if (dx * dx + dy * dy < (ClipartSide / 2 - seed) * (ClipartSide / 2 - seed))
                row[x] = qRgb((x * 3 + seed) & 255, (y * 5) & 255, ((x + y) / 4) & 255);
        }
    }
    return image;
}

void FillHeavySet(TModelSet& set)
{
    for (int f = 0; f < Faces; ++f) {
        TModel* face = set.GetFace(f);
        TBitmap background;
        background.SetImage(BackgroundPicture(f));
        face->GetBackground()->SetBitmap(&background);
        for (int c = 0; c < ClipartsPerFace; ++c) {
            TBitmap picture;
            picture.SetImage(ClipartPicture(f * ClipartsPerFace + c));
            auto* clipart = new TClipartObject(nullptr);
            clipart->SetBitmap(&picture);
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

struct TFixture {
    AnsiString Path;
    Bytes File;
    std::vector<QImage> Backgrounds, Cliparts;
    std::vector<Bytes> Jpegs, Pngs;
    Bytes Sections[3];  // compressed
};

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
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

QImage RawJpegDecode(const Bytes& jpeg)
{
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    QImage image(int(d.output_width), int(d.output_height), QImage::Format_RGB32);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = image.scanLine(int(d.output_scanline));
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return image;
}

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

QImage RawPngDecode(const Bytes& png)
{
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&p, png.data(), png.size()))
        throw std::runtime_error("png header");
    p.format = PNG_FORMAT_BGRA;
    QImage image(int(p.width), int(p.height), QImage::Format_ARGB32);
    png_image_finish_read(&p, nullptr, image.bits(), image.bytesPerLine(), nullptr);
    return image;
}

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

Bytes RawDeflate(const Bytes& plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    Bytes out(size);
    compress2(out.data(), &size, plain.data(), uLong(plain.size()), 1);
    out.resize(size);
    return out;
}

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
        for (Bytes& section : f->Sections) {
            const int32_t n = GetLittleEndianInt(&f->File[p]);
            section.assign(f->File.begin() + long(p + 4), f->File.begin() + long(p + 4 + size_t(n)));
            p += 4 + size_t(n);
        }
        for (int i = 0; i < Faces; ++i) {
            f->Backgrounds.push_back(BackgroundPicture(i));
            f->Jpegs.push_back(RawJpegEncode(f->Backgrounds.back()));
            for (int c = 0; c < ClipartsPerFace; ++c) {
                f->Cliparts.push_back(ClipartPicture(i * ClipartsPerFace + c));
                f->Pngs.push_back(RawPngEncode(f->Cliparts.back()));
            }
        }
        return f;
    }();
    return *fixture;
}

// What loading does, straight with the libraries.
void RawLoadWork()
{
    TFixture& f = Fixture();
    for (const Bytes& s : f.Sections)
        benchmark::DoNotOptimize(RawInflate(s));
    for (const Bytes& j : f.Jpegs)
        benchmark::DoNotOptimize(RawJpegDecode(j));
    for (const Bytes& p : f.Pngs)
        benchmark::DoNotOptimize(RawPngDecode(p));
}

// What saving does, straight with the libraries.
void RawSaveWork()
{
    TFixture& f = Fixture();
    for (const QImage& b : f.Backgrounds)
        benchmark::DoNotOptimize(RawJpegEncode(b));
    for (const QImage& c : f.Cliparts)
        benchmark::DoNotOptimize(RawPngEncode(c));
    benchmark::DoNotOptimize(RawDeflate(RawInflate(f.Sections[2])));
}

void Load()
{
    TModelSet set;
    set.LoadFromFile(Fixture().Path);
    benchmark::DoNotOptimize(set.GetTrayCard()->GetTextCount());
}

void BM_SaveHeavySet(benchmark::State& state)
{
    TModelSet set;
    FillHeavySet(set);
    const AnsiString path = Fixture().Path + ".save";
    for (auto _ : state)
        set.SaveToFile(path);
    std::remove(path.c_str());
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

double BestSeconds(const std::function<void()>& work, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    const double load = BestSeconds(Load, 3);
    const double raw = BestSeconds(RawLoadWork, 3);
    std::printf("load %.1f ms, raw codec work %.1f ms: %.2f times (aim: at most 1.3)\n", load * 1e3, raw * 1e3,
                load / raw);
    std::remove(Fixture().Path.c_str());
    benchmark::Shutdown();
    return 0;
}
