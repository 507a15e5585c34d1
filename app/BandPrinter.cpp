/*
 * Prints the label set as one raster page. Run takes the print dialog and the paper question, and
 * puts the printer's paper code into the set; PrintBands then renders the page in horizontal
 * bands. One RGB32 band is allocated once and reused. Each pass whitens it, has the sheet renderer
 * draw its rows and hands it with a DIB header to the image printer, then updates progress and
 * runs pending events. A scope guard holds FPrinting for the whole of PrintBands.
 */
#include "app/BandPrinter.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "model/ModelSet.h"
#include "platform/drawing/Canvas.h"
#include "platform/application/CursorGuard.h"
#include "platform/application/DialogService.h"
#include "platform/drawing/PrinterPort.h"
#include "platform/text/Translator.h"
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <optional>

namespace {

// Clears a flag when the scope ends, however it ends.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

void Message(const QString& text, const QString& caption)
{
    Dialogs().MessageBox(text, caption, MB_OK);
}

}

TBandPrinter::TBandPrinter(TPrinterPort& port, TImagePrinter& kit, TPrinterPaper& paper)
    : FPort(port), FKit(kit), FPaper(paper)
{}

int TBandPrinter::BandHeight(int pageWidth)
{
    if (pageWidth <= 0)
        return 1;
    // Rows are the most that fit in BandPixels: a 4960-pixel page gives 1500000 / 4960 = 302 rows.
    // A page wider than BandPixels would give 0, hence the floor of 1.
    return std::max(1, BandPixels / pageWidth);
}

std::unique_ptr<QImage> TBandPrinter::NewBand(int pageWidth)
{
    auto band = std::make_unique<QImage>(pageWidth, BandHeight(pageWidth), QImage::Format_RGB32);
    if (band->isNull())
        return nullptr;
    return band;
}

QString TBandPrinter::NoBandText()
{
    return TImagePrinter::ResultText(TImagePrinter::MemoryAllocFailed);
}

QString TBandPrinter::NoPageText(int width, int height)
{
    return Tr("The printer reports a page of %1 x %2 pixels, which cannot be printed on.").arg(width).arg(height);
}

void TBandPrinter::SetProgress(int percent)
{
    if (Hooks.Progress)
        Hooks.Progress(std::clamp(percent, 0, 100));
}

void TBandPrinter::ShowProgress(bool visible)
{
    if (Hooks.ProgressVisible)
        Hooks.ProgressVisible(visible);
}

bool TBandPrinter::Run(TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV, const QString& title)
{
    // Checked first, so a run begun while another's bands are going out does nothing.
    if (FPrinting)
        return false;
    if (!FPort.ExecPrintDialog(DialogParent))
        return false;
    if (Hooks.Yield)
        Hooks.Yield();
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!FPaper.ConfirmPaperType())
        return false;
    const int code = FPaper.GetPrinterPaperSize();
    set.SetPaper(code);
    if (Hooks.PaperChosen)
        Hooks.PaperChosen(code);
    if (!PrintBands(set, faces, offsetH, offsetV, title))
        return false;
    if (Hooks.Finished)
        Hooks.Finished(code);
    return true;
}

bool TBandPrinter::PrintBands(TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV,
                              const QString& title)
{
    if (FPrinting)
        return false;
    const TPrinterCaps caps = FPort.Caps();
    const int pw = caps.PhysicalWidth;
    const int ph = caps.PhysicalHeight;
    // A width above BandPixels would make even a one-row band exceed it. This is refused before
    // the flag, cursor or job exist.
    if (pw <= 0 || ph <= 0 || pw > BandPixels) {
        Message(NoPageText(pw, ph), title);
        return false;
    }
    const int b = BandHeight(pw);

    TFlagGuard printing(FPrinting);
    std::optional<TCursorGuard> cursor(std::in_place, Qt::WaitCursor);
    FPort.SetJobTitle(title);
    std::unique_ptr<QImage> band = NewBand(pw);
    if (!band) {
        cursor.reset();
        Message(NoBandText(), title);
        return false;
    }
    const TSheetRenderer renderer(set, faces, offsetH, offsetV, pw, ph);
    FKit.SetSampling(2, 2);
    if (!FPort.BeginJob()) {
        band.reset();
        cursor.reset();
        Message(FPort.FailureText(Tr("The print job could not be started.")), title);
        return false;
    }
    FPort.SaveState();
    TDibHeader header = FKit.MakeHeader(*band);
    SetProgress(0);
    ShowProgress(true);

    TCanvas canvas(band.get());
    const QRect clip(0, 0, pw, ph);
    // The 64-bit product keeps b * i from overflowing. With b = 302 and ph = 7016 there are 24
    // bands, the last starting at row 6946 and reaching past the page's end.
    for (int i = 0; int64_t(b) * i < ph; ++i) {
        const int top = b * i;
        band->fill(Qt::white);
        renderer.DrawBand(canvas, top, b);
        const int result =
            FKit.PrintBand(FPort, QRect(0, top, pw, b), QRect(0, 0, header.Width, header.Height), header, *band, clip);
        // A negative result fails the job: the saved state is restored before the job is aborted.
        // The header, band and cursor are then released before any message.
        if (result < 0) {
            FPort.RestoreState();
            FPort.AbortJob();
            FKit.FreeHeader(header);
            ShowProgress(false);
            band.reset();
            cursor.reset();
            const QString text = TImagePrinter::ResultText(result);
            if (!text.isEmpty())
                Message(text, title);
            return false;
        }
        // Rows done times 100 over ph: the 24th band gives 302 * 24 * 100 / 7016 = 103, which
        // SetProgress clamps to 100.
        SetProgress(int(int64_t(b) * (i + 1) * 100 / ph));
        if (Hooks.Yield)
            Hooks.Yield();
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    FKit.FreeHeader(header);
    FPort.RestoreState();
    band.reset();
    const bool ended = FPort.EndJob();
    cursor.reset();
    ShowProgress(false);
    if (!ended)
        Message(FPort.FailureText(Tr("The printer did not accept the page.")), title);
    return ended;
}
