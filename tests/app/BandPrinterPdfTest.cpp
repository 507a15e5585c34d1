// The band printer on the real printer port writing a PDF file: what the
// file holds shows that the bands went out as lossless images at their
// places, and a failed band leaves no file behind.
#include "app/BandPrinter.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "model/DocumentClasses.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "platform/drawing/QtPrinterPort.h"
#include "support/RecordingImagePrinter.h"
#include "support/SheetFaces.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes to a PDF file at 150 dpi with uneven margins (4.2 mm left, 5 top, 3 right, 6 bottom), so
// the printable area starts away from the paper's corner on both axes.
void ToPdf(TQtPrinterPort& port, const QString& file, int paper)
{
    port.Printer().setOutputFormat(QPrinter::PdfFormat);
    port.Printer().setOutputFileName(file);
    port.Printer().setResolution(150);
    port.SetPaperCode(paper);
    port.Printer().setPageMargins(QMarginsF(4.2, 5, 3, 6), QPageLayout::Millimeter);
}

// Counts the pattern's matches over the file read as Latin-1, so the binary bytes of compressed
// streams do not stop the search.
int Count(const QByteArray& data, const char* pattern)
{
    int n = 0;
    auto it = QRegularExpression(pattern).globalMatch(QString::fromLatin1(data));
    for (; it.hasNext(); it.next())
        ++n;
    return n;
}

}

TEST(BandPrinterPdf, BandsGoOutAsLosslessImagesOnOnePage)
{
    RegisterDocumentClasses();
    struct Case {
        int paper;
        const char* mediaBox;
    };
    // Paper code 9 must give a 595 x 842 point media box and code 1 a 612 x 792 one; trailing zero
    // decimals are accepted.
    for (const Case c : {Case{9, "/MediaBox \\[0 0 595(\\.0*)? 842(\\.0*)?\\]"},
                         Case{1, "/MediaBox \\[0 0 612(\\.0*)? 792(\\.0*)?\\]"}}) {
        QTemporaryDir dir;
        const QString file = dir.filePath("labels.pdf");
        TQtPrinterPort port;
        ToPdf(port, file, c.paper);
        TScriptedDialogService dialogs;
        TScopedDialogService scoped(dialogs);
        TModelSet set;
        set.SetPaper(c.paper);
        // Only the first disc is filled and chosen, so the page holds visible content.
        FillFace(*set.GetCD1(), qRgb(255, 0, 0));
        TFaceChoice faces{};
        faces[0] = true;
        TRecordingImagePrinter kit;
        TPrinterPaper paper(port, false);
        TBandPrinter printer(port, kit, paper);
        ASSERT_TRUE(printer.PrintBands(set, faces, 0, 0, "Labels"));
        // A successful print shows no message.
        EXPECT_TRUE(dialogs.shown.isEmpty());

        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray data = pdf.readAll();
        EXPECT_EQ(Count(data, "/Type\\s*/Page\\b"), 1);
        EXPECT_EQ(Count(data, c.mediaBox), 1) << c.paper;
        const int bands = int(kit.bands.size());
        // At least two bands, so the per-band counts below say something about more than one
        // image.
        ASSERT_GE(bands, 2);
        EXPECT_EQ(Count(data, "/Subtype\\s*/Image"), bands);
        // Every band at half the page width and half the band height,
        // compressed without loss.
        const int pw = kit.bands[0].dest.width(), b = kit.bands[0].dest.height();
        // Half rounded up: a band 1241 pixels wide must be stored as an image 621 pixels wide.
        EXPECT_EQ(Count(data, QString("/Width %1\\b").arg((pw + 1) / 2).toLatin1().constData()), bands);
        EXPECT_EQ(Count(data, QString("/Height %1\\b").arg((b + 1) / 2).toLatin1().constData()), bands);
        EXPECT_EQ(Count(data, "/DCTDecode"), 0);
        // Other streams may be compressed too, so only a lower bound is checked.
        EXPECT_GE(Count(data, "/FlateDecode"), bands);
    }
}

TEST(BandPrinterPdf, FailedBandRemovesTheFile)
{
    RegisterDocumentClasses();
    QTemporaryDir dir;
    const QString file = dir.filePath("labels.pdf");
    TQtPrinterPort port;
    ToPdf(port, file, 9);
    TScriptedDialogService dialogs;
    TScopedDialogService scoped(dialogs);
    TModelSet set;
    TRecordingImagePrinter kit;
    // The recording printer fails at band 1 with a memory error.
    kit.failAt = 1;
    kit.failResult = TImagePrinter::MemoryAllocFailed;
    TPrinterPaper paper(port, false);
    TBandPrinter printer(port, kit, paper);
    // With no face chosen the bands are still sent, so the failure is reached.
    EXPECT_FALSE(printer.PrintBands(set, {}, 0, 0, "Labels"));
    EXPECT_FALSE(QFile::exists(file));
    // The port must have closed its painter after withdrawing the job.
    EXPECT_EQ(port.Painter(), nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "MEMORY_ALLOC_FAILED");
    // The port takes the next job.
    kit.failAt = -1;
    // With failing switched off, the same port and band printer print again and the file appears.
    EXPECT_TRUE(printer.PrintBands(set, {}, 0, 0, "Labels"));
    EXPECT_TRUE(QFile::exists(file));
}
