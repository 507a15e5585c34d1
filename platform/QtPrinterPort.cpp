/*
 * Wraps one QPrinter and, while a job runs, one QPainter on it. Callers can query page metrics,
 * choose paper by a Windows paper code, show the print dialog and run a print job. A job goes
 * BeginJob, then drawing through Painter() with SaveState and RestoreState, then EndJob or
 * AbortJob. Each of these first checks for an active painter, so calls outside a job return false,
 * nullptr or do nothing. The destructor aborts a job left open.
 */
#include "platform/QtPrinterPort.h"
#include "platform/DialogService.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QPageSize>
#include <QPrintDialog>

TQtPrinterPort::TQtPrinterPort() : FPrinter(QPrinter::HighResolution)
{
    // A device origin at the printable corner, as on every printer.
    FPrinter.setFullPage(false);
    // Without a print queue the printer writes PDF, which needs a file.
    if (FPrinter.outputFormat() == QPrinter::PdfFormat && FPrinter.outputFileName().isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        FPrinter.setOutputFileName(QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath("Labels.pdf"));
    }
}

TQtPrinterPort::~TQtPrinterPort()
{
    if (FPainter && FPainter->isActive())
        AbortJob();
}

QString TQtPrinterPort::DeviceName()
{
    return FPrinter.printerName();
}

bool TQtPrinterPort::SettingsReachable()
{
    return FPrinter.isValid();
}

int TQtPrinterPort::PaperCode()
{
    return FPrinter.pageLayout().pageSize().windowsId();
}

bool TQtPrinterPort::SetPaperCode(int code)
{
    // A code Qt does not know yields Custom, so the call returns false and leaves the page size as
    // it was.
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return false;
    return FPrinter.setPageSize(QPageSize(id));
}

bool TQtPrinterPort::ExecPrintDialog(QWidget* parent)
{
    QPrintDialog dialog(&FPrinter, parent);
    return Dialogs().Exec(dialog) == QDialog::Accepted;
}

TPrinterCaps TQtPrinterPort::Caps()
{
    TPrinterCaps c;
    const QRect paper = FPrinter.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = FPrinter.pageRect(QPrinter::DevicePixel).toRect();
    c.PhysicalWidth = paper.width();
    c.PhysicalHeight = paper.height();
    // The printable area's corner relative to the paper's, both in device pixels; for example a
    // page left of 100 and a paper left of 0 give 100.
    c.PhysicalOffsetX = page.left() - paper.left();
    c.PhysicalOffsetY = page.top() - paper.top();
    c.HorzRes = FPrinter.width();
    c.VertRes = FPrinter.height();
    c.HorzSizeMm = FPrinter.widthMM();
    c.VertSizeMm = FPrinter.heightMM();
    c.LogPixelsX = FPrinter.logicalDpiX();
    c.LogPixelsY = FPrinter.logicalDpiY();
    return c;
}

void TQtPrinterPort::SetJobTitle(const QString& title)
{
    FPrinter.setDocName(title);
}

bool TQtPrinterPort::BeginJob()
{
    // A second BeginJob while a job runs is refused and leaves that job untouched.
    if (FPainter && FPainter->isActive())
        return false;
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(&FPrinter)) {
        // The painter that failed to begin is dropped, so Painter() and the destructor see no job.
        FPainter.reset();
        return false;
    }
    return true;
}

QPainter* TQtPrinterPort::Painter()
{
    return FPainter && FPainter->isActive() ? FPainter.get() : nullptr;
}

void TQtPrinterPort::SaveState()
{
    if (QPainter* p = Painter())
        p->save();
}

void TQtPrinterPort::RestoreState()
{
    if (QPainter* p = Painter())
        p->restore();
}

bool TQtPrinterPort::EndJob()
{
    if (!Painter())
        return false;
    const bool ok = FPainter->end();
    // Releasing the painter returns the port to idle, so another BeginJob can start.
    FPainter.reset();
    return ok;
}

bool TQtPrinterPort::AbortJob()
{
    if (!Painter())
        return false;
    // Even when the engine aborts, the painter is ended and released so the port is idle again.
    if (FPrinter.abort()) {
        FPainter->end();
        FPainter.reset();
        return true;
    }
    // The PDF and CUPS engines cannot abort: end the job, and remove the
    // file when the output went to one.
    const QString file = FPrinter.outputFormat() == QPrinter::PdfFormat ? FPrinter.outputFileName() : QString();
    FPainter->end();
    FPainter.reset();
    // True only when the partial PDF was deleted; a job that could not abort and wrote no file
    // gives false.
    return !file.isEmpty() && QFile::remove(file);
}
