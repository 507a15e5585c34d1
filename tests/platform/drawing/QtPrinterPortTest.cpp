#include "platform/drawing/QtPrinterPort.h"
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The port writing a PDF file at 150 dpi with known margins.
void ToPdf(TQtPrinterPort& port, const QString& file)
{
    port.Printer().setOutputFormat(QPrinter::PdfFormat);
    port.Printer().setOutputFileName(file);
    port.Printer().setResolution(150);
    port.Printer().setPageMargins(QMarginsF(4.2, 5, 3, 6), QPageLayout::Millimeter);
}

}

TEST(QtPrinterPort, PaperCodesAndCapabilities)
{
    QTemporaryDir dir;
    TQtPrinterPort port;
    ToPdf(port, dir.filePath("a.pdf"));
    ASSERT_TRUE(port.SetPaperCode(9));
    EXPECT_EQ(port.PaperCode(), 9);
    TPrinterCaps a4 = port.Caps();
    // 210 x 297 mm at 150 dpi.
    EXPECT_NEAR(a4.PhysicalWidth, 1240, 1);
    EXPECT_NEAR(a4.PhysicalHeight, 1754, 1);
    // The margins set on the printer give way to the device's own, and a
    // PDF file has none: the printable area is the paper.
    EXPECT_EQ(a4.PhysicalOffsetX, 0);
    EXPECT_EQ(a4.PhysicalOffsetY, 0);
    EXPECT_EQ(a4.HorzRes, a4.PhysicalWidth);
    EXPECT_EQ(a4.VertRes, a4.PhysicalHeight);
    EXPECT_EQ(a4.HorzSizeMm, 210);
    EXPECT_EQ(a4.VertSizeMm, 297);
    EXPECT_EQ(a4.LogPixelsX, 150);
    EXPECT_EQ(a4.LogPixelsY, 150);

    ASSERT_TRUE(port.SetPaperCode(1));
    EXPECT_EQ(port.PaperCode(), 1);
    EXPECT_NEAR(port.Caps().PhysicalWidth, 1275, 1);  // 8.5 in
    EXPECT_EQ(QPageSize(QPageSize::id(5)).windowsId(), 5);
    EXPECT_FALSE(port.SetPaperCode(31999));
    EXPECT_EQ(port.PaperCode(), 1);
    EXPECT_TRUE(port.SettingsReachable());
}

TEST(QtPrinterPort, JobWritesThePdfAndAnAbortedJobLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("job.pdf");
    TQtPrinterPort port;
    ToPdf(port, file);
    EXPECT_EQ(port.Painter(), nullptr);
    EXPECT_FALSE(port.EndJob());

    port.SetJobTitle("Job");
    ASSERT_TRUE(port.BeginJob());
    ASSERT_NE(port.Painter(), nullptr);
    // One job at a time.
    EXPECT_FALSE(port.BeginJob());
    port.SaveState();
    port.Painter()->fillRect(QRect(0, 0, 100, 100), Qt::black);
    port.RestoreState();
    EXPECT_TRUE(port.EndJob());
    EXPECT_EQ(port.Painter(), nullptr);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    pdf.close();

    QFile::remove(file);
    ASSERT_TRUE(port.BeginJob());
    port.Painter()->fillRect(QRect(0, 0, 100, 100), Qt::black);
    EXPECT_TRUE(port.AbortJob());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(port.Painter(), nullptr);
}

TEST(QtPrinterPort, UnwritableFileFailsToBegin)
{
    TQtPrinterPort port;
    ToPdf(port, "/nonexistent-folder/x/job.pdf");
    EXPECT_FALSE(port.BeginJob());
    EXPECT_EQ(port.Painter(), nullptr);
}

namespace {

// Sets an environment variable for the life of the object.
class TScopedPortEnv {
public:
    TScopedPortEnv(const char* name, const QString& value)
        : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~TScopedPortEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TScopedPortEnv(const TScopedPortEnv&) = delete;
    TScopedPortEnv& operator=(const TScopedPortEnv&) = delete;

private:
    const char* FName;
    QByteArray FOld;
    bool FHad;
};

}  // namespace

// Without a print queue the PDF is proposed in the Documents folder only
// when the account has one (a fresh account often has not), else in the
// home folder; a job writes it there.
TEST(QtPrinterPort, PdfFileIsProposedInAFolderThatExists)
{
    QTemporaryDir home;
    const TScopedPortEnv homeEnv("HOME", home.path());
    const TScopedPortEnv configEnv("XDG_CONFIG_HOME", home.filePath(".config"));
    const QString proposed = TQtPrinterPort::PdfFileProposal();
    EXPECT_EQ(proposed.toStdString(), home.filePath("Labels.pdf").toStdString());
    TQtPrinterPort port;
    ToPdf(port, proposed);
    ASSERT_TRUE(port.BeginJob());
    port.Painter()->fillRect(QRect(0, 0, 100, 100), Qt::black);
    EXPECT_TRUE(port.EndJob());
    EXPECT_TRUE(QFile::exists(proposed));

    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(TQtPrinterPort::PdfFileProposal().toStdString(), home.filePath("Documents/Labels.pdf").toStdString());
}
