// The single edition's printing through a real CUPS queue with its PDF
// printer: the window's print page prints two discs and then its
// calibration sheet through the Qt printer port, as the program does; the
// PDFs are rendered with pdftoppm and the discs, the axes and the dash-dot
// cross are found by their pixels, all measured from the paper's corner.
// Needs a running CUPS scheduler with cups-pdf and pdftoppm (scripts/test.sh
// sets them up); the test makes its own queue and removes it.
#include "app/ProgramFolder.h"
#include "components/PlusSpinEdit.h"
#include "model/CalibrationSheet.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "model/Template.h"
#include "platform/application/DialogService.h"
#include "platform/files/MemorySettingsStore.h"
#include "platform/drawing/QtPrinterPort.h"
#include "platform/drawing/TruncToInt.h"
#include "single-edition/DataModule.h"
#include "single-edition/SingleMainForm.h"
#include "single-edition/SinglePrintPage.h"
#include "support/CupsQueue.h"
#include "support/FoldDiagramCheck.h"
#include "support/SheetFaces.h"
#include <QDialog>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>

namespace {
constexpr int DeviceDpi = 300, RenderDpi = 150;
constexpr double Ratio = double(RenderDpi) / DeviceDpi;

// The single edition's data module, scripted dialogs, a queue of its own
// with a Qt printer port to print on it, and the services of a window in a
// program folder of its own without folder watchers.
struct TSingleCupsRig {
    TSingleCupsRig()
    {
        Services.ProgramFolder = PathToAnsi(Folder.path());
        Services.Arguments = QStringList();
        Services.WatchFolders = false;
    }
    single::TDMod DMod{nullptr, std::make_shared<TMemorySettingsStore>()};
    TScriptedDialogService Dialogs;
    TScopedDialogService Scoped{Dialogs};
    TCupsQueue Queue;
    std::shared_ptr<TQtPrinterPort> Port = std::make_shared<TQtPrinterPort>();
    QTemporaryDir Folder;
    TMainFormServices Services;
};
}

using SingleCupsPrint = TCupsQueueTest;

TEST_F(SingleCupsPrint, FacesAndCalibrationSheetLandOnTheLetterPaperLayout)
{
    TSingleCupsRig rig;
    ASSERT_TRUE(rig.Queue.Ok) << rig.Queue.Log.toStdString();
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(rig.Queue.Name));

    rig.Queue.Select(rig.Port->Printer());
    ASSERT_EQ(rig.Port->Printer().outputFormat(), QPrinter::NativeFormat);
    rig.Port->Printer().setResolution(DeviceDpi);
    // A4 to start with: the page must set Letter itself.
    ASSERT_TRUE(rig.Port->SetPaperCode(9));

    TSingleMainForm form(rig.Services, rig.Port);
    TModelSet& set = *form.LabelSet();
    FillFace(*set.GetCD1(), qRgb(255, 0, 0));
    FillFace(*set.GetCD2(), qRgb(0, 0, 255));
    TSinglePrintPage& page = form.SinglePrintPage();
    page.FaceButtons[0]->setChecked(true);
    page.FaceButtons[1]->setChecked(true);
    const double h = 2, v = -3;
    page.HSpinEdit->SetValue(h);
    page.VSpinEdit->SetValue(v);
    const auto accept = [](QDialog&) { return int(QDialog::Accepted); };
    rig.Dialogs.dialogAnswers = {accept, accept};
    ASSERT_TRUE(page.PrintPrintButtonClick());
    const TPrinterCaps caps = rig.Port->Caps();
    ASSERT_EQ(caps.LogPixelsX, DeviceDpi);
    EXPECT_EQ(rig.Port->PaperCode(), 1);
    const QString labelsPdf = rig.Queue.WaitForPdf();
    ASSERT_FALSE(labelsPdf.isEmpty()) << "no PDF from the queue";
    const QImage labels = TCupsQueue::RenderFirstPage(labelsPdf, "single-cups-labels-page1", RenderDpi);
    QFile::remove(labelsPdf);
    ASSERT_FALSE(labels.isNull());
    EXPECT_NEAR(labels.width(), 8.5 * RenderDpi, 2);
    EXPECT_NEAR(labels.height(), 11 * RenderDpi, 2);

    // Each disc's centre: its page position from the paper's corner,
    // positive H to the left, positive V up.
    const double d = DeviceDpi / 25.4;
    struct Disc {
        TModel* face;
        QRgb colour;
    };
    for (const Disc disc : {Disc{set.GetCD1(), qRgb(255, 0, 0)}, Disc{set.GetCD2(), qRgb(0, 0, 255)}}) {
        const TFacePlacement p =
            PlaceLabelOnPage(*disc.face, TMmPoint(-caps.PhysicalOffsetX - h * d, -caps.PhysicalOffsetY - v * d), d, d);
        const QPointF expected((caps.PhysicalOffsetX + p.X + p.Width / 2.0) * Ratio,
                               (caps.PhysicalOffsetY + p.Y + p.Height / 2.0) * Ratio);
        // The same in millimetres, without the device: where the layout says.
        const double half = disc.face->GetTemplate()->GetWidth() / 2;
        const double mmX = disc.face->FPagePosition.X + half - h, mmY = disc.face->FPagePosition.Y + half - v;
        EXPECT_NEAR(expected.x(), mmX / 25.4 * RenderDpi, 1.5);
        EXPECT_NEAR(expected.y(), mmY / 25.4 * RenderDpi, 1.5);
        int n = 0;
        const QPointF found = ColourCentroid(labels, disc.colour, &n);
        EXPECT_GT(n, 10000);
        EXPECT_NEAR(found.x(), expected.x(), 1.0);
        EXPECT_NEAR(found.y(), expected.y(), 1.0);
    }

    // The calibration sheet at other offsets.
    const double ch = 3, cv = -4;
    page.HSpinEdit->SetValue(ch);
    page.VSpinEdit->SetValue(cv);
    ASSERT_TRUE(page.PrintCalibrationSheetButtonClick());
    const QString sheetPdf = rig.Queue.WaitForPdf();
    ASSERT_FALSE(sheetPdf.isEmpty()) << "no PDF from the queue";
    const QImage sheet = TCupsQueue::RenderFirstPage(sheetPdf, "single-cups-calibration-page1", RenderDpi);
    QFile::remove(sheetPdf);
    ASSERT_FALSE(sheet.isNull());
    const TCalibrationSheet s(caps, ch, cv, {-1, true});
    auto paperX = [&](double device) { return (caps.PhysicalOffsetX + TruncToInt(device) + 0.5) * Ratio; };
    auto paperY = [&](double device) { return (caps.PhysicalOffsetY + TruncToInt(device) + 0.5) * Ratio; };
    const double cx = s.CentreX(), cy = s.CentreY(), sx = s.ScaleX(), sy = s.ScaleY();
    // The axes cross at the middle of the Letter paper.
    EXPECT_NEAR(paperX(cx), 8.5 / 2 * RenderDpi, 1.0);
    EXPECT_NEAR(paperY(cy), 11.0 / 2 * RenderDpi, 1.0);
    const int rowAbove = int(paperY(cy - 52.5 * sy)), colRight = int(paperX(cx + 52.5 * sx));
    EXPECT_NEAR(DarkRunCentre(sheet, rowAbove, paperX(cx), true), paperX(cx), 1.0);
    EXPECT_NEAR(DarkRunCentre(sheet, colRight, paperY(cy), false), paperY(cy), 1.0);
    // The dash-dot cross: 3 mm left, 4 mm down.
    for (bool vertical : {true, false}) {
        const double expected = vertical ? paperX(cx - ch * sx) : paperY(cy - cv * sy);
        const TDashedLineFit fit = FitDashedLine(sheet, vertical, expected, [&](double mm) {
            return vertical ? paperY(cy + mm * sy) : paperX(cx + mm * sx);
        });
        EXPECT_EQ(fit.Exact, fit.Near) << (vertical ? "vertical" : "horizontal");
        EXPECT_GT(fit.Near, fit.Samples / 2) << (vertical ? "vertical" : "horizontal");
    }
    // Two print dialogs, no message.
    ASSERT_EQ(rig.Dialogs.shown.size(), 2);
    EXPECT_EQ(rig.Dialogs.shown[0].kind, "dialog");
    EXPECT_EQ(rig.Dialogs.shown[1].kind, "dialog");
}

// The fold diagrams print at the size they have on a screen at the
// printer's own resolution, which the program leaves at Qt's high one (1200
// dpi on this queue): drawn at their pixel size there they were 4 mm wide.
TEST_F(SingleCupsPrint, FoldDiagramsPrintLargeEnoughToRead)
{
    TSingleCupsRig rig;
    ASSERT_TRUE(rig.Queue.Ok) << rig.Queue.Log.toStdString();
    rig.Queue.Select(rig.Port->Printer());
    TSingleMainForm form(rig.Services, rig.Port);
    const auto accept = [](QDialog&) { return int(QDialog::Accepted); };
    rig.Dialogs.dialogAnswers = {accept};
    ASSERT_TRUE(form.SinglePrintPage().PrintCalibrationSheetButtonClick());
    const TPrinterCaps caps = rig.Port->Caps();
    EXPECT_EQ(caps.LogPixelsX, 1200);
    const QString pdf = rig.Queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    const QImage sheet = TCupsQueue::RenderFirstPage(pdf, "single-cups-fold-diagrams", RenderDpi);
    QFile::remove(pdf);
    ASSERT_FALSE(sheet.isNull());
    const TCalibrationSheet geometry(caps, 0, 0, {-1, true});
    const double dx = caps.LogPixelsX / 25.4, dy = caps.LogPixelsY / 25.4;
    const double left = (caps.PhysicalOffsetX + TruncToInt(geometry.CentreX() - 80 * geometry.ScaleX())) / dx;
    ExpectFoldDiagramsAtScreenSize(
        sheet, RenderDpi, left,
        QPointF((caps.PhysicalOffsetX + geometry.CentreX()) / dx, (caps.PhysicalOffsetY + geometry.CentreY()) / dy));
}

// A queue that refuses jobs fails the single edition's print and its
// calibration sheet with the print error box naming the cause; a queue
// removed while Qt's print dialog shows is named as gone. No job reaches
// the queue.
TEST_F(SingleCupsPrint, RefusedOrRemovedQueueShowsThePrintError)
{
    TSingleCupsRig rig;
    ASSERT_TRUE(rig.Queue.Ok) << rig.Queue.Log.toStdString();
    rig.Queue.Select(rig.Port->Printer());
    rig.Port->Printer().setResolution(150);
    TSingleMainForm form(rig.Services, rig.Port);
    FillFace(*form.LabelSet()->GetCD1(), qRgb(255, 0, 0));
    TSinglePrintPage& page = form.SinglePrintPage();
    page.FaceButtons[0]->setChecked(true);

    ASSERT_TRUE(rig.Queue.SetAccepting(false));
    const auto accept = [](QDialog&) { return int(QDialog::Accepted); };
    rig.Dialogs.dialogAnswers = {accept, accept};
    EXPECT_FALSE(page.PrintPrintButtonClick());
    EXPECT_FALSE(page.PrintCalibrationSheetButtonClick());
    const QString refused = QString("The printer could not be started.\nThe printer \"%1\" does not accept print jobs.")
                                .arg(rig.Queue.Name);
    QList<TScriptedDialogService::Shown> messages;
    for (const auto& s : rig.Dialogs.shown)
        if (s.kind != "dialog")
            messages << s;
    ASSERT_EQ(messages.size(), 2);
    for (const auto& m : messages) {
        EXPECT_EQ(m.text, refused);
        EXPECT_EQ(m.caption, "Print Error");
    }
    EXPECT_EQ(rig.Queue.JobCount(), 0);

    ASSERT_TRUE(rig.Queue.SetAccepting(true));
    rig.Dialogs.shown.clear();
    rig.Dialogs.dialogAnswers = {[&rig](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&rig, &dialog] {
            rig.Queue.Remove();
            dialog.accept();
        });
        return dialog.exec();
    }};
    EXPECT_FALSE(page.PrintPrintButtonClick());
    messages.clear();
    for (const auto& s : rig.Dialogs.shown)
        if (s.kind != "dialog")
            messages << s;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QString("The printer could not be started.\nThe printer \"%1\" is not available.").arg(rig.Queue.Name));
    EXPECT_EQ(messages[0].caption, "Print Error");
}
