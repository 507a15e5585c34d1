// Saving a large design: four 2500 x 2500 noise cliparts on CD 1, a 75 MB
// file in the main program (PNG cliparts) and a smaller one in the single
// edition (JPEG cliparts), through the label set's save until the file is
// written. Beside it, in pairs, the save's own stages done one after the
// other: each picture encoded by the codec the save uses, then the
// label-set section (the file's own bytes, inflated) compressed by the
// save's compressor. Then the save's compressor beside zlib level 1 alone,
// each writing into a buffer made as the save makes it (allocated for the
// run and grown to the compressor's bound), so that the pair shows the
// compressor's own cost. Then each stage timed alone, with the atomic
// write of the whole file, and their sum beside the save. Beside the times
// waited, the processor time the save and its stages take, which shows
// work the save does beyond its stages even where pictures encode side by
// side.
//   DesignSaveBench [pairs]
#include "model/ClipartObject.h"
#include "model/DesignFile.h"
#include "model/DocumentClasses.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "platform/pictures/Bitmap.h"
#include "app/ProgramFolder.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PngCodec.h"
#include "platform/streams/Stream.h"
#include "single-edition/SingleEditionProfile.h"
#include "BenchSmoke.h"
#include "PairedRuns.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

QImage Noise(int side, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

Bytes Inflate(const uint8_t* data, size_t size)
{
    Bytes out;
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    std::vector<uint8_t> buffer(1 << 20);
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    }
    inflateEnd(&z);
    return out;
}

struct TDesign {
    const char* Name;
    bool Png;
    std::unique_ptr<TModelSet> Set;
    AnsiString Path;
    Bytes File;
    Bytes Plain;  // the label-set section, inflated
    std::vector<QImage> Pictures;

    TDesign(const char* name, bool png, std::unique_ptr<TModelSet> set, const QString& path, int side)
        : Name(name), Png(png), Set(std::move(set)), Path(PathToAnsi(path))
    {
        for (unsigned c = 0; c < 4; ++c) {
            Pictures.push_back(Noise(side, 7 + c));
            TBitmap bitmap;
            bitmap.SetImage(Pictures.back());
            auto* clipart = new TClipartObject(nullptr);
            Set->GetFace(0)->AddClipart(clipart);
            clipart->SetBitmap(&bitmap);
            clipart->PlaceDefault(Set->GetFace(0));
        }
        Save();
        TMemoryStream file;
        file.LoadFromFile(Path);
        File = file.Bytes();
        size_t at = 0;
        for (int section = 0; section < 2; ++section)
            at += 4 + size_t(GetLittleEndianInt(&File[at]));
        const size_t length = size_t(GetLittleEndianInt(&File[at]));
        Plain = Inflate(&File[at + 4], length);
    }

    void Save() { Set->SaveToFile(Path); }

    // Each picture encoded as the save encodes a clipart of the edition.
    void Encode() const
    {
        for (const QImage& picture : Pictures) {
            const Bytes data = Png ? TPngCodec::Encode(picture) : TJpegCodec::Encode(picture);
            if (data.empty())
                std::abort();
        }
    }

    // The section compressed by the save's compressor into a buffer of the
    // run, which it grows to its bound as in a save.
    void Compress() const
    {
        Bytes packed;
        if (TDesignFile::Deflate(Plain, packed) <= 0)
            std::abort();
    }

    // zlib level 1 alone, into a buffer made alike: allocated for the run
    // and grown (zero-filled) to the bound.
    void RawCompress() const
    {
        Bytes packed;
        packed.resize(compressBound(uLong(Plain.size())));
        uLongf size = uLongf(packed.size());
        if (compress2(packed.data(), &size, Plain.data(), uLong(Plain.size()), 1) != Z_OK)
            std::abort();
    }
};

double Median(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(TPairedRuns::Seconds(work));
    return TPairedRuns::Median(times) * 1e3;
}

// The processor time the whole process (every thread) spent on the work,
// milliseconds: unlike the time waited it does not shrink when work runs
// side by side, nor grow when other programs take the processors.
double ProcessorMs(const std::function<void()>& work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterDocumentClasses();
    const bool smoke = BenchSmoke();
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(5);
    const int side = smoke ? 300 : 2500;
    QTemporaryDir dir;

    TDesign designs[] = {
        {"main program (PNG cliparts)", true, std::make_unique<TModelSet>(), dir.filePath(QStringLiteral("main.tvd")),
         side},
        {"single edition (JPEG cliparts)", false, std::make_unique<TModelSet>(nullptr, SingleLabelSetProfile()),
         dir.filePath(QStringLiteral("single.tvd")), side},
    };
    for (TDesign& d : designs) {
        std::printf("%s: file %.1f MB, label-set section %.1f MB\n", d.Name, double(d.File.size()) / 1e6,
                    double(d.Plain.size()) / 1e6);
        const auto stages = [&] {
            d.Encode();
            d.Compress();
        };
        TPairedRuns::Measure([&] { d.Save(); }, stages, pairs)
            .Print("  save", "its picture encodes one after the other plus its compression", 0);
        TPairedRuns::Measure([&] { d.Compress(); }, [&] { d.RawCompress(); }, pairs)
            .Print("  the save's compression of the section", "zlib level 1 alone (buffers made alike)", 0);

        const int runs = BenchCount(3);
        std::vector<double> saveCpu, stagesCpu;
        for (int i = 0; i < runs; ++i) {
            saveCpu.push_back(ProcessorMs([&] { d.Save(); }));
            stagesCpu.push_back(ProcessorMs(stages));
        }
        std::printf(
            "  processor time (medians of %d): save %.0f ms, its picture encodes plus its compression %.0f ms\n", runs,
            TPairedRuns::Median(saveCpu), TPairedRuns::Median(stagesCpu));

        // Where the time goes: each stage alone, beside the save.
        TMemoryStream whole(d.File);
        const double save = Median(runs, [&] { d.Save(); });
        const double encodes = Median(runs, [&] { d.Encode(); });
        const double compress = Median(runs, [&] { d.Compress(); });
        const double raw = Median(runs, [&] { d.RawCompress(); });
        const double write = Median(runs, [&] { whole.SaveToFile(d.Path); });
        std::printf(
            "  stages, each alone (medians of %d): picture encodes one after the other %.0f ms, the save's "
            "compression of the section %.0f ms (zlib level 1 alone %.0f ms), atomic write of the file %.0f ms; "
            "sum %.0f ms beside the save's %.0f ms\n",
            runs, encodes, compress, raw, write, encodes + compress + write, save);
    }
    return 0;
}
