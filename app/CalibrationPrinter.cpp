/*
 * Prints the calibration sheet as one page. Run repeats the print dialog, the paper question and
 * the paper-code steps of the band printer. PrintSheet then draws the sheet through the printer's
 * own painter rather than through a band image.
 */
#include "app/CalibrationPrinter.h"
#include "app/FoldDiagrams.h"
#include "app/PrinterPaper.h"
#include "model/CalibrationSheet.h"
#include "model/ModelSet.h"
#include "platform/application/CursorGuard.h"
#include "platform/application/DialogService.h"
#include "platform/drawing/PainterSurface.h"
#include "platform/drawing/PrinterPort.h"
#include "platform/text/Translator.h"
#include <optional>

TCalibrationPrinter::TCalibrationPrinter(TPrinterPort& port, TPrinterPaper& paper) : FPort(port), FPaper(paper) {}

bool TCalibrationPrinter::Run(TModelSet& set, double offsetH, double offsetV, const AnsiString& titleKey,
                              const QString& jobTitle)
{
    if (!FPort.ExecPrintDialog(DialogParent))
        return false;
    if (!FPaper.ConfirmPaperType())
        return false;
    const int code = FPaper.GetPrinterPaperSize();
    set.SetPaper(code);
    if (PaperChosen)
        PaperChosen(code);
    if (!PrintSheet(offsetH, offsetV, titleKey, jobTitle))
        return false;
    if (Finished)
        Finished(code);
    return true;
}

bool TCalibrationPrinter::PrintSheet(double offsetH, double offsetV, const AnsiString& titleKey,
                                     const QString& jobTitle)
{
    // The sheet is laid out from the printer's capabilities first, so a page without size is
    // refused before any cursor or job exists.
    const TCalibrationSheet sheet(FPort.Caps(), offsetH, offsetV);
    if (!sheet.IsDrawable()) {
        Dialogs().MessageBox(Tr("The printer reports no page size; the calibration sheet cannot be printed."), jobTitle,
                             MB_OK);
        return false;
    }
    const TFoldDiagrams folds = ShippedFoldDiagrams();
    std::optional<TCursorGuard> cursor(std::in_place, Qt::WaitCursor);
    FPort.SetJobTitle(jobTitle);
    if (!FPort.BeginJob()) {
        cursor.reset();
        Dialogs().MessageBox(FPort.FailureText(Tr("The print job could not be started.")), jobTitle, MB_OK);
        return false;
    }
    {
        // The surface lives only in this block, so it is gone before EndJob finishes the page.
        TPainterSurface surface(*FPort.Painter());
        sheet.Draw(surface, titleKey, folds);
    }
    const bool ended = FPort.EndJob();
    // The cursor goes after EndJob returns and before any message box.
    cursor.reset();
    if (!ended)
        Dialogs().MessageBox(FPort.FailureText(Tr("The printer did not accept the page.")), jobTitle, MB_OK);
    return ended;
}
