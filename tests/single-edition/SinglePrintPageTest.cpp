// The single edition's print page: the steps and buttons on entering it,
// the preview, direct printing of the chosen faces on a fake printer (what
// lands where for each choice, with the offsets and the paper's corner),
// and the calibration sheet with its horizontal ruler counting leftwards.
#include "app/BandPrinter.h"
#include "app/Document.h"
#include "app/FoldDiagrams.h"
#include "components/LabelView.h"
#include "components/PlusSpinEdit.h"
#include "components/QVZoneControl.h"
#include "model/BackgroundObject.h"
#include "model/CalibrationSheet.h"
#include "model/ClipartObject.h"
#include "model/EditionProfile.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/RegistryObject.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/TruncToInt.h"
#include "single-edition/DataModule.h"
#include "single-edition/SinglePrintPage.h"
#include "support/Artefacts.h"
#include "support/DocumentObjects.h"
#include "support/RecordingSurface.h"
#include "support/SingleMainFormFixture.h"
#include "support/WidgetInput.h"
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

namespace {

// CD 1 red, CD 2 green, jewel front blue, tray card yellow.
const QRgb FaceColours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// Gives a face an 8 x 8 background in its own colour, so anything printed or previewed for that
// face can be found with Box.
void Fill(TModelSet& set, int face)
{
    set.GetFace(face)->GetBackground()->SetBitmap(FilledBitmap(8, 8, FaceColours[face]).get());
}

// The bounding box of the pixels of one colour.
std::optional<QRect> Box(const QImage& image, QRgb colour)
{
    // The left and top bounds start at the image size and the right and bottom bounds at -1, so
    // the first match sets all four. If nothing matches, r stays -1 and the result is nullopt.
    int l = image.width(), t = image.height(), r = -1, b = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < 0)
        return std::nullopt;
    // A QRect built from two points includes both corners, so its width is r - l + 1.
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Letter at 100 dpi: 850 x 1100 pixels, printable from (20, 30).
TPrinterCaps LetterAt100()
{
    // Physical size is 8.5 x 11 inches at 100 dpi. The printable size 810 x 1040 is the physical
    // size less twice the offsets. 205 x 264 mm is about 810 and 1040 pixels at 25.4 mm per inch.
    TPrinterCaps c;
    c.PhysicalWidth = 850;
    c.PhysicalHeight = 1100;
    c.PhysicalOffsetX = 20;
    c.PhysicalOffsetY = 30;
    c.HorzRes = 810;
    c.VertRes = 1040;
    c.HorzSizeMm = 205;
    c.VertSizeMm = 264;
    c.LogPixelsX = 100;
    c.LogPixelsY = 100;
    return c;
}

}  // namespace

TEST(SinglePrintPage, EnteringThePageTable)
{
    // Each case gives the filled faces, the face being edited, whether a horizontal adjustment is
    // stored, the buttons expected to be pressed, and the expected open step (0 for calibration, 1
    // for choosing the design).
    struct Case {
        const char* name;
        std::array<bool, 4> filled;
        int current;
        bool calibrated;
        std::array<bool, 4> pressed;
        int openStep;
    };
    // Traced from the table: the open step is 1 only when an adjustment is stored and some face is
    // filled. When the face being edited is empty, a filled face is pressed instead; for "all,
    // editing tray", both the jewel front and the tray card are pressed.
    const Case cases[] = {
        {"empty", {false, false, false, false}, 0, true, {false, false, false, false}, 0},
        {"tray only, editing CD 1", {false, false, false, true}, 0, false, {false, false, false, true}, 0},
        {"CD 2 and jewel, editing jewel", {false, true, true, false}, 2, true, {false, false, true, false}, 1},
        {"CD 2 and jewel, editing CD 2", {false, true, true, false}, 1, true, {false, true, false, false}, 1},
        {"CD 1 only, editing tray", {true, false, false, false}, 3, false, {true, false, false, false}, 0},
        {"all, editing tray, calibrated", {true, true, true, true}, 3, true, {false, false, true, true}, 1},
    };
    for (const Case& c : cases) {
        TSingleMainFormFixture f;
        TModelSet& set = *f.Doc().LabelSet();
        for (int i = 0; i < 4; ++i)
            if (c.filled[size_t(i)])
                Fill(set, i);
        if (c.calibrated)
            single::DMod->GetSettings()->WriteFloat("Horizontal Adjustment", "\\Printer", 1.5f);
        f.Form().SetCurrentLabel(c.current);
        // The page is entered, left and entered again, so the state checked is the one set when
        // entering, not the one left from building the window.
        f.Form().SetNotebookPage(QStringLiteral("PrintPage"));
        f.Form().SetNotebookPage(QStringLiteral("MainPage"));
        f.Form().SetNotebookPage(QStringLiteral("PrintPage"));
        TSinglePrintPage& page = f.Form().SinglePrintPage();
        // Filled faces alone decide whether the design and print steps are enabled.
        const bool any = std::find(c.filled.begin(), c.filled.end(), true) != c.filled.end();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(page.FaceButtons[i]->isEnabled(), c.filled[i]) << c.name << " button " << i;
            EXPECT_EQ(page.FaceButtons[i]->isChecked(), c.pressed[i]) << c.name << " button " << i;
        }
        EXPECT_EQ(page.PrintZoneAreaSelectDesign->isEnabled(), any) << c.name;
        EXPECT_EQ(page.PrintZoneAreaPrint->isEnabled(), any) << c.name;
        // Maps the case's openStep to the zone expected to be active.
        const TQVZoneArea* open[2] = {page.PrintZoneAreaCalibrate, page.PrintZoneAreaSelectDesign};
        EXPECT_EQ(page.PrintZoneControl->GetActiveZone(), open[c.openStep]) << c.name;
    }
}

TEST(SinglePrintPage, DisabledStepsRefuseToOpenAndTheChoiceButtonsExcludeEachOther)
{
    TSingleMainFormFixture f;
    // The window is built on the print page: leave it and come back.
    f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    f.Form().SetNotebookPage(QStringLiteral("PrintPage"));
    TSinglePrintPage& page = f.Form().SinglePrintPage();
    // A fixed size makes the tab rectangles predictable. Clicking the disabled second tab must
    // leave the calibration step open.
    page.PrintZoneControl->resize(321, 452);
    const TRect step2 = page.PrintZoneControl->GetTabRect(1);
    page.PrintZoneControl->ClickAtPos(QPoint(100, step2.Top + 5));
    EXPECT_EQ(page.PrintZoneControl->GetActiveZone(), page.PrintZoneAreaCalibrate);

    // Once all faces are filled and the page is re-entered, the same click opens step 2.
    for (int i = 0; i < 4; ++i)
        Fill(*f.Doc().LabelSet(), i);
    f.Form().SetNotebookPage(QStringLiteral("MainPage"));
    f.Form().SetNotebookPage(QStringLiteral("PrintPage"));
    ASSERT_TRUE(page.PrintZoneAreaSelectDesign->isEnabled());
    page.PrintZoneControl->ClickAtPos(QPoint(100, page.PrintZoneControl->GetTabRect(1).Top + 5));
    EXPECT_EQ(page.PrintZoneControl->GetActiveZone(), page.PrintZoneAreaSelectDesign);
    // Jewel front releases both discs; CD 2 releases both case cards; each
    // button may be released on its own.
    page.FaceButtons[2]->click();
    // Trace: clicking 2 gives the jewel front alone. Clicking 3 adds the tray card. Clicking 1
    // presses CD 2, which releases both case cards, leaving CD 2 alone. Clicking 1 again releases
    // it.
    EXPECT_EQ(page.Choice(), (TSingleFaceChoice{false, false, true, false}));
    page.FaceButtons[3]->click();
    page.FaceButtons[1]->click();
    EXPECT_EQ(page.Choice(), (TSingleFaceChoice{false, true, false, false}));
    page.FaceButtons[1]->click();
    EXPECT_EQ(page.Choice(), (TSingleFaceChoice{false, false, false, false}));
}

TEST(SinglePrintPage, PreviewPlacesThePageAndMovesOnlyTheFaces)
{
    TSingleMainFormFixture f;
    TModelSet& set = *f.Doc().LabelSet();
    // The preview is 300 x 400 with H = 2 and V = 0. With a 20 pixel margin the page fits 260
    // pixels across 215.9 mm, so s ≈ 1.2043. The page is 279.4 × s ≈ 336.5 high and is centred in
    // the remaining 360, so Origin.Y ≈ 31.8. Offset.X is -2 × s because a positive H moves left.
    const TSinglePreviewLayout l = SinglePreviewLayout(set, 300, 400, 2, 0);
    const double s = 260 / 215.9;
    EXPECT_DOUBLE_EQ(l.Scale, s);
    EXPECT_DOUBLE_EQ(l.Origin.X, 20);
    EXPECT_NEAR(l.Origin.Y, (360 - 279.4 * s) / 2 + 20, 1e-9);
    EXPECT_NEAR(l.Offset.X, -2 * s, 1e-9);
    EXPECT_DOUBLE_EQ(l.Offset.Y, 0);

    // Empty set: only the frame (and its shadow) is drawn.
    QImage empty(300, 400, QImage::Format_RGB32);
    {
        TCanvas canvas(&empty);
        DrawSinglePreview(canvas, set, {}, 0, 0, 300, 400);
    }
    // Probes: the top edge and the left edge of the frame are black; a point inside the page and a
    // point on the empty page are white.
    const int frameTop = TruncToInt(l.Origin.Y);
    EXPECT_EQ(empty.pixel(150, frameTop), qRgb(0, 0, 0));
    EXPECT_EQ(empty.pixel(20, 200), qRgb(0, 0, 0));
    EXPECT_EQ(empty.pixel(150, 200), qRgb(255, 255, 255));
    EXPECT_EQ(empty.pixel(60, 100), qRgb(255, 255, 255));

    // Both the tray card and CD 1 are filled, but only the tray card is chosen, so CD 1's colour
    // must not appear.
    Fill(set, 3);
    Fill(set, 0);
    auto render = [&](double h, double v) {
        QImage image(300, 400, QImage::Format_RGB32);
        TCanvas canvas(&image);
        DrawSinglePreview(canvas, set, {false, false, false, true}, h, v, 300, 400);
        return image;
    };
    // H = 10, V = -4 should move the tray card about 12 pixels left and about 4.8 pixels down (4 ×
    // s), while the frame stays put.
    const QImage plain = render(0, 0), moved = render(10, -4);
    SaveArtefact(moved, QStringLiteral("single-preview-tray-h10-v-4.png"));
    const auto a = Box(plain, FaceColours[3]), b = Box(moved, FaceColours[3]);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(Box(plain, FaceColours[0])) << "CD 1 was not chosen";
    // Positive H moves left, positive V up; the frame stays.
    EXPECT_NEAR(b->left() - a->left(), -10 * s, 1.0);
    EXPECT_NEAR(b->top() - a->top(), 4 * s, 1.0);
    EXPECT_EQ(moved.pixel(20, 200), qRgb(0, 0, 0));
    // The tray card is the page position times the scale from the page's corner.
    TModel& tray = *set.GetTrayCard();
    EXPECT_NEAR(a->left(), 20 + tray.FPagePosition.X * s, 1.0);
    EXPECT_NEAR(a->width(), tray.GetTemplate()->GetWidth() * s, 1.0);
}

TEST(SinglePrintPage, DirectPrintingPutsEachChosenFaceOnThePaperLayout)
{
    struct Case {
        TSingleFaceChoice choice;
        double h, v;
    };
    const Case cases[] = {
        {{true, true, false, false}, 0, 0},
        {{true, true, false, false}, 2, 0},
        {{false, false, true, true}, -3, 1.5},
        {{true, false, false, false}, 0, -2},
    };
    for (const Case& c : cases) {
        TSingleMainFormFixture f;
        TModelSet& set = *f.Doc().LabelSet();
        for (int i = 0; i < 4; ++i)
            Fill(set, i);
        // The fake port keeps the page it renders, so the colours can be located in port.page.
        TFakePrinterPort& port = *f.Printer;
        port.caps = LetterAt100();
        port.keepPage = true;
        TSinglePrintPage& page = f.Form().SinglePrintPage();
        for (size_t i = 0; i < 4; ++i)
            page.FaceButtons[i]->setChecked(c.choice[i]);
        page.HSpinEdit->SetValue(c.h);
        page.VSpinEdit->SetValue(c.v);
        ASSERT_TRUE(page.PrintPrintButtonClick());
        // The paper code is set before the print dialog and again before BeginJob, and the last
        // call must be EndJob.
        EXPECT_EQ(port.calls.mid(0, 4),
                  (QStringList{"SetPaperCode 1", "ExecPrintDialog", "SetPaperCode 1", "BeginJob"}));
        EXPECT_EQ(port.calls.last(), "EndJob");
        // Device pixels per millimetre at 100 dpi, about 3.937.
        const double d = 100 / 25.4;
        for (int i = 0; i < 4; ++i) {
            const auto box = Box(port.page, FaceColours[i]);
            ASSERT_EQ(bool(box), c.choice[size_t(i)]) << "face " << i;
            if (!box)
                continue;
            TModel& face = *set.GetFace(i);
            // From the paper's corner (20, 30 pixels before the printable
            // area's), positive H left, positive V up.
            const double x = -20 - c.h * d + face.FPagePosition.X * d;
            const double y = -30 - c.v * d + face.FPagePosition.Y * d;
            EXPECT_NEAR(box->left(), x, 1.5) << "face " << i << " h " << c.h;
            EXPECT_NEAR(box->top(), y, 1.5) << "face " << i << " v " << c.v;
            EXPECT_NEAR(box->width(), face.GetTemplate()->GetWidth() * d, 2.0) << "face " << i;
        }
        // Outside the discs the paper stays white.
        EXPECT_FALSE(Box(port.page, qRgb(0, 0, 0)));
        if (c.h == 2)
            SaveArtefact(port.page, QStringLiteral("single-print-cds-h2.png"));
    }
}

// A clipart hanging 15 mm over the jewel front's right edge and 5 mm over
// its top: the print shows all of it, where the preview shows it, in
// millimetres of the paper.
TEST(SinglePrintPage, OverhangingClipartPrintsAsThePreviewShowsIt)
{
    TSingleMainFormFixture f;
    TModelSet& set = *f.Doc().LabelSet();
    AddOverhangingClipart(*set.GetJewelFront(), f.Doc().Edition(), FaceColours[0]);
    const TModel& jewel = *set.GetJewelFront();
    const double w = jewel.GetTemplate()->GetWidth();
    const TSingleFaceChoice choice{false, false, true, false};

    QImage preview(600, 800, QImage::Format_RGB32);
    {
        TCanvas canvas(&preview);
        DrawSinglePreview(canvas, set, choice, 0, 0, 600, 800);
    }
    SaveArtefact(preview, QStringLiteral("single-preview-overhang.png"));
    // The layout with H = V = 0 turns the preview's pixels back into millimetres on the paper.
    const TSinglePreviewLayout l = SinglePreviewLayout(set, 600, 800, 0, 0);
    const auto shown = Box(preview, FaceColours[0]);
    ASSERT_TRUE(shown);
    // Subtracting the origin and dividing by the scale gives millimetres from the page's corner.
    const QRectF shownMm((shown->left() - l.Origin.X) / l.Scale, (shown->top() - l.Origin.Y) / l.Scale,
                         shown->width() / l.Scale, shown->height() / l.Scale);

    TFakePrinterPort& port = *f.Printer;
    port.caps = LetterAt100();
    port.keepPage = true;
    TSinglePrintPage& page = f.Form().SinglePrintPage();
    for (size_t i = 0; i < 4; ++i)
        page.FaceButtons[i]->setChecked(choice[i]);
    ASSERT_TRUE(page.PrintPrintButtonClick());
    SaveArtefact(port.page, QStringLiteral("single-print-overhang.png"));
    const auto printed = Box(port.page, FaceColours[0]);
    ASSERT_TRUE(printed);
    // Printable pixels from (20, 30) on the paper, 100 per inch.
    const double d = 100 / 25.4;
    // Adding the printable offset (20, 30) before dividing by d measures from the paper's corner,
    // as the preview does.
    const QRectF printedMm((printed->left() + 20) / d, (printed->top() + 30) / d, printed->width() / d,
                           printed->height() / d);
    // The clipart is 35 mm square and reaches 15 mm past the right edge, so it starts 20 mm inside
    // it, and 5 mm above the top.
    const QRectF placed(jewel.FPagePosition.X + w - 20, jewel.FPagePosition.Y - 5, 35, 35);
    for (const QRectF& r : {shownMm, printedMm}) {
        EXPECT_NEAR(r.left(), placed.left(), 1.0);
        EXPECT_NEAR(r.top(), placed.top(), 1.0);
        EXPECT_NEAR(r.right(), placed.right(), 1.0);
        EXPECT_NEAR(r.bottom(), placed.bottom(), 1.0);
    }
}

TEST(SinglePrintPage, CancelledFailedAndEmptyPrints)
{
    TSingleMainFormFixture f;
    TFakePrinterPort& port = *f.Printer;
    port.caps = LetterAt100();
    port.keepPage = true;
    TSinglePrintPage& page = f.Form().SinglePrintPage();
    // A cancelled print dialog stops both kinds of print before BeginJob and shows no box.
    port.dialogAnswer = false;
    EXPECT_FALSE(page.PrintPrintButtonClick());
    EXPECT_FALSE(page.PrintCalibrationSheetButtonClick());
    EXPECT_FALSE(port.calls.contains("BeginJob"));
    EXPECT_TRUE(f.Dialogs.shown.isEmpty());

    port.dialogAnswer = true;
    // A failing BeginJob is reported in exactly one box captioned "Print Error".
    port.beginAnswer = false;
    EXPECT_FALSE(page.PrintPrintButtonClick());
    ASSERT_EQ(f.Dialogs.shown.size(), 1);
    EXPECT_EQ(f.Dialogs.shown[0].caption, "Print Error");

    // Nothing chosen: a blank page still goes out.
    port.beginAnswer = true;
    port.calls.clear();
    EXPECT_TRUE(page.PrintPrintButtonClick());
    EXPECT_EQ(port.calls.count("EndJob"), 1);
    // The page image has the printable size (HorzRes by VertRes), not the physical size.
    EXPECT_EQ(port.page.size(), QSize(810, 1040));
    EXPECT_FALSE(Box(port.page, qRgb(0, 0, 0)));
    EXPECT_EQ(port.page.pixel(400, 500), qRgb(255, 255, 255));
}

// A page that cannot be drawn is withdrawn and reported, never ended as a
// blank page: a device without printable area, and one whose band rows are
// too wide for an image to be allocated.
TEST(SinglePrintPage, APageThatCannotBeDrawnIsWithdrawnAndReported)
{
    struct TCase {
        const char* Name;
        int Width, Height;
        QString Text;
    };
    // A width of 0 gives no printable area. A width of 70,000,000 makes a band row too large to
    // allocate. The expected texts come from TBandPrinter itself.
    const TCase cases[] = {
        {"no area", 0, 1040, TBandPrinter::NoPageText(0, 1040)},
        {"band beyond memory", 70000000, 1040, TBandPrinter::NoBandText()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSingleMainFormFixture f;
        TFakePrinterPort& port = *f.Printer;
        port.caps = LetterAt100();
        port.caps.HorzRes = c.Width;
        port.caps.VertRes = c.Height;
        Fill(*f.Doc().LabelSet(), SingleCD1);
        TSinglePrintPage& page = f.Form().SinglePrintPage();
        // CD 1 is prepared for printing, so the page has something to draw and the failure lies in
        // drawing it.
        page.PreparePrintPage(SingleCD1);
        EXPECT_FALSE(page.PrintPrintButtonClick());
        // The job must be aborted, never ended; the joined call list is printed on failure.
        EXPECT_TRUE(port.calls.contains("AbortJob")) << port.calls.join(", ").toStdString();
        EXPECT_FALSE(port.calls.contains("EndJob"));
        ASSERT_EQ(f.Dialogs.shown.size(), 1);
        EXPECT_EQ(f.Dialogs.shown[0].caption, "Print Error");
        EXPECT_EQ(f.Dialogs.shown[0].text, c.Text);
    }
}

TEST(SinglePrintPage, CalibrationSheetCentresOnThePaperAndCountsLeftwards)
{
    const TPrinterCaps caps = LetterAt100();
    // Device pixels per millimetre from the caps: 810 / 205 ≈ 3.951 across and 1040 / 264 ≈ 3.939
    // down.
    const double sx = 810.0 / 205, sy = 1040.0 / 264;
    // The middle of the physical paper (425, 550), moved into printable coordinates by subtracting
    // the offsets: (405, 520).
    const double cx = 425 - 20, cy = 550 - 30;
    struct Case {
        double h, v;
    };
    // A data module with a fresh in-memory settings store is kept alive for the whole loop.
    single::TDMod dataModule(nullptr, std::make_shared<TMemorySettingsStore>());
    for (const Case c : {Case{0, 0}, Case{5, -2}}) {
        TRecordingSurface surface;
        TCalibrationSheet(caps, c.h, c.v, {-1, true}).Draw(surface, "Tavrune", ShippedFoldDiagrams());
        std::vector<struct TRecordingSurface::Line> dashed;
        for (const auto& l : surface.lines)
            if (l.style == Qt::DashDotLine)
                dashed.push_back(l);
        // Exactly two dash-dot lines: the first vertical and the second horizontal.
        ASSERT_EQ(dashed.size(), 2u);
        // The vertical line at C.x - H, the horizontal one at C.y - V.
        EXPECT_EQ(dashed[0].x1, TruncToInt(cx - c.h * sx));
        EXPECT_EQ(dashed[0].x2, dashed[0].x1);
        EXPECT_EQ(dashed[1].y1, TruncToInt(cy - c.v * sy));
        if (c.h == 0 && c.v == 0) {
            // On the axes.
            bool onVertical = false, onHorizontal = false;
            // With no offsets, each dashed line must lie on a solid axis longer than 200 pixels.
            for (const auto& l : surface.lines) {
                onVertical |= l.style == Qt::SolidLine && l.x1 == l.x2 && l.x1 == dashed[0].x1 && l.y2 - l.y1 > 200;
                onHorizontal |= l.style == Qt::SolidLine && l.y1 == l.y2 && l.y1 == dashed[1].y1 && l.x2 - l.x1 > 200;
            }
            EXPECT_TRUE(onVertical && onHorizontal);
        }
        // Ruler numbers: both read 40 at their start (left end, top end), and
        // there is no 0.
        std::vector<TRecordingSurface::Text> across, down;
        // Texts drawn with a baseline belong to the horizontal ruler; the rest belong to the
        // vertical one.
        for (const auto& t : surface.texts)
            (t.baseline ? across : down).push_back(t);
        ASSERT_EQ(across.size(), 8u);
        ASSERT_EQ(down.size(), 8u);
        // Sorting by position gives reading order: left to right across, top to bottom down.
        std::sort(across.begin(), across.end(), [](auto& a, auto& b) { return a.x < b.x; });
        std::sort(down.begin(), down.end(), [](auto& a, auto& b) { return a.y < b.y; });
        QStringList a, d;
        for (size_t i = 0; i < 8; ++i) {
            a << across[i].text;
            d << down[i].text;
        }
        // Eight labels from 40 to -40 with no 0; across, 40 is at the left end.
        const QStringList expected{"40", "30", "20", "10", "-10", "-20", "-30", "-40"};
        EXPECT_EQ(a, expected);
        EXPECT_EQ(d, expected);
        // The title is the single edition's fixed text.
        ASSERT_FALSE(surface.wrapped.empty());
        // The first wrapped text is the title, ending in a newline and drawn bold.
        EXPECT_EQ(surface.wrapped[0].text, "Tavrune Lite: Printer Calibration\n");
        EXPECT_TRUE(surface.wrapped[0].bold);
    }
}

TEST(SinglePrintPage, CalibrationSheetAndPrintedFacesShareTheOrigin)
{
    // With H = V = 0, the sheet's centre and the middle of the page the
    // faces are laid out on fall on the same device pixel.
    TSingleMainFormFixture f;
    TFakePrinterPort& port = *f.Printer;
    port.caps = LetterAt100();
    port.keepPage = true;
    TSinglePrintPage& page = f.Form().SinglePrintPage();
    ASSERT_TRUE(page.PrintCalibrationSheetButtonClick());
    SaveArtefact(port.page, QStringLiteral("single-calibration-sheet.png"));
    // A sheet built with the same caps and zero offsets supplies the centre that the printed page
    // is compared with.
    const TCalibrationSheet sheet(port.caps, 0, 0, {-1, true});
    const TSinglePrintLayout layout = SinglePrintLayout(port.caps, 0, 0);
    // The middle of the 215.9 x 279.4 mm letter page that the faces are laid out on, in device
    // pixels.
    const double pageMiddleX = layout.Origin.X + 215.9 / 2 * layout.ScaleX;
    const double pageMiddleY = layout.Origin.Y + 279.4 / 2 * layout.ScaleY;
    EXPECT_NEAR(sheet.CentreX(), pageMiddleX, 0.5);
    EXPECT_NEAR(sheet.CentreY(), pageMiddleY, 0.5);
    // The printed axes cross there.
    const int x = TruncToInt(sheet.CentreX()), y = TruncToInt(sheet.CentreY());
    // Points 100 pixels above and 100 pixels to the right of the centre must be black, which shows
    // that the printed axes pass through it.
    EXPECT_EQ(port.page.pixel(x, y - 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(port.page.pixel(x + 100, y) & 0xFFFFFF, 0u);
}
