#include "platform/drawing/QtPrinterPort.h"
#include "platform/application/DialogService.h"
#include "platform/text/Translator.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <cups/cups.h>

namespace {

QString NotAvailable(const QString& name)
{
    return Tr("The printer \"%1\" is not available.").arg(name);
}

QString NotAccepting(const QString& name)
{
    return Tr("The printer \"%1\" does not accept print jobs.").arg(name);
}

// What CUPS says of the queue now: "" when it takes jobs (or cannot be
// asked), otherwise why it does not. Asking sets CUPS' last error to this
// answer, so the error read after a later submission is that
// submission's own.
QString QueueRefusal(const QString& name)
{
    // A printer name is the queue, or the queue and an instance of it.
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    const QByteArray queue = name.left(slash).toLocal8Bit();
    const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toLocal8Bit();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? NotAvailable(name) : QString();
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? NotAccepting(name) : QString();
}

// Why CUPS did not take the job just submitted on this thread (Qt submits
// it within QPainter::end() and keeps the answer to itself); "" when it
// did.
QString SubmissionFailure(const QString& name)
{
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return QString();
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        return NotAccepting(name);
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return NotAvailable(name);
    return Tr("The print system reported: %1").arg(QString::fromUtf8(cupsLastErrorString()));
}

}  // namespace

TQtPrinterPort::TQtPrinterPort() : FPrinter(QPrinter::HighResolution)
{
    // A device origin at the printable corner, as on every printer.
    FPrinter.setFullPage(false);
    UseDeviceMargins();
    // Without a print queue the printer writes PDF, which needs a file.
    if (FPrinter.outputFormat() == QPrinter::PdfFormat && FPrinter.outputFileName().isEmpty())
        FPrinter.setOutputFileName(PdfFileProposal());
}

QString TQtPrinterPort::PdfFileProposal()
{
    // Many fresh accounts have no Documents folder, and a file in a folder
    // that does not exist cannot be written.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QFileInfo info(documents);
    const bool usable = !documents.isEmpty() && info.isDir() && info.isWritable();
    return QDir(usable ? documents : QDir::homePath()).filePath(QStringLiteral("Labels.pdf"));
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
    FFailure.clear();
    // A queue known to refuse the job is told now, before the page is drawn.
    if (FPrinter.outputFormat() == QPrinter::NativeFormat) {
        FFailure = QueueRefusal(FPrinter.printerName());
        if (!FFailure.isEmpty())
            return false;
    }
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
    FFailure.clear();
    const bool queue = FPrinter.outputFormat() == QPrinter::NativeFormat;
    const QString name = FPrinter.printerName();
    // The queue may have gone or stopped taking jobs while the page was
    // drawn; this also sets CUPS' last error afresh before the submission.
    const QString refusal = queue ? QueueRefusal(name) : QString();
    bool ok = FPainter->end();
    FPainter.reset();
    if (ok && queue) {
        // CUPS' answer to the submission decides; the queue's state names
        // the cause where the answer alone would not.
        const QString failure = SubmissionFailure(name);
        if (!failure.isEmpty()) {
            FFailure = refusal.isEmpty() ? failure : refusal;
            ok = false;
        }
    }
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
