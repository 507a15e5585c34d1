// Thumbnail browsing costs: a folder of 500 design files and one of 200 JPEG
// photos of 3000 x 2000 pixels.
// - First fill: every thumbnail made once through a fresh loader (and its
//   cache), beside the raw cost of reading and inflating the 500 version and
//   thumbnail sections and of the 200 quarter-size JPEG decodes, done with
//   plain system calls (open, pread, close), zlib and libjpeg.
// - Repaint: 30 visible tiles painted again, their thumbnails cached.
#include "bench/RawJpeg.h"
#include "components/DesignsThumbNailLoader.h"
#include "components/FileViewControl.h"
#include "components/ThumbNailLoader.h"
#include "model/FileBlock.h"
#include "model/ModelSetInfo.h"
#include "model/Version.h"
#include "model/Zlib.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/streams/Stream.h"
#include "platform/streams/Writer.h"

#include <QApplication>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int DesignCount = 500;
constexpr int PhotoCount = 200;
constexpr int VisibleTiles = 30;

std::vector<uint8_t> Compressed(TComponent& root)
{
    TMemoryStream plain;
    WriteComponent(plain, root);
    plain.SetPosition(0);
    TMemoryStream packed;
    if (TZlib().Compress(plain, packed, 1) != 0)
        throw std::runtime_error("deflate failed");
    return packed.Bytes();
}

void AppendSection(std::vector<uint8_t>& file, const std::vector<uint8_t>& section)
{
    uint8_t length[4];
    PutLittleEndianInt(length, int32_t(section.size()));
    file.insert(file.end(), length, length + 4);
    file.insert(file.end(), section.begin(), section.end());
}

// The two folders, made once for the whole run.
struct TFolders {
    QTemporaryDir Dir;
    std::vector<AnsiString> Designs;
    std::vector<AnsiString> Photos;

    TFolders()
    {
        // A design: version, an 84 x 84 thumbnail of 32 bits a pixel, and a
        // label-set section of 200 KB that the loader never reads.
        TVersion version;
        version.SetMajorVersion(1);
        version.SetStringID("tvd");
        TModelSetInfo info;
        QImage thumb(84, 84, QImage::Format_RGB32);
        for (int y = 0; y < 84; ++y)
            for (int x = 0; x < 84; ++x)
                thumb.setPixel(x, y, qRgb(x * 3, y * 3, (x * y) & 255));
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetImage(thumb);
        info.SetBitmap(&bitmap);
        std::vector<uint8_t> design;
        AppendSection(design, Compressed(version));
        AppendSection(design, Compressed(info));
        std::vector<uint8_t> labelSet(200000);
        for (size_t i = 0; i < labelSet.size(); ++i)
            labelSet[i] = uint8_t(i * 7919 >> 3);
        AppendSection(design, labelSet);
        for (int i = 0; i < DesignCount; ++i) {
            Designs.push_back(QFile::encodeName(Dir.filePath(QString("design%1.tvd").arg(i))).toStdString());
            TMemoryStream(design).SaveToFile(Designs.back());
        }

        QImage photo(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < 2000; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < 3000; ++x)
                line[x] = qRgb(x * 255 / 3000, y * 255 / 2000, ((x ^ y) >> 3) & 255);
        }
        const std::vector<uint8_t> jpeg = TJpegCodec::Encode(photo);
        for (int i = 0; i < PhotoCount; ++i) {
            Photos.push_back(QFile::encodeName(Dir.filePath(QString("photo%1.jpg").arg(i))).toStdString());
            TMemoryStream(jpeg).SaveToFile(Photos.back());
        }
    }
};

TFolders& Folders()
{
    static TFolders folders;
    return folders;
}

// Reads exactly size bytes at offset; false when the file gives fewer.
bool PreadAll(int fd, void* buffer, size_t size, off_t offset)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, offset);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

uint32_t LittleEndian(const uint8_t* b)
{
    return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
}

// Inflates a whole zlib stream; the output's size.
size_t RawInflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out)
{
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    out.resize(1 << 16);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == out.size())
            out.resize(out.size() * 2);
        z.next_out = out.data() + z.total_out;
        z.avail_out = uInt(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    inflateEnd(&z);
    return z.total_out;
}

// Reading the first two sections of every design and inflating them: the
// least any thumbnail browser has to do, with one open per file.
void BM_RawDesignSections(benchmark::State& state)
{
    const auto& files = Folders().Designs;
    std::vector<uint8_t> packed, plain;
    for (auto _ : state) {
        for (const AnsiString& file : files) {
            const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            off_t offset = 0;
            for (int section = 0; section < 2; ++section) {
                uint8_t length[4];
                if (!PreadAll(fd, length, 4, offset))
                    break;
                packed.resize(LittleEndian(length));
                if (!PreadAll(fd, packed.data(), packed.size(), offset + 4))
                    break;
                offset += 4 + off_t(packed.size());
                benchmark::DoNotOptimize(RawInflate(packed, plain));
            }
            close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(files.size()));
}
BENCHMARK(BM_RawDesignSections)->Unit(benchmark::kMillisecond);

void BM_DesignsFirstFill(benchmark::State& state)
{
    const auto& files = Folders().Designs;
    for (auto _ : state) {
        TDesignsThumbNailLoader loader;
        loader.SetWidth(140);
        loader.SetHeight(120);
        for (const AnsiString& file : files)
            benchmark::DoNotOptimize(loader.LoadCached(file));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(files.size()));
}
BENCHMARK(BM_DesignsFirstFill)->Unit(benchmark::kMillisecond);

// A whole file with open, fstat, read and close.
std::vector<uint8_t> RawReadFile(const AnsiString& file)
{
    std::vector<uint8_t> bytes;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        bytes.resize(size_t(st.st_size));
        if (!PreadAll(fd, bytes.data(), bytes.size(), 0))
            bytes.clear();
    }
    close(fd);
    return bytes;
}

void BM_RawJpegQuarterDecodes(benchmark::State& state)
{
    const auto& files = Folders().Photos;
    for (auto _ : state) {
        for (const AnsiString& file : files)
            benchmark::DoNotOptimize(RawJpegDecode(RawReadFile(file), 4));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(files.size()));
}
BENCHMARK(BM_RawJpegQuarterDecodes)->Unit(benchmark::kMillisecond);

void BM_PhotosFirstFill(benchmark::State& state)
{
    const auto& files = Folders().Photos;
    for (auto _ : state) {
        TThumbNailLoader loader;
        loader.SetWidth(140);
        loader.SetHeight(120);
        for (const AnsiString& file : files)
            benchmark::DoNotOptimize(loader.LoadCached(file));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(files.size()));
}
BENCHMARK(BM_PhotosFirstFill)->Unit(benchmark::kMillisecond);

// 30 tiles of 140 x 140 painted again onto one screen image, each showing a
// look change as a hover does.
template <typename TLoader>
void Repaint(benchmark::State& state, const std::vector<AnsiString>& files)
{
    TLoader loader;
    std::vector<std::unique_ptr<TFileViewControl>> tiles;
    QImage screen(140 * 6, 140 * 5, QImage::Format_RGB32);
    for (int i = 0; i < VisibleTiles; ++i) {
        tiles.push_back(std::make_unique<TFileViewControl>());
        tiles.back()->resize(140, 140);
        tiles.back()->SetThumbNailLoader(&loader);
        tiles.back()->SetFileName(files[size_t(i)]);
        tiles.back()->render(&screen, QPoint(140 * (i % 6), 140 * (i / 6)));
    }
    bool over = false;
    for (auto _ : state) {
        over = !over;
        for (int i = 0; i < VisibleTiles; ++i) {
            tiles[size_t(i)]->SetMouseOver(over);
            tiles[size_t(i)]->render(&screen, QPoint(140 * (i % 6), 140 * (i / 6)));
        }
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void BM_Repaint30DesignTiles(benchmark::State& state)
{
    Repaint<TDesignsThumbNailLoader>(state, Folders().Designs);
}
BENCHMARK(BM_Repaint30DesignTiles)->Unit(benchmark::kMillisecond);

void BM_Repaint30PhotoTiles(benchmark::State& state)
{
    Repaint<TThumbNailLoader>(state, Folders().Photos);
}
BENCHMARK(BM_Repaint30PhotoTiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Folders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
