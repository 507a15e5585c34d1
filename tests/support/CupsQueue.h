#pragma once
// A real CUPS queue of the cups-pdf printer for print tests: whether the
// scheduler and tools are there, a queue for the life of the object, the
// PDF each job produced, its first page rendered with pdftoppm, and pixel
// finders for what was printed.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class QPrinter;

class TCupsQueue {
public:
    // A queue of the cups-pdf printer with its own PPD, or with ppd (a
    // file) in its place.
    explicit TCupsQueue(const QString& ppd = QString());
    ~TCupsQueue();

    // A running scheduler, the cups-pdf PPD and pdftoppm.
    static bool Available();
    // Waits for the queue's next completed job and returns its PDF (empty
    // after a minute without one).
    QString WaitForPdf();
    // The first page at dpi, kept as <artefacts>/<keepAs>.png.
    static QImage RenderFirstPage(const QString& pdf, const QString& keepAs, int dpi);
    // The size of the PDF's first page in points, as pdfinfo reads it.
    static QSizeF PageSizePoints(const QString& pdf);
    // Writes the cups-pdf PPD to path with a hardware margin of points on
    // every side of every paper; false when it cannot.
    static bool WriteMarginPpd(const QString& path, int points);
    // An attribute of the job WaitForPdf returned last ("media"), as
    // ipptool shows it; "" when the job has none.
    QString LastJobAttribute(const QString& name) const;
    // Points the printer at this queue with the queue's own colour mode, as
    // picking the queue in the print dialog does: QPrinter otherwise keeps
    // the colour mode of the printer it started with, which prints grey when
    // that one is a raw or black-and-white queue.
    void Select(QPrinter& printer) const;
    // The queue refuses (or again takes) new jobs, as cupsreject and
    // cupsaccept make it; false when the command failed.
    bool SetAccepting(bool accepting);
    // Removes the queue now, as lpadmin -x does.
    bool Remove();
    // How many jobs the queue holds or held, whatever their state.
    int JobCount() const;

    QString Name;
    QString Log;
    bool Ok = false;

private:
    QStringList FSeen;
    QString FLastJob;
};

// Centre of the pixels within 40 of colour on each channel; count gets
// their number.
QPointF ColourCentroid(const QImage& image, QRgb colour, int* count);
// The centre of the dark run nearest to near along a row (or a column).
double DarkRunCentre(const QImage& image, int fixed, double near, bool alongRow);

// The box of the strongly blue pixels (blue at least 100, and 60 above red
// and green: the fold diagrams' arrows and step circles) within area of the
// image; an empty rectangle when there are none.
QRect BlueBox(const QImage& image, const QRect& area);

// How a dashed line shows along a stretch of 10 to 50 mm, sampled every
// 0.25 mm: vertical is a column at expected (else a row), and scanLineAt
// gives the row (or column) to read for a distance in mm. Near counts the
// samples with a dark run within 3 pixels of expected, Exact those within 1.
struct TDashedLineFit {
    int Near = 0;
    int Exact = 0;
    int Samples = 0;
};
TDashedLineFit FitDashedLine(const QImage& image, bool vertical, double expected,
                             const std::function<double(double)>& scanLineAt);

// The tests that print through a real queue: each is skipped, saying what
// it needs, where the scheduler or the tools are missing.
class TCupsQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TCupsQueue::Available())
            GTEST_SKIP() << "needs a running CUPS scheduler, cups-pdf and pdftoppm (scripts/test.sh sets them up)";
    }
};
