// Band printing of a full A4 sheet at 600 dpi (4960 x 7016 device pixels)
// with all eight faces filled (a picture on every face, the sample design's
// texts on the four large ones), beside the raw baseline of rendering the
// same sheet in one piece:
// - OnePiece: the whole page into one 139 MB image (the baseline);
// - BandedRender: the page drawn band by band into one reused band, as the
//   print command draws it;
// - BandedPrint: the whole print command (bands, 2 x 2 reduction, drawing
//   onto the printer's painter) on a device that keeps nothing, so the
//   figure is ours and not a printer driver's.
// The banded figures should stay within 1.1 x the baseline: a band draws
// only the faces that reach it. Peak memory above the starting point is
// measured for the one-piece render and the banded print, each in a process
// of its own (this program started again with --probe).
#include "app/BandPrinter.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "model/BackgroundObject.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/PrinterPort.h"
#include "platform/Stream.h"
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr int PageWidth = 4960, PageHeight = 7016;

std::unique_ptr<TModelSet> MakeSheet()
{
    RegisterDocumentClasses();
    auto set = std::make_unique<TModelSet>();
    QFile sample(SampleDesignResource);
    if (sample.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = sample.readAll();
        TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        set->ReadFromStream(stream);
    }
    set->SetPaper(TModelSet::PaperA4);
    for (int i = 0; i < TModelSet::FaceCount; ++i) {
        QImage picture(800, 800, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb((x * 255) / 800, (y * 255) / 800, (i * 30 + (x ^ y)) & 255);
        }
        TBitmap bitmap;
        bitmap.SetImage(picture);
        set->GetFace(i)->GetBackground()->SetBitmap(&bitmap);
    }
    return set;
}

TFaceChoice AllFaces()
{
    TFaceChoice faces;
    faces.fill(true);
    return faces;
}

// A printer that takes the bands and keeps nothing of them.
class TDiscardingPort : public TPrinterPort {
public:
    QString DeviceName() override { return "bench"; }
    bool SettingsReachable() override { return true; }
    int PaperCode() override { return 9; }
    bool SetPaperCode(int) override { return true; }
    bool ExecPrintDialog(QWidget*) override { return true; }
    TPrinterCaps Caps() override
    {
        TPrinterCaps c;
        c.PhysicalWidth = PageWidth;
        c.PhysicalHeight = PageHeight;
        c.HorzRes = PageWidth;
        c.VertRes = PageHeight;
        c.HorzSizeMm = 210;
        c.VertSizeMm = 297;
        c.LogPixelsX = c.LogPixelsY = 600;
        return c;
    }
    void SetJobTitle(const QString&) override {}
    bool BeginJob() override
    {
        FPainter = std::make_unique<QPainter>(&FDevice);
        return true;
    }
    QPainter* Painter() override { return FPainter.get(); }
    void SaveState() override { FPainter->save(); }
    void RestoreState() override { FPainter->restore(); }
    bool EndJob() override
    {
        FPainter.reset();
        return true;
    }
    bool AbortJob() override { return EndJob(); }

private:
    QImage FDevice{1, 1, QImage::Format_RGB32};
    std::unique_ptr<QPainter> FPainter;
};

TModelSet& Sheet()
{
    static std::unique_ptr<TModelSet> set = MakeSheet();
    return *set;
}

void BandedRender(const TSheetRenderer& r)
{
    const int rows = TBandPrinter::BandHeight(PageWidth);
    QImage band(PageWidth, rows, QImage::Format_RGB32);
    TCanvas canvas(&band);
    for (int top = 0; top < PageHeight; top += rows) {
        band.fill(Qt::white);
        r.DrawBand(canvas, top, rows);
        benchmark::DoNotOptimize(band.constBits());
    }
}

bool BandedPrint()
{
    TDiscardingPort port;
    TImagePrinter kit;
    TPrinterPaper paper(port, false);
    TBandPrinter printer(port, kit, paper);
    printer.Hooks.Yield = [] {};
    return printer.PrintBands(Sheet(), AllFaces(), 0, 0, "Bench");
}

void OnePiece(benchmark::State& state)
{
    const TSheetRenderer r(Sheet(), AllFaces(), 0, 0, PageWidth, PageHeight);
    for (auto _ : state) {
        QImage page = r.RenderPage();
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(OnePiece)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BandedRender(benchmark::State& state)
{
    const TSheetRenderer r(Sheet(), AllFaces(), 0, 0, PageWidth, PageHeight);
    for (auto _ : state)
        BandedRender(r);
}
BENCHMARK(BandedRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BandedPrint(benchmark::State& state)
{
    for (auto _ : state)
        if (!BandedPrint())
            state.SkipWithError("print failed");
}
BENCHMARK(BandedPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Prints the run's figures and then the banded ones as a ratio of the
// one-piece baseline.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            FTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double base = FTimes["OnePiece/min_time:2.000/real_time"];
        for (const char* name : {"BandedRender", "BandedPrint"}) {
            const double t = FTimes[std::string(name) + "/min_time:2.000/real_time"];
            if (base > 0)
                std::printf("%-14s %8.1f ms = %.3f x one piece (%.1f ms); goal at most 1.1 x\n", name, t, t / base,
                            base);
        }
    }

private:
    std::map<std::string, double> FTimes;
};

long StatusKb(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// One run of a variant in this process; prints the start and peak
// resident sizes.
int Probe(const char* what)
{
    const TSheetRenderer r(Sheet(), AllFaces(), 0, 0, PageWidth, PageHeight);
    const long start = StatusKb("VmRSS:");
    if (std::strcmp(what, "one-piece") == 0) {
        QImage page = r.RenderPage();
        benchmark::DoNotOptimize(page.constBits());
    } else if (!BandedPrint()) {
        return 1;
    }
    std::printf("%ld %ld\n", start, StatusKb("VmHWM:"));
    return 0;
}

void ReportMemory(const QString& self)
{
    std::map<QString, double> peakMb;
    for (const char* what : {"one-piece", "banded"}) {
        QProcess p;
        p.start(self, {QString("--probe=%1").arg(what)});
        p.waitForFinished(120000);
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 2) {
            std::printf("memory probe %s failed\n", what);
            continue;
        }
        peakMb[what] = (f[1].toDouble() - f[0].toDouble()) / 1024.0;
    }
    const int rows = TBandPrinter::BandHeight(PageWidth);
    std::printf("peak memory above start: one piece %.1f MB (the page alone is %.1f MB); banded print %.1f MB "
                "(band %.1f MB + reduced band %.1f MB)\n",
                peakMb["one-piece"], PageWidth * double(PageHeight) * 4 / 1048576.0, peakMb["banded"],
                PageWidth * double(rows) * 4 / 1048576.0, (PageWidth / 2) * double(rows / 2) * 4 / 1048576.0);
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--probe=", 8) == 0)
            return Probe(argv[i] + 8);
    ReportMemory(QCoreApplication::applicationFilePath());
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
