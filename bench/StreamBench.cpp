// Throughput of the design-file layers on a large text-and-picture object:
// writing and reading its component stream, compressing and inflating that
// stream through TZlib, and the JPEG codec; beside each, the raw library on
// the same bytes, so the cost of our layer shows directly.
#include "model/Zlib.h"
#include "platform/streams/Component.h"
#include "platform/streams/Filer.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Reader.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"
#include <QImage>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <zlib.h>
#include <stdexcept>

namespace {
// A text-and-picture object: published properties, a JPEG picture as a
// binary property and many lines of text in custom data.
class TBenchObject : public TComponent {
public:
    // Built once on first call and chained to TComponent's table, so the writer finds the
    // inherited properties and then Left, as a float, and FontName, as a string, each through its
    // getter and setter.
    static const TPropertyTable& ClassTable()
    {
        static const TPropertyTable table = TPropertyTable("TBenchObject", &TComponent::ClassTable())
                                                .Float("Left", &TBenchObject::GetLeft, &TBenchObject::SetLeft)
                                                .String("FontName", &TBenchObject::GetFont, &TBenchObject::SetFont);
        return table;
    }
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    // Adds two properties beside the published ones: Bitmap carries the JPEG bytes of Picture as a
    // binary property, and ObjectList carries Lines as a list of strings.
    void DefineProperties(TFiler& filer) override
    {
        filer.DefineBinaryProperty(
            "Bitmap",
            [this](TStream& in) {
                // Picture takes the binary stream's whole size before ReadBuffer fills it; an
                // empty stream leaves Picture empty.
                Picture.resize(size_t(in.Size()));
                in.ReadBuffer(Picture.data(), in.Size());
            },
            [this](TStream& out) { out.WriteBuffer(Picture.data(), int64_t(Picture.size())); }, true);
        filer.DefineProperty(
            "ObjectList",
            [this](TReader& r) {
                // Cleared first, so reading into an object that already has lines replaces them
                // instead of appending.
                Lines.clear();
                r.ReadListBegin();
                // Reads strings until the end-of-list marker that WriteListEnd writes below.
                while (!r.EndOfList())
                    Lines.push_back(r.ReadString());
            },
            [this](TWriter& w) {
                w.WriteListBegin();
                for (const AnsiString& l : Lines)
                    w.WriteString(l);
                w.WriteListEnd();
            },
            true);
    }
    double GetLeft() const { return Left; }
    void SetLeft(double v) { Left = v; }
    AnsiString GetFont() const { return Font; }
    void SetFont(const AnsiString& v) { Font = v; }

    double Left = 12.5;
    AnsiString Font = "Arial";
    std::vector<uint8_t> Picture;
    std::vector<AnsiString> Lines;
};

// A fixed pattern, so every run encodes the same picture; pixel (10, 20), for example, is red 70,
// green 60 and blue 150, since 10 ^ 20 is 30.
QImage Picture()
{
    QImage img(1200, 1200, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255));
    return img;
}

const TBenchObject& Object()
{
    // Made on first use and kept for the whole process, so the JPEG encode and the 20,000 lines
    // are not timed by any benchmark.
    static TBenchObject* object = [] {
        auto* o = new TBenchObject;
        o->Picture = TJpegCodec::Encode(Picture());
        for (int i = 0; i < 20000; ++i)
            o->Lines.push_back("Track " + std::to_string(i) + ": a line of label text of average length");
        return o;
    }();
    return *object;
}

std::vector<uint8_t> Stream()
{
    TMemoryStream s;
    // Object() hands out a const reference, while WriteComponent takes a non-const one.
    WriteComponent(s, const_cast<TBenchObject&>(Object()));
    return s.Bytes();
}

void BM_WriteComponent(benchmark::State& state)
{
    // Used only for the byte count; each iteration writes into a fresh stream, so the stream's
    // growth is timed as well.
    const std::vector<uint8_t> bytes = Stream();
    for (auto _ : state) {
        TMemoryStream s;
        WriteComponent(s, const_cast<TBenchObject&>(Object()));
        benchmark::DoNotOptimize(s.Memory());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ReadComponent(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Stream();
    for (auto _ : state) {
        // A fresh object each iteration, so its construction is timed along with the reading.
        TMemoryStream in(bytes);
        TBenchObject o;
        ReadComponent(in, &o);
        benchmark::DoNotOptimize(o.Lines.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_TZlibCompress(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Stream();
    for (auto _ : state) {
        TMemoryStream src(bytes), dst;
        TZlib z;
        // Level 1, the same level that the raw compress and Packed use, so the two compress
        // benchmarks compare the same work.
        if (z.Compress(src, dst, 1) != 0)
            state.SkipWithError("deflate failed");
        benchmark::DoNotOptimize(dst.Memory());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_RawZlibCompress(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Stream();
    // compressBound gives the most compress2 can write, so one buffer serves every iteration.
    std::vector<uint8_t> out(compressBound(uLong(bytes.size())));
    for (auto _ : state) {
        // Reset each iteration because compress2 overwrites n with the compressed length.
        uLongf n = uLongf(out.size());
        compress2(out.data(), &n, bytes.data(), uLong(bytes.size()), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The component stream compressed once through TZlib, the input of both decompress benchmarks; a
// failure throws before anything is timed.
std::vector<uint8_t> Packed()
{
    const std::vector<uint8_t> bytes = Stream();
    TMemoryStream src(bytes), dst;
    TZlib z;
    if (z.Compress(src, dst, 1) != 0)
        throw std::runtime_error("deflate failed");
    return dst.Bytes();
}

void BM_TZlibDecompress(benchmark::State& state)
{
    const std::vector<uint8_t> packed = Packed();
    // Throughput counts the inflated size, so it reads in the same bytes as the compress
    // benchmarks.
    const size_t size = Stream().size();
    for (auto _ : state) {
        TMemoryStream src(packed), dst;
        TZlib z;
        (void)z.Decompress(src, dst);
        benchmark::DoNotOptimize(dst.Memory());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_RawZlibDecompress(benchmark::State& state)
{
    const std::vector<uint8_t> packed = Packed();
    // Sized exactly to the inflated stream, the room uncompress gets in n each iteration.
    std::vector<uint8_t> out(Stream().size());
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, packed.data(), uLong(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void BM_JpegDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& jpeg = Object().Picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(TJpegCodec::Decode(jpeg).constBits());
    // Counts the JPEG's compressed bytes, not the decoded pixels.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jpeg.size()));
}

void BM_RawJpegDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& jpeg = Object().Picture;
    // 1200 x 1200 pixels at 4 bytes each, allocated once outside the loop; row 1, for example,
    // starts at byte 4800.
    std::vector<uint8_t> pixels(1200 * 1200 * 4);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        // Four bytes a pixel, matching the buffer's row stride below.
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jpeg.size()));
}
}

// Each of our layers is registered next to the raw library call on the same bytes.
BENCHMARK(BM_WriteComponent);
BENCHMARK(BM_ReadComponent);
BENCHMARK(BM_TZlibCompress);
BENCHMARK(BM_RawZlibCompress);
BENCHMARK(BM_TZlibDecompress);
BENCHMARK(BM_RawZlibDecompress);
BENCHMARK(BM_JpegDecode);
BENCHMARK(BM_RawJpegDecode);
BENCHMARK_MAIN();
