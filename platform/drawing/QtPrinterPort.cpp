#include "platform/drawing/QtPrinterPort.h"
#include "platform/application/DialogService.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>

TQtPrinterPort::TQtPrinterPort() : FPrinter(QPrinter::HighResolution)
{
    // A device origin at the printable corner, as on every printer.
    FPrinter.setFullPage(false);
    UseDeviceMargins();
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

void TQtPrinterPort::UseDeviceMargins()
{
    // Qt keeps margins of its own (at least the device's), which would move
    // the printable corner away from where the device prints. The margins
    // the device reports for the paper (a queue's imageable area) are the
    // printable area; a device without any prints from the paper's corner.
    const QPageLayout layout = FPrinter.pageLayout();
    const QMarginsF device = layout.minimumMargins();
    if (layout.margins() != device)
        FPrinter.setPageMargins(device, layout.units());
}

bool TQtPrinterPort::SetPaperCode(int code)
{
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return false;
    const bool set = FPrinter.setPageSize(QPageSize(id));
    UseDeviceMargins();
    return set;
}

bool TQtPrinterPort::ExecPrintDialog(QWidget* parent)
{
    const QPageSize chosen = FPrinter.pageLayout().pageSize();
    QPrintDialog dialog(&FPrinter, parent);
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    // The dialog offers the queue's default paper, not the printer's, and
    // sets the paper it offered when accepted. Unless the user picked
    // another paper there, the paper chosen before the dialog stays.
    const QPageSize offered = QPrinterInfo(FPrinter).defaultPageSize();
    const QPageSize now = FPrinter.pageLayout().pageSize();
    if (!now.isEquivalentTo(chosen) && offered.isValid() && now.isEquivalentTo(offered))
        FPrinter.setPageSize(chosen);
    UseDeviceMargins();
    return true;
}

TPrinterCaps TQtPrinterPort::Caps()
{
    // Settings made on the printer directly (its name, the resolution) may
    // have brought Qt's margins back.
    UseDeviceMargins();
    TPrinterCaps c;
    const QRect paper = FPrinter.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = FPrinter.pageRect(QPrinter::DevicePixel).toRect();
    c.PhysicalWidth = paper.width();
    c.PhysicalHeight = paper.height();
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
    if (FPainter && FPainter->isActive())
        return false;
    UseDeviceMargins();
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(&FPrinter)) {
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
    FPainter.reset();
    return ok;
}

bool TQtPrinterPort::AbortJob()
{
    if (!Painter())
        return false;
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
    return !file.isEmpty() && QFile::remove(file);
}
