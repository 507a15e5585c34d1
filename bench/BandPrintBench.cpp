// Band printing beside the raw baseline of rendering the same sheet in one
// piece, for the three sheets of bench/PrintSheets.h (pictures, the sample
// design, 400 texts) with all eight faces chosen, on A4 at 600 dpi
// (4960 x 7016 device pixels) and 1200 dpi (9920 x 14032):
// - OnePiece: the whole page into one image (the baseline);
// - Banded: the page drawn band by band into one reused band, as the print
//   command draws it.
// Each pair runs both on the same set in the same process. The banded
// figure should stay within 1.2 x the baseline on every sheet: a band draws
// only the faces and the objects that reach it. The whole print command
// (bands, 2 x 2 reduction, drawing onto the printer's painter on a device
// that keeps nothing) is timed beside the one-piece render of the picture
// sheet at 600 dpi, and peak memory above the starting point is measured
// for the one-piece render and the banded print, each in a process of its
// own (this program started again with --probe), and for the text sheet
// drawn in bands at 1200 dpi beside the band's own size: a text reaching
// past a band's edges must not cost memory in the size of the text.
#include "app/BandPrinter.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "bench/BenchSmoke.h"
#include "bench/PairedRuns.h"
#include "bench/PrintSheets.h"
#include "platform/PrinterPort.h"
#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

using namespace print_sheets;

constexpr int PageWidth = 4960, PageHeight = 7016;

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
    static std::unique_ptr<TModelSet> set = PictureSheet();
    return *set;
}

void BandedRender(const TSheetRenderer& r)
{
    const int rows = TBandPrinter::BandHeight(r.PageWidth());
    QImage band(r.PageWidth(), rows, QImage::Format_RGB32);
    TCanvas canvas(&band);
    for (int top = 0; top < r.PageHeight(); top += rows) {
        band.fill(Qt::white);
        r.DrawBand(canvas, top, rows);
    }
}

void OnePiece(const TSheetRenderer& r)
{
    const QImage page = r.RenderPage();
    if (page.isNull())
        std::printf("the page could not be allocated\n");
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

void CompareSheets()
{
    struct Named {
        const char* name;
        std::unique_ptr<TModelSet> (*make)();
    };
    for (const Named& sheet :
         {Named{"picture sheet", PictureSheet}, Named{"sample design", SampleSheet}, Named{"text sheet", TextSheet}}) {
        const std::unique_ptr<TModelSet> set = sheet.make();
        for (int dpi : {600, 1200}) {
            if (BenchSmoke() && dpi > 600)
                continue;
            const TSheetRenderer r(*set, AllFaces(), 0, 0, A4Width(dpi), A4Height(dpi));
            const TPairedRuns runs =
                TPairedRuns::Measure([&] { BandedRender(r); }, [&] { OnePiece(r); }, BenchCount(dpi == 600 ? 5 : 3));
            std::printf("%s at %d dpi: ", sheet.name, dpi);
            runs.Print("banded", "one piece", 1.2);
            std::fflush(stdout);
        }
    }
    const TSheetRenderer r(Sheet(), AllFaces(), 0, 0, PageWidth, PageHeight);
    const TPairedRuns print = TPairedRuns::Measure([] { BandedPrint(); }, [&] { OnePiece(r); }, BenchCount(5));
    std::printf("picture sheet at 600 dpi, the whole print command: ");
    print.Print("banded print", "one piece", 1.2);
}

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
    if (std::strcmp(what, "banded-text") == 0) {
        const std::unique_ptr<TModelSet> set = TextSheet();
        const TSheetRenderer text(*set, AllFaces(), 0, 0, A4Width(1200), A4Height(1200));
        const long start = StatusKb("VmRSS:");
        BandedRender(text);
        std::printf("%ld %ld\n", start, StatusKb("VmHWM:"));
        return 0;
    }
    const TSheetRenderer r(Sheet(), AllFaces(), 0, 0, PageWidth, PageHeight);
    const long start = StatusKb("VmRSS:");
    if (std::strcmp(what, "one-piece") == 0) {
        OnePiece(r);
    } else if (!BandedPrint()) {
        return 1;
    }
    std::printf("%ld %ld\n", start, StatusKb("VmHWM:"));
    return 0;
}

void ReportMemory(const QString& self)
{
    std::map<QString, double> peakMb;
    for (const char* what : {"one-piece", "banded", "banded-text"}) {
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
    std::printf(
        "peak memory above start: one piece %.1f MB (the page alone is %.1f MB); banded print %.1f MB "
        "(band %.1f MB + reduced band %.1f MB)\n",
        peakMb["one-piece"], PageWidth * double(PageHeight) * 4 / 1048576.0, peakMb["banded"],
        PageWidth * double(rows) * 4 / 1048576.0, (PageWidth / 2) * double(rows / 2) * 4 / 1048576.0);
    const int width = A4Width(1200);
    std::printf("peak memory above start: text sheet at 1200 dpi banded %.1f MB (band %.1f MB)\n",
                peakMb["banded-text"], width * double(TBandPrinter::BandHeight(width)) * 4 / 1048576.0);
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
    CompareSheets();
    return 0;
}
