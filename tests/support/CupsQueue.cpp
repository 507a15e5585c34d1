/*
 * Drives CUPS through its command-line tools (lpadmin, lpstat, cupsaccept, cupsreject, ipptool,
 * pdfinfo, pdftoppm), each run as a child process, and scans rendered pages for coloured marks and
 * dashed lines. The constructor adds a queue and the destructor deletes it. WaitForPdf must come
 * before LastJobAttribute, because it records the job id that call asks about; it also remembers
 * each job it returned, so the next wait finds only a newer one. The pixel helpers take any
 * QImage, usually one that RenderFirstPage produced.
 */
#include "support/CupsQueue.h"
#include "support/Artefacts.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <cmath>

namespace {

// The PPD the constructor uses when none is given, and the template that WriteMarginPpd rewrites.
const char* const Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// Waits at most a minute and returns standard output followed by standard error. A crashed tool
// sets exitCode to -1, so it never reads as success.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace

bool TCupsQueue::Available()
{
    int code = 0;
    // lpstat -r reports whether the scheduler runs. pdftoppm counts as present when the shell
    // prints a path for it.
    const QString out = RunTool("lpstat", {"-r"}, &code);
    return code == 0 && out.contains("scheduler is running") && QFile::exists(Ppd) &&
           !RunTool("sh", {"-c", "command -v pdftoppm"}).isEmpty();
}

// The process id in the name keeps queues of test processes running at the same time apart.
TCupsQueue::TCupsQueue(const QString& ppd) : Name(QString("TavruneTest%1").arg(QCoreApplication::applicationPid()))
{
    // Queues of one test process are told apart by a count.
    static int made = 0;
    // The first queue keeps the bare name. The second gets _2 and the third _3, because made is
    // incremented before the suffix is formatted.
    if (made++)
        Name += QString("_%1").arg(made);
    int code = 0;
    // -E enables the queue and lets it take jobs, and the cups-pdf:/ device writes each job as a
    // PDF. Ok rests only on lpadmin's exit code; Log keeps its output for failure messages.
    Log = RunTool("lpadmin", {"-p", Name, "-E", "-v", "cups-pdf:/", "-P", ppd.isEmpty() ? QString(Ppd) : ppd}, &code);
    Ok = code == 0;
}

bool TCupsQueue::WriteMarginPpd(const QString& path, int points)
{
    QFile in(Ppd);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // *ImageableArea Key/Name: "llx lly urx ury" and *HWMargins: l b r t.
    const QRegularExpression area(R"re(^(\*ImageableArea [^:]*: )"([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)"(.*)$)re");
    const QString m = QString::number(points);
    // Lines are read and written as Latin-1, which maps every byte, so lines that are not matched
    // come out unchanged.
    for (QString line : QString::fromLatin1(in.readAll()).split('\n')) {
        const QRegularExpressionMatch a = area.match(line);
        // With points 18, an area of "0 0 612 792" becomes "18 18 594 774": the lower left becomes
        // the margin itself and the upper right moves in by it.
        if (a.hasMatch())
            line = QString("%1\"%2 %3 %4 %5\"%6")
                       .arg(a.captured(1), m, m, QString::number(a.captured(4).toDouble() - points),
                            QString::number(a.captured(5).toDouble() - points), a.captured(6));
        else if (line.startsWith("*HWMargins:"))
            line = QString("*HWMargins: %1 %1 %1 %1").arg(m);
        out.write(line.toLatin1() + '\n');
    }
    // Only write errors are checked; QFile closes both files when they go out of scope.
    return out.error() == QFile::NoError;
}

QSizeF TCupsQueue::PageSizePoints(const QString& pdf)
{
    // A size that does not match, as when pdfinfo is missing or fails, gives an empty QSizeF.
    const QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
    const QRegularExpressionMatch m = size.match(RunTool("pdfinfo", {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString TCupsQueue::LastJobAttribute(const QString& name) const
{
    QTemporaryFile test;
    // Returns empty until WaitForPdf has returned a job.
    if (FLastJob.isEmpty() || !test.open())
        return QString();
    // ipptool fills $uri from the printer URI argument, $job_id from the -d definition, and $user
    // itself.
    test.write(
        "{\n OPERATION Get-Job-Attributes\n GROUP operation-attributes-tag\n"
        " ATTR charset attributes-charset utf-8\n ATTR naturalLanguage attributes-natural-language en\n"
        " ATTR uri printer-uri $uri\n ATTR integer job-id $job_id\n"
        " ATTR name requesting-user-name $user\n ATTR keyword requested-attributes all\n}\n");
    // Flushing puts the request on disk before ipptool opens the file by its name.
    test.flush();
    const QString out =
        RunTool("ipptool", {"-tv", "-d", "job_id=" + FLastJob, "ipp://localhost/printers/" + Name, test.fileName()});
    // Matches a line of the form "name (type) = value". The name is escaped so that characters
    // such as '-' or '.' match as they are.
    const QRegularExpression attr(QString(R"(^\s*%1 \([^)]*\) = (.*)$)").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = attr.match(out);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

TCupsQueue::~TCupsQueue()
{
    // The exit code is ignored, so destroying a queue after Remove only repeats a command that
    // fails.
    RunTool("lpadmin", {"-x", Name});
}

QString TCupsQueue::WaitForPdf()
{
    // cups-pdf output is looked for in the PDF folder of the home of the user running the tests.
    const QString outDir = QDir::homePath() + "/PDF";
    QElapsedTimer t;
    t.start();
    // Captures the job number from lpstat lines that begin with the queue name, a dash and the id.
    const QRegularExpression jobId(QString("^%1-(\\d+)\\s").arg(Name), QRegularExpression::MultilineOption);
    while (t.elapsed() < 60000) {
        const QString done = RunTool("lpstat", {"-W", "completed", "-o", Name});
        auto it = jobId.globalMatch(done);
        while (it.hasNext()) {
            const QString id = it.next().captured(1);
            // Jobs already returned are skipped. A completed job whose PDF has not appeared yet is
            // tried again on the next poll.
            if (FSeen.contains(id))
                continue;
            // The PDF is found by a file name ending in job_<id>.pdf.
            const QStringList files = QDir(outDir).entryList({QString("*job_%1.pdf").arg(id)}, QDir::Files);
            if (!files.isEmpty()) {
                FSeen << id;
                FLastJob = id;
                return QDir(outDir).filePath(files.first());
            }
        }
        // Polls every 100 ms until 60 s have passed.
        QThread::msleep(100);
    }
    return QString();
}

QImage TCupsQueue::RenderFirstPage(const QString& pdf, const QString& keepAs, int dpi)
{
    // pdftoppm -singlefile writes base plus ".png". The folder is made here because keepAs may
    // hold subfolders, and ArtefactPath makes only the top one.
    const QString base = ArtefactPath(keepAs);
    QDir().mkpath(QFileInfo(base).absolutePath());
    int code = 0;
    RunTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-f", "1", "-l", "1", "-singlefile", pdf, base}, &code);
    // Converting to RGB32 gives the pixel finders one format whatever PNG pdftoppm wrote.
    return code == 0 ? QImage(base + ".png").convertToFormat(QImage::Format_RGB32) : QImage();
}

QPointF ColourCentroid(const QImage& image, QRgb colour, int* count)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each channel must differ by less than 40, so a pixel 40 off on any channel is left
            // out.
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40) {
                // Adding 0.5 counts pixel centres: a single match at (3, 4) gives (3.5, 4.5).
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    *count = n;
    // (-1, -1) stands for no match, and count is 0 then.
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

QRect BlueBox(const QImage& image, const QRect& area)
{
    QRect box;
    // Clipping to the image keeps pixel() inside it.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) >= 100 && qBlue(p) - qRed(p) >= 60 && qBlue(p) - qGreen(p) >= 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

double DarkRunCentre(const QImage& image, int fixed, double near, bool alongRow)
{
    // Dark means a grey below 200. Each dark run [i, j) has its centre at (i + j) / 2, so dark
    // pixels 10 to 14 give 12.5. best starts far away so that any run replaces it, and with no
    // dark pixel the result stays -1e9.
    const int limit = alongRow ? image.width() : image.height();
    double best = -1e9;
    for (int i = 0; i < limit;) {
        const QRgb p = alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i);
        if (qGray(p) >= 200) {
            ++i;
            continue;
        }
        int j = i;
        while (j < limit && qGray(alongRow ? image.pixel(j, fixed) : image.pixel(fixed, j)) < 200)
            ++j;
        const double centre = (i + j) / 2.0;
        if (std::abs(centre - near) < std::abs(best - near))
            best = centre;
        i = j;
    }
    return best;
}

TDashedLineFit FitDashedLine(const QImage& image, bool vertical, double expected,
                             const std::function<double(double)>& scanLineAt)
{
    TDashedLineFit fit;
    // Takes 161 samples from 10 to 50 mm inclusive; 0.25 is exact in binary, so the sum does not
    // drift.
    for (double mm = 10; mm <= 50; mm += 0.25, ++fit.Samples) {
        // vertical is passed as alongRow: a vertical line is looked for along the row that
        // scanLineAt gives, truncated to an int.
        const double found = DarkRunCentre(image, int(scanLineAt(mm)), expected, vertical);
        if (std::abs(found - expected) <= 3) {
            ++fit.Near;
            // Exact samples are counted only among Near ones, so Exact ≤ Near ≤ Samples.
            fit.Exact += std::abs(found - expected) <= 1.0;
        }
    }
    return fit;
}

bool TCupsQueue::SetAccepting(bool accepting)
{
    int code = 0;
    // True only when the command exits with code 0.
    RunTool(accepting ? "cupsaccept" : "cupsreject", {Name}, &code);
    return code == 0;
}

bool TCupsQueue::Remove()
{
    int code = 0;
    RunTool("lpadmin", {"-x", Name}, &code);
    return code == 0;
}

int TCupsQueue::JobCount() const
{
    const QRegularExpression job(QString("^%1-\\d+\\s").arg(QRegularExpression::escape(Name)),
                                 QRegularExpression::MultilineOption);
    int n = 0;
    // -W all lists jobs in every state, and each line starting with the queue name and a job id
    // counts once.
    for (auto it = job.globalMatch(RunTool("lpstat", {"-W", "all", "-o", Name})); it.hasNext(); it.next())
        ++n;
    return n;
}

void TCupsQueue::Select(QPrinter& printer) const
{
    // The colour mode is read after the name is set, so it is the new queue's default.
    printer.setPrinterName(Name);
    printer.setColorMode(QPrinterInfo(printer).defaultColorMode());
}
