/*
 * Reads and sets the printer's paper through the port, falling back to the edition's paper when
 * its settings are unreachable. A failure warns once per printer name until a later call reaches
 * the settings and clears that name.
 */
#include "app/PrinterPaper.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "platform/drawing/PrinterPort.h"
#include "platform/text/Translator.h"

TPrinterPaper::TPrinterPaper(TPrinterPort& port, bool letterEdition) : FPort(port), FLetterEdition(letterEdition) {}

void TPrinterPaper::ReportUnreachable()
{
    const QString name = FPort.DeviceName();
    // Same printer as the last failure: no repeated warning.
    if (FLastFailedPrinter && *FLastFailedPrinter == name)
        return;
    Dialogs().MessageBox(Tr("Connection to printer failed"), Tr("Warning: no connection"), MB_OK);
    FLastFailedPrinter = name;
}

int TPrinterPaper::GetPrinterPaperSize()
{
    const int fallback = FLetterEdition ? TModelSet::PaperLetter : TModelSet::PaperA4;
    if (!FPort.SettingsReachable()) {
        ReportUnreachable();
        return fallback;
    }
    FLastFailedPrinter.reset();
    return FPort.PaperCode();
}

void TPrinterPaper::SetPrinterPaperSize(int code)
{
    if (!FPort.SettingsReachable()) {
        ReportUnreachable();
        return;
    }
    FPort.SetPaperCode(code);
    FLastFailedPrinter.reset();
}

QString TPrinterPaper::GetPaperName()
{
    // Any code other than A4 is named "Letter".
    return GetPrinterPaperSize() == TModelSet::PaperA4 ? "A4" : "Letter";
}

bool TPrinterPaper::ConfirmPaperType()
{
    const int code = GetPrinterPaperSize();
    const char* question = nullptr;
    if (FLetterEdition && code == TModelSet::PaperA4)
        question = "Are you sure you want to print on 'A4' paper?";
    else if (!FLetterEdition && code == TModelSet::PaperLetter)
        question = "Are you sure you want to print on 'Letter' paper?";
    // No question when the paper matches the edition or is neither A4 nor Letter.
    if (!question)
        return true;
    // Only OK returns true.
    return Dialogs().MessageBox(Tr(question), Tr("Warning: confirm papertype"), MB_OKCANCEL) == IDOK;
}
