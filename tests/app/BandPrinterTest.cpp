/*
 * Checks the banded print command against a fake printer port, a recording image printer and
 * scripted dialogs. Each test builds a fresh Rig, runs PrintBands or Run, and compares the port's
 * call log, the recorded bands, the progress values and the dialogs shown with expected values.
 * The tests cover a full A4 job at 600 dpi, a band that fails part way, pages refused before the
 * job starts, and pixel agreement between stitched bands and the page rendered in one piece. They
 * also cover the print dialog and paper question, and refusal of a second run while bands are
 * being sent.
 */
#include "app/BandPrinter.h"
#include "app/PrinterPaper.h"
#include "model/DocumentClasses.h"
#include "model/ModelSet.h"
#include "platform/application/DialogService.h"
#include "support/FakePrinterPort.h"
#include "support/PixelImages.h"
#include "support/RecordingImagePrinter.h"
#include "support/SheetFaces.h"
#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Opaque ARGB values, compared directly with QImage::pixel results.
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, White = 0xFFFFFFFF;

// The command with a fake port, a recording image printer and scripted
// dialogs; progress and the cursor seen at each band are kept.
struct Rig {
    TFakePrinterPort port;
    TRecordingImagePrinter kit;
    TPrinterPaper paper{port, false};
    // Declared after port, kit and paper, so those members are already constructed when the
    // printer takes references to them.
    TBandPrinter printer{port, kit, paper};
    TScriptedDialogService dialogs;
    // Declared after dialogs, so it is destroyed before the service it was given.
    TScopedDialogService scoped{dialogs};
    TModelSet set;
    std::vector<int> progress;
    std::vector<bool> visible;
    // Number of Yield calls that ran while the override cursor was the wait cursor.
    int busyCursorAtBands = 0;

    explicit Rig(const TPrinterCaps& caps)
    {
        RegisterDocumentClasses();
        port.caps = caps;
        kit.port = &port;
        printer.Hooks.Progress = [this](int p) { progress.push_back(p); };
        printer.Hooks.ProgressVisible = [this](bool v) { visible.push_back(v); };
        // Yield runs once per band, so the A4 job's 24 bands should all see the wait cursor.
        printer.Hooks.Yield = [this] {
            if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
                ++busyCursorAtBands;
        };
    }
    // Defaults print with no faces chosen and zero horizontal and vertical offsets, under the job
    // title "Job".
    bool Print(const TFaceChoice& faces = {}, double h = 0, double v = 0)
    {
        return printer.PrintBands(set, faces, h, v, "Job");
    }
};

}

TEST(BandPrinter, A4At600SendsTwentyFourBandsInOrder)
{
    Rig rig(TFakePrinterPort::A4At600());
    ASSERT_TRUE(rig.Print());

    // 23 bands of 302 rows cover only 6946 of the 7016 rows, so a 24th band is needed.
    ASSERT_EQ(rig.kit.bands.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const auto& b = rig.kit.bands[size_t(i)];
        EXPECT_EQ(b.dest, QRect(0, 302 * i, 4960, 302)) << i;
        EXPECT_EQ(b.source, QRect(0, 0, 4960, 302)) << i;
        // Every band is clipped to the whole page, so the last band's rows beyond 7015 are cut.
        EXPECT_EQ(b.clip, QRect(0, 0, 4960, 7016)) << i;
    }
    // The last band covers rows 6946 to 7247; the clip cuts it.
    EXPECT_EQ(rig.kit.bands.back().dest.bottom(), 7247);
    // The 2 x 2 sampling must be set before any band is sent.
    EXPECT_EQ(rig.kit.samplingX, 2);
    EXPECT_EQ(rig.kit.samplingY, 2);
    EXPECT_TRUE(rig.kit.samplingBeforeFirstBand);
    EXPECT_EQ(rig.kit.headers, 1);
    EXPECT_EQ(rig.kit.freed, 1);

    // One caps query, title, job start and a saved state, then one PrintBand per band, then
    // restore and end in that order.
    QStringList expected = {"Caps", "SetJobTitle Job", "BeginJob", "SaveState"};
    for (int i = 0; i < 24; ++i)
        expected << QString("PrintBand %1").arg(i);
    expected << "RestoreState"
             << "EndJob";
    EXPECT_EQ(rig.port.calls, expected);

    // 0 first, then B x i x 100 / PH, which passes 100 on the last band
    // and is held at 100.
    ASSERT_EQ(rig.progress.size(), 25u);
    EXPECT_EQ(rig.progress.front(), 0);
    // Integer arithmetic: 30200 / 7016 gives 4.
    EXPECT_EQ(rig.progress[1], 302 * 100 / 7016);
    EXPECT_EQ(rig.progress[22], 302 * 22 * 100 / 7016);
    // The last band computes 724800 / 7016 = 103, which is held at 100; band 23 gives 99.
    EXPECT_EQ(rig.progress.back(), 100);
    EXPECT_EQ(*std::max_element(rig.progress.begin(), rig.progress.end()), 100);
    EXPECT_EQ(rig.visible, std::vector<bool>({true, false}));
    EXPECT_EQ(rig.busyCursorAtBands, 24);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(rig.dialogs.shown.isEmpty());
}

TEST(BandPrinter, FailedBandAbortsRestoresCursorAndShowsTheResult)
{
    struct Case {
        int at, result;
        const char* text;
    };
    // Each case has the band that fails, the result it returns, and the message expected; result
    // -7 expects no message at all.
    const Case cases[] = {{2, -2, "MEMORY_ALLOC_FAILED"},         {0, -1, "BAD_PARAMETER"},
                          {23, -5, "USER_ABORT_OR_OTHER_ERROR!"}, {4, -3, "MEMORY_READ_FAILED"},
                          {5, -4, "MEMORY_WRITE_FAILED"},         {1, -7, nullptr}};
    for (const Case& c : cases) {
        Rig rig(TFakePrinterPort::A4At600());
        rig.kit.failAt = c.at;
        rig.kit.failResult = c.result;
        EXPECT_FALSE(rig.Print());
        // The failing band is itself recorded, so band indices 0 to at are present.
        EXPECT_EQ(int(rig.kit.bands.size()), c.at + 1);
        ASSERT_GE(rig.port.calls.size(), 3);
        // After a failure the state is still restored, but the job is aborted rather than ended.
        EXPECT_EQ(rig.port.calls.mid(rig.port.calls.size() - 3),
                  QStringList({QString("PrintBand %1").arg(c.at), "RestoreState", "AbortJob"}));
        EXPECT_FALSE(rig.port.calls.contains("EndJob"));
        EXPECT_EQ(rig.kit.freed, 1);
        EXPECT_EQ(rig.visible.back(), false);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (c.text) {
            ASSERT_EQ(rig.dialogs.shown.size(), 1) << c.result;
            EXPECT_EQ(rig.dialogs.shown[0].text, c.text);
        } else {
            EXPECT_TRUE(rig.dialogs.shown.isEmpty());
        }
    }
}

TEST(BandPrinter, PagesWithoutAreaOrTooWideAreRefusedBeforeAnythingStarts)
{
    // Zero width, zero height, negative width, and one pixel wider than the widest page that still
    // gets one-row bands.
    for (auto [w, h] : {std::pair{0, 7016}, {4960, 0}, {-5, 100}, {1500001, 10}}) {
        Rig rig(TFakePrinterPort::Page(w, h));
        EXPECT_FALSE(rig.Print());
        // Only the caps query happens: no title, no job, no bands.
        EXPECT_EQ(rig.port.calls, QStringList({"Caps"})) << w << "x" << h;
        EXPECT_TRUE(rig.kit.bands.empty());
        EXPECT_EQ(rig.kit.headers, 0);
        ASSERT_EQ(rig.dialogs.shown.size(), 1);
        EXPECT_TRUE(rig.dialogs.shown[0].text.contains("cannot be printed"));
    }
    // The widest page that still has bands of one row.
    EXPECT_EQ(TBandPrinter::BandHeight(1500000), 1);
    EXPECT_EQ(TBandPrinter::BandHeight(4960), 302);
}

TEST(BandPrinter, JobThatCannotBeginIsReportedAndLeavesNothingBehind)
{
    Rig rig(TFakePrinterPort::A4At600());
    // BeginJob reports failure.
    rig.port.beginAnswer = false;
    EXPECT_FALSE(rig.Print());
    // Nothing after BeginJob, so there is no state to restore and no job to end or abort.
    EXPECT_EQ(rig.port.calls, QStringList({"Caps", "SetJobTitle Job", "BeginJob"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(rig.dialogs.shown.size(), 1);
    EXPECT_EQ(rig.dialogs.shown[0].text, "The print job could not be started.");
}

TEST(BandPrinter, StitchedBandsEqualThePageInOnePieceAndLandReducedOnThePrinter)
{
    // 2100 x 2970 pixels: 10 pixels per mm, bands of 714 rows, five bands.
    Rig rig(TFakePrinterPort::Page(2100, 2970));
    rig.kit.keepPixels = true;
    rig.port.keepPage = true;
    FillFace(*rig.set.GetCD1(), Red);
    FillFace(*rig.set.GetCD2(), Blue);
    TFaceChoice faces{};
    // Faces 0 and 3 are chosen and printed with offsets 2 and -3.
    faces[0] = faces[3] = true;
    ASSERT_TRUE(rig.Print(faces, 2, -3));
    ASSERT_EQ(rig.kit.bands.size(), 5u);

    std::vector<TBandPixels> bands;
    for (const auto& b : rig.kit.bands) {
        EXPECT_EQ(b.pixels.size(), QSize(2100, 714));
        bands.push_back({b.dest.top(), b.pixels});
    }
    // Each band is placed at its destination top; the fifth band starts at row 2856, and rows past
    // 2969 are dropped.
    const QImage stitched = StitchBands(bands, 2100, 2970);
    // The reference is the same set, faces and offsets rendered as one image.
    const QImage whole = TSheetRenderer(rig.set, faces, 2, -3, 2100, 2970).RenderPage();
    EXPECT_TRUE(ChangedPixels(stitched, whole).empty());
    EXPECT_EQ(stitched.pixel((5 + 64) * 10 + 20, (19 + 64) * 10 + 30), Red);
    EXPECT_EQ(stitched.pixel(5 * 10 + 20 + 40, 19 * 10 + 30 + 40), White);

    // On the printer every pixel is the top-left pixel of its 2 x 2 cell:
    // the bands are sent reduced and stretched back, not flipped or moved.
    const QImage& printed = rig.port.page;
    ASSERT_EQ(printed.size(), QSize(2100, 2970));
    int wrong = 0;
    for (int y = 0; y < 2970; ++y)
        for (int x = 0; x < 2100; ++x) {
            const int band = y / 714;
            // The row is rounded down to an even offset inside its band: y = 717 is band 1 with
            // offset 3, so sy = 714 + 2 = 716.
            const int sy = band * 714 + ((y - band * 714) / 2) * 2;
            // The column is likewise rounded down to an even value.
            wrong += printed.pixel(x, y) != whole.pixel(x / 2 * 2, sy);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(BandPrinter, CommandStopsAtACancelledDialogOrQuestionBeforeAnything)
{
    {
        Rig rig(TFakePrinterPort::A4At600());
        // The print dialog is cancelled, so nothing after ExecPrintDialog may happen.
        rig.port.dialogAnswer = false;
        EXPECT_FALSE(rig.printer.Run(rig.set, {}, 0, 0, "Job"));
        EXPECT_EQ(rig.port.calls, QStringList({"ExecPrintDialog"}));
        EXPECT_TRUE(rig.dialogs.shown.isEmpty());
    }
    {
        // The A4 edition asks before printing on Letter; Cancel stops.
        Rig rig(TFakePrinterPort::A4At600());
        rig.port.paper = 1;
        // The scripted answer to the paper question is Cancel.
        rig.dialogs.messageAnswers = {IDCANCEL};
        const int paperBefore = rig.set.GetPaper();
        EXPECT_FALSE(rig.printer.Run(rig.set, {}, 0, 0, "Job"));
        EXPECT_EQ(rig.port.calls, QStringList({"ExecPrintDialog"}));
        ASSERT_EQ(rig.dialogs.shown.size(), 1);
        EXPECT_EQ(rig.dialogs.shown[0].text, "Are you sure you want to print on 'Letter' paper?");
        // Cancelling leaves the set's paper unchanged and the set unmodified.
        EXPECT_EQ(rig.set.GetPaper(), paperBefore);
        EXPECT_FALSE(rig.set.IsModified());
        EXPECT_TRUE(rig.progress.empty());
    }
}

TEST(BandPrinter, CommandTakesThePrintersPaperIntoTheSetAndReportsIt)
{
    Rig rig(TFakePrinterPort::Page(2159, 2794));
    rig.port.paper = 1;
    rig.dialogs.messageAnswers = {IDOK};
    std::vector<int> chosen, finished;
    // The hook checks that only ExecPrintDialog has been logged, so the paper is chosen before the
    // caps query or any job call.
    rig.printer.Hooks.PaperChosen = [&](int c) {
        chosen.push_back(c);
        EXPECT_TRUE(rig.port.calls.size() == 1);
    };
    rig.printer.Hooks.Finished = [&](int c) { finished.push_back(c); };
    ASSERT_TRUE(rig.printer.Run(rig.set, {}, 0, 0, "Job"));
    EXPECT_EQ(rig.set.GetPaper(), 1);
    // The set also takes its page width from the printer's page.
    EXPECT_DOUBLE_EQ(rig.set.GetPageWidth(), 215.9);
    EXPECT_EQ(chosen, std::vector<int>({1}));
    EXPECT_EQ(finished, std::vector<int>({1}));
    EXPECT_TRUE(rig.port.calls.contains("EndJob"));
}

TEST(BandPrinter, NoSecondRunWhileBandsAreSent)
{
    Rig rig(TFakePrinterPort::A4At600());
    int refused = 0;
    // Yield runs in the middle of sending bands, so both entry points are tried while printing is
    // under way.
    rig.printer.Hooks.Yield = [&] {
        EXPECT_TRUE(rig.printer.IsPrinting());
        refused += !rig.printer.Run(rig.set, {}, 0, 0, "Again");
        refused += !rig.printer.PrintBands(rig.set, {}, 0, 0, "Again");
    };
    ASSERT_TRUE(rig.Print());
    // Two refused calls for each of the 24 bands.
    EXPECT_EQ(refused, 48);
    EXPECT_EQ(rig.port.calls.count("BeginJob"), 1);
    EXPECT_FALSE(rig.port.calls.contains("ExecPrintDialog"));
    EXPECT_FALSE(rig.printer.IsPrinting());
}
