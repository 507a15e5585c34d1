// The print page: entering it, the face choice and its exclusive rule, the
// paper buttons, the preview's pixels, and the print and calibration
// commands against a fake printer.
#include "app/AbortDialog.h"
#include "app/FormTranslator.h"
#include "app/PrintPage.h"
#include "components/LabelView.h"
#include "components/PanelController.h"
#include "components/PlusSpinEdit.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/RegistryObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/text/Translator.h"
#include "support/Artefacts.h"
#include "support/FakePrinterPort.h"
#include "support/MainFormFixture.h"
#include "support/PixelImages.h"
#include "support/RecordingImagePrinter.h"
#include "support/SampleDesign.h"
#include "support/SheetFaces.h"
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Face indices in the order the tests assume for the set's faces and for FaceButtons(): Pressed()
// and Enabled() use a button's position as its bit, so Bit(CD1Spine) is 2 and the six CD faces
// together are 0x3F. Reordering these values without the page's buttons would shift every expected
// mask.
enum Face { CD1, CD1Spine, CD1Case, CD2, CD2Spine, CD2Case, JewelFront, TrayCard };

// A window on a fake printer.
struct Page {
    // The flag goes to the fixture and selects the edition; the tests treat true as the Letter
    // edition with the paper controls hidden. UsePrinter routes the page's printer calls to port,
    // so tests can read back the calls and the paper code it recorded.
    explicit Page(bool distribution = true) : f({}, distribution) { P().UsePrinter(port); }
    TPrintPage& P() { return f.Form().PrintPage(); }
    TModelSet& Set() { return *f.Doc().LabelSet(); }
    void Fill(const std::vector<int>& faces, QRgb colour = qRgb(255, 0, 0))
    {
        for (int i : faces)
            FillFace(*Set().GetFace(i), colour);
    }
    // In the first test's rows a filled set with this setting written has step 1 collapsed, while
    // the same set without it keeps step 1 open; the value itself is 0 here.
    void Calibrate() { DMod->GetSettings()->WriteFloat("Horizontal Adjustment", "\\Printer", 0.0f); }
    // Pressed buttons as a bit mask by face index.
    unsigned Pressed()
    {
        // Bit i is set when the i-th face button is checked: CD 1 and the tray card pressed give 1
        // | 128 = 0x81.
        unsigned mask = 0;
        const auto buttons = P().FaceButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            mask |= buttons[i]->isChecked() ? 1u << i : 0u;
        return mask;
    }
    unsigned Enabled()
    {
        // Same layout as Pressed(), read from isEnabled(); in every row of the first test the
        // expected mask equals the filled faces.
        unsigned mask = 0;
        const auto buttons = P().FaceButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            mask |= buttons[i]->isEnabled() ? 1u << i : 0u;
        return mask;
    }
    // Resizing before the explicit paint lets the view's size set the preview scale; copy() makes
    // a deep copy, so a later Preview() call repainting the same bitmap leaves an image taken
    // earlier unchanged.
    QImage Preview(int w, int h)
    {
        P().PrintLabelView->resize(w, h);
        P().PrintLabelViewPaint();
        return P().PaintBitmap().Image().copy();
    }

    TMainFormFixture f;
    TFakePrinterPort port;
};

constexpr unsigned Bit(int face)
{
    return 1u << face;
}

// The bounding box of the pixels of one colour.
QRect ColourBox(const QImage& image, QRgb colour)
{
    // Alpha is masked off on both sides so only RGB must match; uniting 1x1 rects grows the box to
    // the outermost matching pixels, and with no match it stays a null QRect whose isEmpty() the
    // tests check.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(PrintPage, EnteringThePageChoosesFacesAndSteps)
{
    // Each row: faces filled with red, the current label, whether Calibrate() runs, the expected
    // enabled and pressed masks, whether steps 1 to 3 are expanded, and whether steps 2 and 3 are
    // enabled.
    struct Row {
        const char* name;
        std::vector<int> filled;
        int current;
        bool calibrated;
        unsigned enabled, pressed;
        bool step1, step2, step3, stepsEnabled;
    };
    // Pressed faces come from the current label's side, CD faces or the jewel front and tray card,
    // when that side has a filled face, and from the other side otherwise: with CD 1 current and
    // only the tray card filled the tray card is pressed, and with the jewel front current and
    // only CD 2 filled CD 2 is.
    const Row rows[] = {
        {"empty set", {}, 0, true, 0, 0, true, false, false, false},
        {"CD 1 and tray card, CD 1 current",
         {CD1, TrayCard},
         CD1,
         true,
         Bit(CD1) | Bit(TrayCard),
         Bit(CD1),
         false,
         true,
         true,
         true},
        {"CD 1 and tray card, tray card current",
         {CD1, TrayCard},
         TrayCard,
         true,
         Bit(CD1) | Bit(TrayCard),
         Bit(TrayCard),
         false,
         true,
         true,
         true},
        {"a spine fills the CD side",
         {CD1Spine, JewelFront},
         CD2Case,
         true,
         Bit(CD1Spine) | Bit(JewelFront),
         Bit(CD1Spine),
         false,
         true,
         true,
         true},
        {"tray card only", {TrayCard}, CD1, true, Bit(TrayCard), Bit(TrayCard), false, true, true, true},
        {"CD 2 only, jewel current", {CD2}, JewelFront, true, Bit(CD2), Bit(CD2), false, true, true, true},
        {"not calibrated", {CD1}, CD1, false, Bit(CD1), Bit(CD1), true, false, false, true},
    };
    for (const Row& r : rows) {
        Page p;
        p.Fill(r.filled);
        if (r.calibrated)
            p.Calibrate();
        p.f.Doc().SetCurrentLabel(r.current);
        // Stale state from an earlier visit is set again.
        for (QToolButton* b : p.P().FaceButtons())
            b->setChecked(true);
        // Every button was forced checked just above, so the expected masks can only come from
        // PreparePrintPage working them out again.
        p.P().PreparePrintPage();
        EXPECT_EQ(p.Enabled(), r.enabled) << r.name;
        EXPECT_EQ(p.Pressed(), r.pressed) << r.name;
        // An empty set keeps step 1 open and disables steps 2 and 3; an uncalibrated filled set
        // also opens step 1 but leaves steps 2 and 3 collapsed and usable.
        EXPECT_EQ(p.P().PrintCalibratePanelController->Expanded(), r.step1) << r.name;
        EXPECT_EQ(p.P().PrintSelectPanelController->Expanded(), r.step2) << r.name;
        EXPECT_EQ(p.P().PrintPrintPanelController->Expanded(), r.step3) << r.name;
        EXPECT_EQ(p.P().PrintSelectPanelController->isEnabled(), r.stepsEnabled) << r.name;
        EXPECT_EQ(p.P().PrintPrintPanelController->isEnabled(), r.stepsEnabled) << r.name;
    }
}

TEST(PrintPage, CDButtonsAndJewelButtonsExcludeEachOther)
{
    Page p;
    p.Fill({CD1, CD1Spine, CD1Case, CD2, CD2Spine, CD2Case, JewelFront, TrayCard});
    p.P().PreparePrintPage();
    // All eight faces are filled, yet only bits 0 to 5 are pressed: the page starts on the CD side
    // and leaves the jewel buttons released.
    ASSERT_EQ(p.Pressed(), 0x3Fu);
    // Pressing a jewel button releases every CD button, so 0x3F becomes Bit(JewelFront) alone.
    p.P().PrintPrintJewelFrontButton->click();
    EXPECT_EQ(p.Pressed(), Bit(JewelFront));
    p.P().PrintPrintTrayCardButton->click();
    EXPECT_EQ(p.Pressed(), Bit(JewelFront) | Bit(TrayCard));
    // Releasing a jewel button leaves the other alone.
    p.P().PrintPrintJewelFrontButton->click();
    EXPECT_EQ(p.Pressed(), Bit(TrayCard));
    // Any CD button, pressed or released, releases both jewel buttons; CD
    // buttons combine freely.
    p.P().PrintPrintCD2SpineButton->click();
    EXPECT_EQ(p.Pressed(), Bit(CD2Spine));
    // Trace: JewelFront clears CD2Spine, CD1Case then clears JewelFront, and CD1 joins CD1Case,
    // leaving 4 | 1 = 0x05.
    p.P().PrintPrintJewelFrontButton->click();
    p.P().PrintPrintCD1CaseButton->click();
    p.P().PrintPrintCD1Button->click();
    EXPECT_EQ(p.Pressed(), Bit(CD1Case) | Bit(CD1));
    p.P().PrintPrintCD1Button->click();
    EXPECT_EQ(p.Pressed(), Bit(CD1Case));
    // The tray card releases CD 1 Case and is pressed alone.
    p.P().PrintPrintTrayCardButton->click();
    EXPECT_EQ(p.Pressed(), Bit(TrayCard));
}

TEST(PrintPage, PaperButtonsSetThePrinterBothPairsAndTheSet)
{
    // false is the A4 edition, where the paper controls are shown.
    Page p(false);
    TPrintPage& page = p.P();
    p.port.paper = 9;
    p.Set().SetPaper(9);
    // Cleared so the later IsModified() check shows that the paper button itself marked the set
    // changed.
    p.Set().SetModified(false);
    page.PreparePrintPage();
    EXPECT_TRUE(page.PrintCalibrateA4Button->isChecked());
    EXPECT_TRUE(page.PrintSetupA4Button->isChecked());

    // 9 is A4 and 1 Letter, as GetPaperName reports them. One click writes the printer, presses
    // Letter in both the calibration and the setup pair, releases the A4 partners and stores the
    // code in the set.
    page.PrintCalibrateLetterButton->click();
    EXPECT_EQ(p.port.paper, 1);
    EXPECT_TRUE(page.PrintCalibrateLetterButton->isChecked());
    EXPECT_TRUE(page.PrintSetupLetterButton->isChecked());
    EXPECT_FALSE(page.PrintSetupA4Button->isChecked());
    EXPECT_EQ(p.Set().GetPaper(), 1);
    EXPECT_TRUE(p.Set().IsModified());

    page.PrintSetupA4Button->click();
    EXPECT_EQ(p.port.paper, 9);
    EXPECT_TRUE(page.PrintCalibrateA4Button->isChecked());
    EXPECT_FALSE(page.PrintCalibrateLetterButton->isChecked());
    EXPECT_EQ(p.Set().GetPaper(), 9);

    // A pressed button of a pair is released only by its partner.
    page.PrintSetupA4Button->click();
    EXPECT_TRUE(page.PrintSetupA4Button->isChecked());

    // Entering the page follows the printer: Legal shows as Letter.
    for (const auto& [code, letter] : {std::pair{1, true}, {5, true}, {9, false}}) {
        // Code 5 presses Letter in both pairs and releases A4, like code 1; code 9 presses A4.
        p.port.paper = code;
        page.PreparePrintPage();
        EXPECT_EQ(page.PrintSetupLetterButton->isChecked(), letter) << code;
        EXPECT_EQ(page.PrintCalibrateLetterButton->isChecked(), letter) << code;
        EXPECT_EQ(page.PrintCalibrateA4Button->isChecked(), !letter) << code;
    }

    // A printer out of reach: the paper keeps the edition's code and the
    // warning comes once.
    p.port.reachable = false;
    p.port.name = "Office";
    // Both clicks fail under the one name Office, so only the first warns.
    page.PrintSetupLetterButton->click();
    page.PrintSetupLetterButton->click();
    EXPECT_EQ(p.Set().GetPaper(), 9);
    int warnings = 0;
    for (const auto& s : p.f.Dialogs.shown)
        warnings += s.text == QLatin1String("Connection to printer failed");
    EXPECT_EQ(warnings, 1);
}

TEST(PrintPage, TheEditionFlagHidesThePaperControlsAndSetsThePrintersPaperOnFirstShow)
{
    for (bool distribution : {true, false}) {
        Page p(distribution);
        // True hides both the setup paper panel and the calibration paper panel.
        EXPECT_EQ(p.P().PaperTypePanelController->isHidden(), distribution);
        EXPECT_EQ(p.P().PrintCalibrationPaperTypePanel->isHidden(), distribution);
        p.port.paper = 5;
        // FormShow overwrites the printer's code 5 with the edition's, 1 for Letter and 9 for A4,
        // and stores the same code in the set.
        p.f.Form().FormShow();
        const int expected = distribution ? 1 : 9;
        EXPECT_EQ(p.port.paper, expected) << distribution;
        EXPECT_EQ(p.Set().GetPaper(), expected) << distribution;
    }
}

TEST(PrintPage, PreviewDrawsTheChosenDiscsWhereTheSheetPutsThemShiftedByTheOffsets)
{
    Page p(false);
    // Two different colours, so ColourBox can tell CD 1's pixels from the tray card's.
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(20, 200, 40);
    p.Fill({CD1}, red);
    p.Fill({TrayCard}, blue);
    p.port.paper = 9;
    p.Set().SetPaper(9);
    p.P().PreparePrintPage();
    ASSERT_EQ(p.Pressed(), Bit(CD1));

    // 464 x 517 on A4: s = 477 / 297, the page's corner at (63.36, 20).
    const double s = 477.0 / 297.0;
    // Worked: the view less 20 px margins leaves 424 x 477; 477 / 297 ≈ 1.606 is smaller than 424
    // / 210 ≈ 2.019, so the height sets s, and the 337.3 px wide page is centred at (424 - 337.3)
    // / 2 + 20 = 63.36.
    const double ox = (424 - 210 * s) / 2 + 20, oy = 20;
    const QImage still = p.Preview(464, 517);
    SaveArtefact(still, "print-preview-cd1.png");
    // CD 1's disc: its bleed square at (5, 19) mm, 128 mm across.
    const QRect disc = ColourBox(still, red);
    EXPECT_NEAR(disc.center().x(), ox + (5 + 64) * s, 2);
    EXPECT_NEAR(disc.center().y(), oy + (19 + 64) * s, 2);
    EXPECT_NEAR(disc.width(), 128 * s, 3);
    // Only the chosen faces: the tray card stays off the sheet.
    EXPECT_TRUE(ColourBox(still, blue).isEmpty());
    // The frame's corner and a point of its top edge are black.
    EXPECT_EQ(still.pixel(63, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(still.pixel(200, 20) & 0xFFFFFF, 0u);
    // The corner of the disc's square is outside the circle: white.
    EXPECT_EQ(still.pixel(int(ox + 6 * s), int(oy + 20 * s)) & 0xFFFFFF, 0xFFFFFFu);

    // Positive vertical values move the output up, so the disc's top is expected 5s ≈ 8.0 px
    // higher and its left edge 10s ≈ 16.1 px further right.
    p.P().HSpinEdit->setfValue(10);
    p.P().VSpinEdit->setfValue(5);
    const QImage moved = p.Preview(464, 517);
    SaveArtefact(moved, "print-preview-cd1-shifted.png");
    const QRect shifted = ColourBox(moved, red);
    EXPECT_NEAR(shifted.left() - disc.left(), 10 * s, 1);
    EXPECT_NEAR(shifted.top() - disc.top(), -5 * s, 1);
    // Same size: the offsets move the disc without rescaling it.
    EXPECT_EQ(shifted.size(), disc.size());
    // The frame stays where the paper is.
    EXPECT_EQ(moved.pixel(63, 20) & 0xFFFFFF, 0u);
    // ox + 210s ≈ 400.6 is the paper's right edge, which the offsets do not move either.
    EXPECT_EQ(moved.pixel(int(ox + 210 * s), 300) & 0xFFFFFF, 0u);

    // The jewel side: only the tray card, drawn where CD 1 is not.
    p.P().PrintPrintTrayCardButton->click();
    // The tray card click just above released CD 1 by the exclusive rule, so no red is drawn.
    const QImage tray = p.Preview(464, 517);
    EXPECT_TRUE(ColourBox(tray, red).isEmpty());
    EXPECT_FALSE(ColourBox(tray, blue).isEmpty());
}

TEST(PrintPage, ChangingAnOffsetRepaintsThePreview)
{
    Page p;
    p.Fill({CD1});
    // Shown off screen so the form gets real layout and paint events without a visible window.
    p.f.Form().setAttribute(Qt::WA_DontShowOnScreen);
    p.f.Form().resize(900, 650);
    p.f.Form().show();
    QApplication::processEvents();
    p.f.Form().SetNotebookPage("PrintPage");
    QApplication::processEvents();
    int paints = 0;
    TLabelView* view = p.P().PrintLabelView;
    // Counts each paint of the view; the handler draws the preview itself so Image() holds the
    // latest picture.
    view->OnPaint = [&](QObject*) {
        ++paints;
        p.P().PrintLabelViewPaint();
    };
    view->repaint();
    // Copied before the change so the comparison keeps a fixed picture of the first paint.
    const QImage before = view->Image().copy();
    ASSERT_EQ(paints, 1);
    p.P().HSpinEdit->setfValue(20);
    QApplication::processEvents();
    // One offset change gives exactly one repaint once the event loop runs.
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(ChangedPixels(before, view->Image()).empty());
    p.P().VSpinEdit->setfValue(-3);
    QApplication::processEvents();
    EXPECT_EQ(paints, 3);
}

TEST(PrintPage, PrintRunsThroughThePrinterAndShowsProgress)
{
    Page p;
    p.Fill({CD1});
    // Paper 1 suits the Letter edition of Page(), so no paper question interrupts the run.
    p.port.caps = TFakePrinterPort::A4At600();
    p.port.paper = 1;
    p.P().PreparePrintPage();
    std::vector<std::pair<int, bool>> progress;
    int busy = 0;
    QObject::connect(p.P().PrintProgressBar, &QProgressBar::valueChanged, [&](int v) {
        // Each progress step records its value, whether the bar is visible inside the form, and
        // whether the wait cursor is the override cursor at that moment.
        progress.emplace_back(v, p.P().PrintProgressBar->isVisibleTo(&p.f.Form()));
        busy += QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    p.P().PrintPrintButton->click();
    ASSERT_TRUE(p.port.calls.contains("BeginJob"));
    EXPECT_EQ(p.port.calls.first(), "ExecPrintDialog");
    EXPECT_EQ(p.port.calls.last(), "EndJob");
    // The job is titled with the form's title.
    EXPECT_TRUE(p.port.calls.contains("SetJobTitle " + p.f.Form().Title()));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 100);
    for (const auto& [value, visible] : progress)
        EXPECT_TRUE(visible) << value;
    // The hourglass shows while the bands go out and goes afterwards.
    EXPECT_EQ(busy, int(progress.size()));
    // No override cursor remains once the run ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(p.P().PrintProgressBar->isHidden());
    // After a finished run the paper buttons follow the printer's code 1, and the set keeps it.
    EXPECT_TRUE(p.P().PrintSetupLetterButton->isChecked());
    EXPECT_EQ(p.Set().GetPaper(), 1);
    // Neither a question nor an error was shown.
    EXPECT_TRUE(p.f.Dialogs.shown.isEmpty());
}

TEST(PrintPage, PrintedBandsCarryTheChosenFacesAtTheOffsets)
{
    Page p(false);
    TRecordingImagePrinter kit;
    kit.keepPixels = true;
    // The second argument sends the rendered bands to the recorder; keepPixels keeps each band's
    // pixels for stitching.
    p.P().UsePrinter(p.port, &kit);
    // 2100 x 2970 device pixels for A4: 10 pixels per millimetre.
    p.port.caps.PhysicalWidth = p.port.caps.HorzRes = 2100;
    p.port.caps.PhysicalHeight = p.port.caps.VertRes = 2970;
    p.port.caps.HorzSizeMm = 210;
    p.port.caps.VertSizeMm = 297;
    p.port.paper = 9;
    p.Fill({CD1}, qRgb(255, 0, 0));
    p.Fill({CD2}, qRgb(0, 0, 255));
    p.P().PreparePrintPage();
    p.P().PrintPrintCD2Button->click();  // CD 2 released: CD 1 alone
    // +2 mm across and -3 mm vertical: 20 pixels right and 30 pixels down at 10 px/mm, since
    // positive vertical values move up.
    p.P().HSpinEdit->setfValue(2);
    p.P().VSpinEdit->setfValue(-3);
    p.P().PrintPrintButton->click();
    ASSERT_EQ(p.port.calls.last(), "EndJob");
    std::vector<TBandPixels> bands;
    for (const auto& b : kit.bands)
        bands.push_back({b.dest.top(), b.pixels});
    // Each band is placed on the page by the top of its destination rectangle.
    const QImage page = StitchBands(bands, 2100, 2970);
    SaveArtefact(page.scaled(420, 594), "print-page-bands.png");
    // CD 1's centre, (5 + 64, 19 + 64) mm, moved 2 mm right and 3 mm down.
    EXPECT_EQ(page.pixel(69 * 10 + 20, 83 * 10 + 30) & 0xFFFFFF, 0xFF0000u);
    // Not moved, the disc's left edge would be 20 pixels further left.
    EXPECT_EQ(page.pixel(5 * 10 + 20 + 3, 83 * 10 + 30) & 0xFFFFFF, 0xFF0000u);
    // The disc's left edge is at 5 mm, 50 px, plus 20: pixel 73 is red and pixel 67, just outside,
    // is white.
    EXPECT_EQ(page.pixel(5 * 10 + 20 - 3, 83 * 10 + 30) & 0xFFFFFF, 0xFFFFFFu);
    // The disc's top, 30 pixels lower than unmoved.
    EXPECT_EQ(page.pixel(69 * 10 + 20, 19 * 10 + 30 + 3) & 0xFFFFFF, 0xFF0000u);
    // The top edge is at 19 mm, 190 px, plus 30: row 223 is red and row 217 is white.
    EXPECT_EQ(page.pixel(69 * 10 + 20, 19 * 10 + 30 - 3) & 0xFFFFFF, 0xFFFFFFu);
    // CD 2 was released before printing, so none of its colour reaches the page.
    EXPECT_TRUE(ColourBox(page, qRgb(0, 0, 255)).isEmpty());
}

TEST(PrintPage, AFailedBandLeavesThePaperButtonsAndHidesTheBar)
{
    Page p(false);
    TRecordingImagePrinter kit;
    // The recorder is set to return MemoryAllocFailed, so the run fails before EndJob.
    kit.failAt = 2;
    kit.failResult = TImagePrinter::MemoryAllocFailed;
    p.P().UsePrinter(p.port, &kit);
    p.port.caps = TFakePrinterPort::A4At600();
    p.port.paper = 9;
    p.Fill({CD1});
    p.P().PreparePrintPage();
    // Letter pressed by hand: a finished run on A4 would press A4.
    p.P().PrintSetupLetterButton->setChecked(true);
    p.P().PrintCalibrateLetterButton->setChecked(true);
    p.P().PrintPrintButton->click();
    EXPECT_FALSE(p.port.calls.contains("EndJob"));
    EXPECT_TRUE(p.port.calls.contains("AbortJob"));
    // The only dialog is the error message; on A4 paper the A4 edition asks no paper question.
    ASSERT_EQ(p.f.Dialogs.shown.size(), 1);
    EXPECT_EQ(p.f.Dialogs.shown[0].text, "MEMORY_ALLOC_FAILED");
    // The hand-pressed Letter buttons stay: a failed run does not set them from the printer's A4.
    EXPECT_TRUE(p.P().PrintSetupLetterButton->isChecked());
    EXPECT_TRUE(p.P().PrintCalibrateLetterButton->isChecked());
    EXPECT_TRUE(p.P().PrintProgressBar->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PrintPage, CancelledDialogOrQuestionMakesNoPrinterCall)
{
    for (bool cancelDialog : {true, false}) {
        Page p;  // the Letter edition: A4 paper is asked about
        p.Fill({CD1});
        p.port.caps = TFakePrinterPort::A4At600();
        p.port.paper = 9;
        // false cancels the print dialog; true accepts it and leads on to the paper question,
        // which both message answers cancel, one per command.
        p.port.dialogAnswer = !cancelDialog;
        p.f.Dialogs.messageAnswers = {IDCANCEL, IDCANCEL};
        p.P().PreparePrintPage();
        for (QPushButton* command : {p.P().PrintPrintButton, p.P().PrintCalibrationSheetButton}) {
            p.port.calls.clear();
            // Only ExecPrintDialog may be recorded: no job starts whether the dialog or the
            // question was cancelled.
            command->click();
            for (const QString& call : p.port.calls)
                EXPECT_TRUE(call == "ExecPrintDialog") << call.toStdString();
            EXPECT_EQ(p.port.calls.size(), 1);
        }
        // No question appears when the print dialog is cancelled, so it comes after the dialog;
        // once accepted, each of the two commands asks once.
        EXPECT_EQ(p.f.Dialogs.shown.size(), cancelDialog ? 0 : 2);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(PrintPage, CalibrationSheetCarriesTheEnteredOffsets)
{
    // A 150 dpi A4 device whose page the fake keeps.
    TPrinterCaps caps;
    caps.PhysicalWidth = 1240;
    caps.PhysicalHeight = 1754;
    caps.HorzRes = 1190;
    caps.VertRes = 1700;
    caps.HorzSizeMm = 201;
    caps.VertSizeMm = 287;
    caps.LogPixelsX = caps.LogPixelsY = 150;
    // sx and sy are printable pixels per millimetre (1190 / 201 ≈ 5.920, 1700 / 287 ≈ 5.923); cx,
    // cy is the physical page's centre, 1240 / 2 and 1754 / 2.
    const double sx = 1190.0 / 201, sy = 1700.0 / 287, cx = 620, cy = 877;
    // Prints a calibration sheet with the given offsets from a fresh window and returns the page
    // the port kept.
    auto sheet = [&](double h, double v) {
        Page p(false);
        p.port.caps = caps;
        p.port.keepPage = true;
        p.port.paper = 9;
        p.P().HSpinEdit->SetValue(h);
        p.P().VSpinEdit->SetValue(v);
        p.P().PrintCalibrationSheetButton->click();
        EXPECT_EQ(p.port.calls.last(), "EndJob");
        // Afterwards the setup buttons follow the printer's A4 code.
        EXPECT_TRUE(p.P().PrintSetupA4Button->isChecked());
        return p.port.page;
    };
    const QImage plain = sheet(0, 0);
    const QImage offset = sheet(12.5, -7.5);
    SaveArtefact(offset, "print-page-calibration-sheet.png");
    // Only the dash-dot cross moved: to x = cx + 12.5 sx and y = cy + 7.5 sy.
    const int lineX = int(cx + 12.5 * sx), lineY = int(cy + 7.5 * sy);
    int onX = 0, onY = 0;
    // Every changed pixel must lie within one pixel of the moved vertical or horizontal line.
    for (const auto& [x, y] : ChangedPixels(plain, offset)) {
        const bool nearX = std::abs(x - lineX) <= 1, nearY = std::abs(y - lineY) <= 1;
        EXPECT_TRUE(nearX || nearY) << x << "," << y;
        onX += nearX;
        onY += nearY;
    }
    // More than 100 changes on each line show that both lines moved, not just one.
    EXPECT_GT(onX, 100);
    EXPECT_GT(onY, 100);
}

TEST(PrintPage, AbortDialogIsBuiltWithTheWindowAndNeverShown)
{
    Page p;
    TAbortDialog& d = *p.P().AbortDialog;
    EXPECT_EQ(d.windowTitle(), "Printing");
    EXPECT_EQ(d.size(), QSize(174, 98));
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d.btnCancel->text(), "&Cancel");
    EXPECT_EQ(d.btnCancel->geometry(), QRect(48, 32, 75, 25));
    EXPECT_TRUE(d.btnCancel->isDefault());
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Aborted());
    // Cancel sets Aborted() even though the dialog was never shown.
    d.btnCancel->click();
    EXPECT_TRUE(d.Aborted());
}

TEST(PrintPage, ExpandingAStepScrollsItIntoView)
{
    Page p(false);
    p.Fill({CD1});
    p.f.Form().setAttribute(Qt::WA_DontShowOnScreen);
    // 420 px is too short for all four panels expanded, so the scroll box has to scroll.
    p.f.Form().resize(900, 420);
    p.f.Form().show();
    QApplication::processEvents();
    p.f.Form().SetNotebookPage("PrintPage");
    TPrintPage& page = p.P();
    page.PrintCalibratePanelController->SetExpanded(true);
    page.PrintSelectPanelController->SetExpanded(true);
    page.PrintPrintPanelController->SetExpanded(true);
    page.PaperTypePanelController->SetExpanded(true);
    QApplication::processEvents();
    QScrollArea* box = page.PrintPanelControllersScrollBox;
    // The paper type panel, expanded last, should be scrolled fully into the viewport: its top at
    // or below the scroll value and its bottom within one viewport height of it.
    const QRect step = page.PaperTypePanelController->geometry();
    const int top = box->verticalScrollBar()->value();
    EXPECT_GT(top, 0);
    EXPECT_GE(step.top(), top);
    EXPECT_LE(step.bottom(), top + box->viewport()->height());
}

TEST(PrintPage, BothToDesignerButtonsLeaveThePage)
{
    Page p;
    p.Fill({CD1});  // step 3 is usable only with a face to print
    for (QToolButton* back : {p.P().PrintBackButton, p.P().ToolbarButton9711}) {
        // Set again on each pass because the previous button's click left the page.
        p.f.Form().SetNotebookPage("PrintPage");
        ASSERT_EQ(p.f.Form().NotebookPage(), "PrintPage");
        back->click();
        EXPECT_EQ(p.f.Form().NotebookPage(), "MainPage") << back->objectName().toStdString();
    }
}

TEST(PrintPage, StepCaptionsTextsAndHintsGoThroughTheDictionary)
{
    Page p;
    // The translator prefixes '#', so a text that passed through the dictionary is easy to spot.
    TScopedTranslator upper([](const AnsiString& text) { return AnsiString("#") + text; });
    TranslateForm(&p.f.Form());
    TPrintPage& page = p.P();
    EXPECT_EQ(page.PrintSelectPanelController->Caption(), "#Step 2: Select the label(s) you want to print");
    EXPECT_EQ(page.PaperTypePanelController->Caption(), "#Setup Printer Papertype");
    // The trailing spaces of the button's text survive translation.
    EXPECT_EQ(page.PrintPrintButton->text(), "#Print     ");
    EXPECT_EQ(page.PrintPrintTrayCardButton->text(), "#Tray Card");
    EXPECT_EQ(page.VSpinEdit->toolTip(),
              "#Vertical adjustment values in millimeters. Positive values move the ouput up.");
    // Translating again starts from the written texts.
    TranslateForm(&p.f.Form());
    // A single '#' here, not '##', shows the second pass translated the original caption and not
    // the already translated one.
    EXPECT_EQ(page.PrintCalibratePanelController->Caption(), "#Step 1: Calibrate your printer if necessary");
}

TEST(PrintPage, Screenshot)
{
    Page p(false);
    // A sample design plus two filled faces gives the picture content; Calibrate() keeps step 1
    // collapsed for the first screenshot.
    BuildSampleDesign(p.Set());
    p.Fill({CD1, CD2}, qRgb(40, 120, 220));
    p.Calibrate();
    p.f.Form().setAttribute(Qt::WA_DontShowOnScreen);
    p.f.Form().resize(1000, 720);
    p.f.Form().show();
    QApplication::processEvents();
    p.f.Form().SetNotebookPage("PrintPage");
    p.P().HSpinEdit->setfValue(2.5);
    p.P().PaperTypePanelController->SetExpanded(true);
    QApplication::processEvents();
    EXPECT_EQ(p.Pressed(), Bit(CD1) | Bit(CD2));
    EXPECT_TRUE(SaveArtefact(p.f.Form().grab().toImage(), "print-page.png"));
    p.P().PrintCalibratePanelController->SetExpanded(true);
    // Scrolled to the top so the newly expanded step 1 is in the picture.
    p.P().PrintPanelControllersScrollBox->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(SaveArtefact(p.f.Form().grab().toImage(), "print-page-calibrate.png"));
}
