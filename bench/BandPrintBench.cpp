// Band printing beside the raw baseline of rendering the same sheet in one
// piece, for the three sheets of bench/PrintSheets.h (pictures, the sample
// design, 400 texts) with all eight faces chosen, on A4 at 600 dpi
// (4960 x 7016 device pixels) and 1200 dpi (9920 x 14032):
// - OnePiece: the whole page drawn into one page-sized image (the baseline);
// - Banded: the page drawn band by band into one reused band, as the print
//   command draws it.
// Both sides do the same work: each gets its image allocated and touched
// before the timing, and is timed for its white fills and its drawing only
// (a fresh canvas each run, as a print has); first-touching a fresh page of
// hundreds of megabytes would otherwise outweigh the drawing. Each pair runs
// both on the same set in the same process. The banded figure should stay
// within 1.2 x the baseline on every sheet: a band draws only the faces and
// the objects that reach it, and builds no clip the page drawn once does not.
// The whole print command (its band, the bands, 2 x 2 reduction, drawing
// onto the printer's painter on a device that keeps nothing) is timed
// beside the one-piece drawing of the picture sheet at 600 dpi. Peak memory
// above the starting point is measured apart from the timing, each run in a
// process of its own (this program started again with --probe): the
// one-piece drawing (page included) and the banded drawing (band included)
// of every sheet at both resolutions, and the whole print command.
#include "app/BandPrinter.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "bench/ProcessMemory.h"
#include "bench/BenchSmoke.h"
#include "bench/PairedRuns.h"
#include "bench/PrintSheets.h"
#include "platform/drawing/PrinterPort.h"
#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <cstdio>
#include <cstring>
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

struct TNamedSheet {
    const char* Name;
    const char* Key;
    std::unique_ptr<TModelSet> (*Make)();
};
const TNamedSheet Sheets[] = {{"picture sheet", "picture", PictureSheet},
                              {"sample design", "sample", SampleSheet},
                              {"text sheet", "text", TextSheet}};

TModelSet& Sheet()
{
    static std::unique_ptr<TModelSet> set = PictureSheet();
    return *set;
}

// An image allocated and written once, so that a timed run meets memory
// already mapped; null when it cannot be had.
QImage TouchedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

// The page drawn band by band into the band, as the print command draws it.
void DrawBanded(const TSheetRenderer& r, QImage& band)
{
    TCanvas canvas(&band);
    const int rows = band.height();
    for (int top = 0; top < r.PageHeight(); top += rows) {
        band.fill(Qt::white);
        r.DrawBand(canvas, top, rows);
    }
}

// The page drawn in one piece into an image of the page's size.
void DrawOnePiece(const TSheetRenderer& r, QImage& page)
{
    page.fill(Qt::white);
    TCanvas canvas(&page);
    r.DrawBand(canvas, 0, r.PageHeight());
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
    for (const TNamedSheet& sheet : Sheets) {
        const std::unique_ptr<TModelSet> set = sheet.Make();
        for (int dpi : {600, 1200}) {
            if (BenchSmoke() && dpi > 600)
                continue;
            const TSheetRenderer r(*set, AllFaces(), 0, 0, A4Width(dpi), A4Height(dpi));
            QImage page = TouchedImage(r.PageWidth(), r.PageHeight());
            QImage band = TouchedImage(r.PageWidth(), TBandPrinter::BandHeight(r.PageWidth()));
            std::printf("%s at %d dpi: ", sheet.Name, dpi);
            if (page.isNull() || band.isNull()) {
                std::printf("the page could not be allocated\n");
                continue;
            }
            const TPairedRuns runs = TPairedRuns::Measure([&] { DrawBanded(r, band); }, [&] { DrawOnePiece(r, page); },
                                                          BenchCount(dpi == 600 ? 5 : 3));
            runs.Print("banded", "one piece", 1.2);
            std::fflush(stdout);
        }
    }
    const TSheetRenderer r(Sheet(), AllFaces(), 0, 0, PageWidth, PageHeight);
    QImage page = TouchedImage(r.PageWidth(), r.PageHeight());
    if (page.isNull())
        return;
    const TPairedRuns print =
        TPairedRuns::Measure([] { BandedPrint(); }, [&] { DrawOnePiece(r, page); }, BenchCount(5));
    std::printf("picture sheet at 600 dpi, the whole print command: ");
    print.Print("banded print", "one piece", 1.2);
}

// One run of a variant in this process: "print" (the whole print command of
// the picture sheet at 600 dpi) or "<one-piece|banded>:<sheet key>:<dpi>".
// Prints the start and peak resident sizes.
int Probe(const QString& what)
{
    if (what == "print") {
        Sheet();
        ResetPeak();
        const long start = StatusKb("VmRSS:");
        if (!BandedPrint())
            return 1;
        std::printf("%ld %ld\n", start, StatusKb("VmHWM:"));
        return 0;
    }
    const QStringList f = what.split(':');
    if (f.size() != 3)
        return 1;
    const int dpi = f[2].toInt();
    for (const TNamedSheet& sheet : Sheets) {
        if (f[1] != sheet.Key)
            continue;
        const std::unique_ptr<TModelSet> set = sheet.Make();
        const TSheetRenderer r(*set, AllFaces(), 0, 0, A4Width(dpi), A4Height(dpi));
        ResetPeak();
        const long start = StatusKb("VmRSS:");
        const bool banded = f[0] == "banded";
        QImage image = TouchedImage(r.PageWidth(), banded ? TBandPrinter::BandHeight(r.PageWidth()) : r.PageHeight());
        if (image.isNull())
            return 1;
        if (banded)
            DrawBanded(r, image);
        else
            DrawOnePiece(r, image);
        std::printf("%ld %ld\n", start, StatusKb("VmHWM:"));
        return 0;
    }
    return 1;
}

// The peak resident size above the start of one probe in MB, or -1.
double ProbePeakMb(const QString& self, const QString& what)
{
    QProcess p;
    p.start(self, {"--probe=" + what});
    p.waitForFinished(300000);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || f.size() != 2)
        return -1;
    return (f[1].toDouble() - f[0].toDouble()) / 1024.0;
}

double ImageMb(int width, int height)
{
    return width * double(height) * 4 / 1048576.0;
}

void ReportMemory(const QString& self)
{
    for (const TNamedSheet& sheet : Sheets) {
        for (int dpi : {600, 1200}) {
            if (BenchSmoke() && (dpi > 600 || &sheet != &Sheets[0]))
                continue;
            const QString at = QString(":%1:%2").arg(sheet.Key).arg(dpi);
            const int w = A4Width(dpi), h = A4Height(dpi);
            std::printf(
                "peak memory above start, %s at %d dpi: one piece %.1f MB (the page alone is %.1f MB), banded "
                "%.1f MB (the band alone is %.1f MB)\n",
                sheet.Name, dpi, ProbePeakMb(self, "one-piece" + at), ImageMb(w, h), ProbePeakMb(self, "banded" + at),
                ImageMb(w, TBandPrinter::BandHeight(w)));
            std::fflush(stdout);
        }
    }
    const int rows = TBandPrinter::BandHeight(PageWidth);
    std::printf(
        "peak memory above start, the whole print command of the picture sheet at 600 dpi: %.1f MB (band %.1f MB + "
        "reduced band %.1f MB)\n",
        ProbePeakMb(self, "print"), ImageMb(PageWidth, rows), ImageMb(PageWidth / 2, rows / 2));
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--probe=", 8) == 0)
            return Probe(QString::fromLatin1(argv[i] + 8));
    ReportMemory(QCoreApplication::applicationFilePath());
    CompareSheets();
    return 0;
}
