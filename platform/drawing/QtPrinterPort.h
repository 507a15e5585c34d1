#pragma once
// The printer port over one QPrinter in native format: the CUPS
// destinations where there are any, else a PDF file. The painter addresses
// the printable area (not the full page), at the printer's resolution; the
// printable area is the one the device reports, so its corner lies where
// the device really prints. A job for a CUPS queue counts as printed only
// when CUPS took it: a queue that is gone or refuses jobs is told before
// the job starts, and a submission CUPS refused fails the job's end.
#include "platform/drawing/PrinterPort.h"
#include <QPainter>
#include <QPrinter>
#include <memory>

class TQtPrinterPort : public TPrinterPort {
public:
    TQtPrinterPort();
    ~TQtPrinterPort() override;

    // Where the PDF goes when there is no print queue: "Labels.pdf" in the
    // Documents folder when the account has one, else in the home folder.
    static QString PdfFileProposal();

    // The printer itself, for settings the port does not cover (the
    // resolution, margins, the PDF file name).
    QPrinter& Printer() { return FPrinter; }

    QString DeviceName() override;
    bool SettingsReachable() override;
    int PaperCode() override;
    bool SetPaperCode(int code) override;
    // Qt's dialog; the paper set before it stays unless the user picks
    // another one in it.
    bool ExecPrintDialog(QWidget* parent) override;
    TPrinterCaps Caps() override;
    void SetJobTitle(const QString& title) override;
    bool BeginJob() override;
    QPainter* Painter() override;
    void SaveState() override;
    void RestoreState() override;
    bool EndJob() override;
    // A PDF file is ended and removed; a job for a print queue cannot be
    // withdrawn once begun, so its page is sent as far as it was drawn.
    bool AbortJob() override;
    QString FailureReason() override { return FFailure; }

private:
    // Margins of the page layout := the device's own.
    void UseDeviceMargins();

    QPrinter FPrinter;
    std::unique_ptr<QPainter> FPainter;
    QString FFailure;
};
