// Saving a large design: four 2500 x 2500 noise cliparts on CD 1, a 75 MB
// file in the main program (PNG cliparts) and a smaller one in the single
// edition (JPEG cliparts), through the label set's save until the file is
// written. Beside it, in pairs, the raw work: the same label-set section
// (the file's own bytes, inflated) compressed with zlib at level 1 into a
// buffer allocated and touched beforehand. Then where a save's time goes,
// each part timed alone on the same design: the picture encodes one after
// the other, the section compressed by the program's compressor, and the
// atomic write of the whole file. Beside the times waited, the processor
// time the save and the raw work take, which shows work the save does
// beyond the raw work even where pictures encode side by side.
//   DesignSaveBench [pairs]
#include "model/ClipartObject.h"
#include "model/DocumentClasses.h"
#include "model/FileBlock.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Zlib.h"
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
#include <cstring>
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
    std::unique_ptr<TModelSet> Set;
    AnsiString Path;
    Bytes File;
    Bytes Plain;   // the label-set section, inflated
    Bytes Packed;  // the raw side's output, allocated and touched
    std::vector<QImage> Pictures;

    TDesign(const char* name, std::unique_ptr<TModelSet> set, const QString& path, int side)
        : Name(name), Set(std::move(set)), Path(PathToAnsi(path))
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
        Packed.assign(compressBound(uLong(Plain.size())), 0);
    }

    void Save() { Set->SaveToFile(Path); }

    void RawCompress()
    {
        uLongf size = uLongf(Packed.size());
        if (compress2(Packed.data(), &size, Plain.data(), uLong(Plain.size()), 1) != Z_OK)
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
        {"main program (PNG cliparts)", std::make_unique<TModelSet>(), dir.filePath(QStringLiteral("main.tvd")), side},
        {"single edition (JPEG cliparts)", std::make_unique<TModelSet>(nullptr, SingleLabelSetProfile()),
         dir.filePath(QStringLiteral("single.tvd")), side},
    };
    for (TDesign& d : designs) {
        std::printf("%s: file %.1f MB, label-set section %.1f MB\n", d.Name, double(d.File.size()) / 1e6,
                    double(d.Plain.size()) / 1e6);
        TPairedRuns::Measure([&] { d.Save(); }, [&] { d.RawCompress(); }, pairs)
            .Print("  save", "zlib level 1 of the section", 0);

        const int runs = BenchCount(3);
        std::vector<double> saveCpu, rawCpu;
        for (int i = 0; i < runs; ++i) {
            saveCpu.push_back(ProcessorMs([&] { d.Save(); }));
            rawCpu.push_back(ProcessorMs([&] { d.RawCompress(); }));
        }
        std::printf("  processor time (medians of %d): save %.0f ms, zlib level 1 of the section %.0f ms\n", runs,
                    TPairedRuns::Median(saveCpu), TPairedRuns::Median(rawCpu));

        // Where the time goes.
        const bool png = std::strstr(d.Name, "PNG") != nullptr;
        const double encodes = Median(runs, [&] {
            for (const QImage& picture : d.Pictures)
                png ? (void)TPngCodec::Encode(picture) : (void)TJpegCodec::Encode(picture);
        });
        TMemoryStream plain(d.Plain), whole(d.File);
        const double deflate = Median(runs, [&] {
            TMemoryStream packed;
            plain.SetPosition(0);
            if (TZlib().Compress(plain, packed, 1) != 0)
                std::abort();
        });
        const double raw = Median(runs, [&] { d.RawCompress(); });
        const double write = Median(runs, [&] { whole.SaveToFile(d.Path); });
        std::printf(
            "  parts, each alone (medians of %d): picture encodes one after the other %.0f ms, section "
            "compressed by the program's compressor %.0f ms (zlib level 1 alone %.0f ms), atomic write of "
            "the file %.0f ms\n",
            runs, encodes, deflate, raw, write);
    }
    return 0;
}
