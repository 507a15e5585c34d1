/*
 * Checks that the calibration sheet prints as one unbanded page on a fake 150 dpi A4 port. The
 * first test runs the whole command and checks the port calls and the paper taken into the set. It
 * then uses a TCalibrationSheet built from the same caps and offsets to find the ruler axes, the
 * dash-dot cross and the text column on the kept page image. The second test checks that a
 * cancelled print dialog, a cancelled paper question and a zero vertical size each stop the
 * command before any job begins.
 */
#include "app/CalibrationPrinter.h"
#include "app/PrinterPaper.h"
#include "model/CalibrationSheet.h"
#include "model/DocumentClasses.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "platform/drawing/TruncToInt.h"
#include "support/FakePrinterPort.h"
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// A 150 dpi A4 device: paper 1240 x 1754, printable 1190 x 1700 at (25, 30).
TPrinterCaps A4At150()
{
    TPrinterCaps c;
    c.PhysicalWidth = 1240;
    c.PhysicalHeight = 1754;
    c.PhysicalOffsetX = 25;
    c.PhysicalOffsetY = 30;
    c.HorzRes = 1190;
    c.VertRes = 1700;
    c.HorzSizeMm = 201;
    c.VertSizeMm = 287;
    c.LogPixelsX = c.LogPixelsY = 150;
    return c;
}

bool Dark(const QImage& image, int x, int y)
{
    // A pixel counts as dark when its gray level is below 128.
    return qGray(image.pixel(x, y)) < 128;
}

}

TEST(CalibrationPrinter, SheetIsDrawnOnThePrintersPageWithItsCrossAtTheOffsets)
{
    RegisterDocumentClasses();
    TFakePrinterPort port;
    port.caps = A4At150();
    port.keepPage = true;
    // The port reports paper 9 while the set starts on paper 1, so the command must carry 9 into
    // the set.
    port.paper = 9;
    TScriptedDialogService dialogs;
    TScopedDialogService scoped(dialogs);
    TPrinterPaper paper(port, false);
    TCalibrationPrinter printer(port, paper);
    TModelSet set;
    set.SetPaper(1);
    set.SetModified(false);
    std::vector<int> chosen, finished;
    printer.PaperChosen = [&](int c) { chosen.push_back(c); };
    // The wait cursor must already be gone when Finished runs.
    printer.Finished = [&](int c) {
        finished.push_back(c);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    };
    ASSERT_TRUE(printer.Run(set, 4, -6, "Labels", "Calibration"));
    // No SaveState or PrintBand calls: the sheet is not sent in bands.
    EXPECT_EQ(port.calls, QStringList({"ExecPrintDialog", "Caps", "SetJobTitle Calibration", "BeginJob", "EndJob"}));
    EXPECT_EQ(set.GetPaper(), 9);
    EXPECT_EQ(chosen, std::vector<int>({9}));
    EXPECT_EQ(finished, std::vector<int>({9}));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    const QImage& page = port.page;
    // Built from the same caps and offsets, this gives the centre and per-mm scales the printer
    // used.
    const TCalibrationSheet sheet(port.caps, 4, -6);
    const double cx = sheet.CentreX(), cy = sheet.CentreY(), sx = sheet.ScaleX(), sy = sheet.ScaleY();
    // The ruler axes cross at the centre of the device page, not of the
    // paper; the dash-dot cross stands 4 mm right and 6 mm down from it.
    const int axisX = TruncToInt(cx), axisY = TruncToInt(cy);
    EXPECT_TRUE(Dark(page, axisX, axisY - TruncToInt(52 * sy)));
    EXPECT_TRUE(Dark(page, axisX + TruncToInt(52 * sx), axisY));
    // Three pixels right of the vertical axis is blank, so the axis is a thin line.
    EXPECT_FALSE(Dark(page, axisX + 3, axisY - TruncToInt(52 * sy)));
    const int crossX = TruncToInt(cx + 4 * sx), crossY = TruncToInt(cy + 6 * sy);
    int onVertical = 0, onHorizontal = 0;
    // 101 samples, one per millimetre from 50 mm before the cross to 50 mm after it, on each arm.
    for (int i = -50; i <= 50; ++i) {
        onVertical += Dark(page, crossX, crossY + TruncToInt(i * sy));
        onHorizontal += Dark(page, crossX + TruncToInt(i * sx), crossY);
    }
    // Dash-dot: mostly, but not entirely, drawn.
    EXPECT_GT(onVertical, 40);
    EXPECT_LT(onVertical, 101);
    EXPECT_GT(onHorizontal, 40);
    // Some text in the column above the rulers.
    int dark = 0;
    // The region runs from 15 mm below the top down to 60 mm above the centre, and 80 mm to either
    // side of it.
    for (int y = TruncToInt(15 * sy); y < TruncToInt(cy - 60 * sy); ++y)
        for (int x = TruncToInt(cx - 80 * sx); x < TruncToInt(cx + 80 * sx); ++x)
            dark += Dark(page, x, y);
    EXPECT_GT(dark, 1000);
}

TEST(CalibrationPrinter, CancelledOrRefusedSheetStartsNoJob)
{
    RegisterDocumentClasses();
    TModelSet set;
    {
        TFakePrinterPort port;
        port.caps = A4At150();
        port.dialogAnswer = false;
        TPrinterPaper paper(port, false);
        TCalibrationPrinter printer(port, paper);
        EXPECT_FALSE(printer.Run(set, 0, 0, "Labels", "Calibration"));
        EXPECT_EQ(port.calls, QStringList({"ExecPrintDialog"}));
    }
    {
        TFakePrinterPort port;
        port.caps = A4At150();
        port.paper = 9;
        TScriptedDialogService dialogs;
        TScopedDialogService scoped(dialogs);
        dialogs.messageAnswers = {IDCANCEL};
        // With the paper object built with true, paper 9 raises the question, which is cancelled.
        TPrinterPaper paper(port, true);
        TCalibrationPrinter printer(port, paper);
        EXPECT_FALSE(printer.Run(set, 0, 0, "Labels", "Calibration"));
        EXPECT_EQ(port.calls, QStringList({"ExecPrintDialog"}));
        EXPECT_EQ(dialogs.shown.size(), 1);
    }
    {
        TFakePrinterPort port;
        port.caps = A4At150();
        // A zero vertical size in millimetres makes the sheet unprintable.
        port.caps.VertSizeMm = 0;
        TScriptedDialogService dialogs;
        TScopedDialogService scoped(dialogs);
        TPrinterPaper paper(port, false);
        TCalibrationPrinter printer(port, paper);
        // PrintSheet is called directly, so there is no print dialog; one message is expected and
        // no job may start.
        EXPECT_FALSE(printer.PrintSheet(0, 0, "Labels", "Calibration"));
        EXPECT_FALSE(port.calls.contains("BeginJob"));
        EXPECT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}
