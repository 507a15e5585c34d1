// Printing through a real CUPS queue with its PDF printer: a label set and
// a calibration sheet go through the printer port and the print commands
// exactly as in the program; the PDF the queue writes is rendered with
// pdftoppm and the discs and crosses are found by their pixels. Needs a
// running CUPS scheduler with the cups-pdf back end and poppler's pdftoppm
// (scripts/test.sh installs and starts them); the test creates its own
// queue and removes it. First pages are kept under build/artefacts.
#include "app/BandPrinter.h"
#include "app/CalibrationPrinter.h"
#include "app/ImagePrinter.h"
#include "app/PrinterPaper.h"
#include "model/CalibrationSheet.h"
#include "model/DataModule.h"
#include "model/DocumentClasses.h"
#include "model/ModelSet.h"
#include "platform/DialogService.h"
#include "platform/MemorySettingsStore.h"
#include "platform/QtPrinterPort.h"
#include "platform/TruncToInt.h"
#include "support/SheetFaces.h"
#include <QDialog>
#include <QFile>
#include <QPrinterInfo>
#include "support/CupsQueue.h"
#include <gtest/gtest.h>

namespace {

constexpr int DeviceDpi = 300, RenderDpi = 150;
constexpr double Ratio = double(RenderDpi) / DeviceDpi;

}  // namespace

TEST(CupsPrint, LabelSetAndCalibrationSheetLandWhereTheGeometryPutsThem)
{
    if (!TCupsQueue::Available())
        GTEST_SKIP() << "needs a running CUPS scheduler, cups-pdf and pdftoppm (scripts/test.sh sets them up)";
    RegisterDocumentClasses();
    // The program's dictionary, for the sheet's texts and title.
    TDMod dmod(nullptr, std::make_shared<TMemorySettingsStore>(), LANG_ENGLISH);
    TScriptedDialogService dialogs;
    TScopedDialogService scoped(dialogs);
    TCupsQueue queue;
    ASSERT_TRUE(queue.Ok) << queue.Log.toStdString();
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue.Name));

    TQtPrinterPort port;
    port.Printer().setPrinterName(queue.Name);
    ASSERT_EQ(port.Printer().outputFormat(), QPrinter::NativeFormat);
    port.Printer().setResolution(DeviceDpi);
    ASSERT_TRUE(port.SetPaperCode(9));
    EXPECT_EQ(port.DeviceName(), queue.Name);
    const TPrinterCaps caps = port.Caps();
    ASSERT_EQ(caps.LogPixelsX, DeviceDpi);

    // Two discs, printed through the bands and the image printer.
    TModelSet set;
    FillFace(*set.GetCD1(), qRgb(255, 0, 0));
    FillFace(*set.GetCD2(), qRgb(0, 0, 255));
    TFaceChoice faces{};
    faces[0] = faces[3] = true;
    TImagePrinter kit;
    TPrinterPaper paper(port, false);
    TBandPrinter printer(port, kit, paper);
    const double h = 2, v = -3;
    // The print dialog is answered OK; the command reads the printer's
    // paper (A4, so no question) and prints.
    const auto accept = [](QDialog&) { return int(QDialog::Accepted); };
    dialogs.dialogAnswers = {accept, accept};
    ASSERT_TRUE(printer.Run(set, faces, h, v, "Tavrune labels"));
    const QString labelsPdf = queue.WaitForPdf();
    ASSERT_FALSE(labelsPdf.isEmpty()) << "no PDF from the queue";
    const QImage labels = TCupsQueue::RenderFirstPage(labelsPdf, "cups-labels-page1", RenderDpi);
    QFile::remove(labelsPdf);
    ASSERT_FALSE(labels.isNull());
    EXPECT_NEAR(labels.width(), 210 / 25.4 * RenderDpi, 2);

    const TSheetRenderer geometry(set, faces, h, v, caps.PhysicalWidth, caps.PhysicalHeight);
    struct Disc {
        int face;
        QRgb color;
    };
    for (const Disc d : {Disc{0, qRgb(255, 0, 0)}, Disc{3, qRgb(0, 0, 255)}}) {
        const TFacePlacement p = PlaceLabelOnPage(*set.GetFace(d.face), geometry.Offset(), geometry.Scale(),
                                                  geometry.Scale());
        // Device pixels from the printable corner, which sits at the
        // physical offset on the paper.
        const QPointF expected((caps.PhysicalOffsetX + p.X + p.Width / 2.0) * Ratio,
                               (caps.PhysicalOffsetY + p.Y + p.Height / 2.0) * Ratio);
        int n = 0;
        const QPointF found = ColourCentroid(labels, d.color, &n);
        EXPECT_GT(n, 10000) << d.face;
        EXPECT_NEAR(found.x(), expected.x(), 1.0) << d.face;
        EXPECT_NEAR(found.y(), expected.y(), 1.0) << d.face;
    }

    // The calibration sheet at other offsets.
    TCalibrationPrinter calibration(port, paper);
    const double ch = 3, cv = -4;
    ASSERT_TRUE(calibration.Run(set, ch, cv, dmod.FTitleKey, "Tavrune calibration"));
    const QString sheetPdf = queue.WaitForPdf();
    ASSERT_FALSE(sheetPdf.isEmpty()) << "no PDF from the queue";
    const QImage sheet = TCupsQueue::RenderFirstPage(sheetPdf, "cups-calibration-page1", RenderDpi);
    QFile::remove(sheetPdf);
    ASSERT_FALSE(sheet.isNull());
    const TCalibrationSheet s(caps, ch, cv);
    auto paperX = [&](double device) { return (caps.PhysicalOffsetX + TruncToInt(device) + 0.5) * Ratio; };
    auto paperY = [&](double device) { return (caps.PhysicalOffsetY + TruncToInt(device) + 0.5) * Ratio; };
    const double cx = s.CentreX(), cy = s.CentreY(), sx = s.ScaleX(), sy = s.ScaleY();
    // The ruler axes, read on a row and a column away from ticks and labels.
    const int rowAbove = int(paperY(cy - 52.5 * sy)), colRight = int(paperX(cx + 52.5 * sx));
    EXPECT_NEAR(DarkRunCentre(sheet, rowAbove, paperX(cx), true), paperX(cx), 1.0);
    EXPECT_NEAR(DarkRunCentre(sheet, colRight, paperY(cy), false), paperY(cy), 1.0);
    // The dash-dot cross at the offsets: 3 mm right, 4 mm down. Across a
    // stretch of 40 mm, every dash found near the line lies within a pixel
    // of it, and dashes cover most of the stretch.
    for (bool vertical : {true, false}) {
        const double expected = vertical ? paperX(cx + ch * sx) : paperY(cy - cv * sy);
        const TDashedLineFit fit = FitDashedLine(sheet, vertical, expected, [&](double mm) {
            return vertical ? paperY(cy + mm * sy) : paperX(cx + mm * sx);
        });
        EXPECT_EQ(fit.Exact, fit.Near) << (vertical ? "vertical" : "horizontal");
        EXPECT_GT(fit.Near, fit.Samples / 2) << (vertical ? "vertical" : "horizontal");
    }
    // Two print dialogs and no message.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, "dialog");
    EXPECT_EQ(dialogs.shown[1].kind, "dialog");
}
