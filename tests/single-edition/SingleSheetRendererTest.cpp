// The single edition's page pixels: bands stitched together equal the page
// drawn in one piece at fractional positions and unequal resolutions, one
// disc's clip does not cut the next face, and the print command sends what
// the renderer draws.
#include "model/ClipartObject.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "single-edition/SingleEditionProfile.h"
#include "single-edition/SinglePrintPage.h"
#include "single-edition/SingleSheetRenderer.h"
#include "support/Artefacts.h"
#include "support/DocumentObjects.h"
#include "support/FakePrinterPort.h"
#include "support/PixelImages.h"
#include "support/SheetFaces.h"
#include "support/SingleSampleDesign.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;

// Letter at xDpi x yDpi, printable from (ox, oy) pixels on the paper.
TPrinterCaps Letter(int xDpi, int yDpi, int ox, int oy)
{
    TPrinterCaps c;
    c.LogPixelsX = xDpi;
    c.LogPixelsY = yDpi;
    c.PhysicalWidth = int(8.5 * xDpi);
    c.PhysicalHeight = 11 * yDpi;
    c.PhysicalOffsetX = ox;
    c.PhysicalOffsetY = oy;
    c.HorzRes = c.PhysicalWidth - 2 * ox;
    c.VertRes = c.PhysicalHeight - 2 * oy;
    return c;
}

// The sample's texts over four filled faces, and a clipart hanging 15 mm
// over the jewel front's right edge (the single edition does not clip it).
std::unique_ptr<TModelSet> FilledSet()
{
    const TEditionProfile& edition = SingleEditionProfile();
    edition.RegisterClasses();
    std::unique_ptr<TModelSet> set(edition.NewModelSet());
    BuildSingleSampleDesign(*set);
    const QRgb colours[4] = {Red, Green, Blue, Yellow};
    for (int i = 0; i < 4; ++i)
        FillFace(*set->GetFace(i), colours[i]);
    AddOverhangingClipart(*set->GetJewelFront(), edition, Red);
    return set;
}

}

TEST(SingleSheetRenderer, BandsStitchedTogetherEqualThePageInOnePiece)
{
    auto set = FilledSet();
    struct Case {
        TSingleFaceChoice faces;
        TPrinterCaps caps;
        double h, v;
        int bandRows;
    };
    const Case cases[] = {
        {{true, true, false, false}, Letter(300, 150, 13, 7), 0.37, -1.23, 101},
        {{false, false, true, true}, Letter(150, 300, 9, 21), -2.71, 3.33, 57},
        {{true, true, true, true}, Letter(200, 200, 0, 0), 1.5, 0.5, 64},
    };
    for (const Case& c : cases) {
        const TSingleSheetRenderer r(*set, c.faces, c.h, c.v, c.caps);
        ASSERT_EQ(r.PageWidth(), c.caps.HorzRes);
        const QImage whole = r.RenderPage();
        const auto diff = ChangedPixels(Banded(r, c.bandRows), whole);
        EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ, first at " << diff.begin()->first << ","
                                  << diff.begin()->second;
    }
}

TEST(SingleSheetRenderer, FacesSitAtTheirPaperPlacesAndADiscDoesNotClipTheNextFace)
{
    auto set = FilledSet();
    // 300 x 150 dpi, printable from (30, 15) on the paper; H 2 moves the
    // faces 2 mm left, V -1 moves them 1 mm down.
    const TPrinterCaps caps = Letter(300, 150, 30, 15);
    // The tray card is drawn after the discs and must not inherit a disc's
    // clip.
    const TSingleSheetRenderer r(*set, {true, true, false, true}, 2, -1, caps);
    const double sx = 300 / 25.4, sy = 150 / 25.4;
    EXPECT_DOUBLE_EQ(r.ScaleX(), sx);
    EXPECT_DOUBLE_EQ(r.ScaleY(), sy);
    EXPECT_NEAR(r.Origin().X, -30 - 2 * sx, 1e-9);
    EXPECT_NEAR(r.Origin().Y, -15 + 1 * sy, 1e-9);
    const QImage page = r.RenderPage();
    SaveArtefact(page, QStringLiteral("single-sheet-discs-300x150.png"));
    for (int i : {0, 1}) {
        TModel& disc = *set->GetFace(i);
        const double cx = disc.FPagePosition.X + disc.GetTemplate()->GetWidth() / 2;
        const double cy = disc.FPagePosition.Y + disc.GetTemplate()->GetHeight() / 2;
        // Left of the centre hole, where the tray card does not cover CD 1.
        const int x = int(r.Origin().X + (cx - 50) * sx), y = int(r.Origin().Y + cy * sy);
        EXPECT_EQ(page.pixel(x, y), i == 0 ? Red : Green) << "disc " << i;
    }
    TModel& tray = *set->GetTrayCard();
    const double w = tray.GetTemplate()->GetWidth(), h = tray.GetTemplate()->GetHeight();
    for (auto [fx, fy] : {std::pair{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}}) {
        const int x = int(r.Origin().X + (tray.FPagePosition.X + fx * w) * sx);
        const int y = int(r.Origin().Y + (tray.FPagePosition.Y + fy * h) * sy);
        EXPECT_EQ(page.pixel(x, y), Yellow) << fx << "," << fy;
    }
}

TEST(SingleSheetRenderer, ThePrintCommandSendsWhatTheRendererDraws)
{
    auto set = FilledSet();
    TFakePrinterPort port;
    port.caps = Letter(300, 150, 13, 7);
    port.keepPage = true;
    const TSingleFaceChoice faces{false, false, true, true};
    ASSERT_TRUE(port.BeginJob());
    PrintSingleFaces(port, *set, faces, -1.25, 0.75);
    ASSERT_TRUE(port.EndJob());
    const TSingleSheetRenderer r(*set, faces, -1.25, 0.75, port.caps);
    EXPECT_TRUE(ChangedPixels(port.page, r.RenderPage()).empty());
}

// Each band draws every face on a canvas of its own, yet the discs' clip
// region is built once for the page, as for the page drawn in one piece.
TEST(SingleSheetRenderer, BandsBuildTheDiscsClipOncePerPage)
{
    auto set = FilledSet();
    const TSingleSheetRenderer r(*set, {true, true, true, true}, 0.37, -1.23, Letter(300, 300, 13, 7));
    const TClipCost whole = OnePieceClipCost(r);
    EXPECT_EQ(whole.RegionsBuilt, 1) << "both discs share one outline";
    EXPECT_EQ(BandedClipCost(r, 101).RegionsBuilt, whole.RegionsBuilt);
}
