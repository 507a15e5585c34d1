#include "bench/PrintSheets.h"
#include "model/DocumentClasses.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/TruncToInt.h"
#include "support/Artefacts.h"
#include "support/PixelImages.h"
#include "support/SampleDesign.h"
#include "support/SheetFaces.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, White = 0xFFFFFFFF;

TFaceChoice Choose(std::initializer_list<int> indices)
{
    TFaceChoice c{};
    for (int i : indices)
        c[size_t(i)] = true;
    return c;
}

}

TEST(SheetRenderer, TwoDiscsBandedEqualOnePieceAndSitWhereTheOffsetsPutThem)
{
    RegisterDocumentClasses();
    TModelSet set;
    FillFace(*set.GetCD1(), Red);
    FillFace(*set.GetCD2(), Blue);
    // 2100 x 2970 pixels on A4: 10 pixels per millimetre; H 2 and V -3 move
    // the faces 2 mm right and 3 mm down.
    const TSheetRenderer r(set, Choose({0, 3}), 2, -3, 2100, 2970);
    ASSERT_DOUBLE_EQ(r.Scale(), 10.0);
    EXPECT_DOUBLE_EQ(r.Offset().X, 20.0);
    EXPECT_DOUBLE_EQ(r.Offset().Y, 30.0);

    const QImage whole = r.RenderPage();
    EXPECT_TRUE(ChangedPixels(Banded(r, 714), whole).empty());

    // CD 1's bleed corner is at (5, 19) mm, its disc 64 mm in radius.
    const TFacePlacement p = PlaceLabelOnPage(*set.GetCD1(), r.Offset(), 10, 10);
    EXPECT_EQ(p.X, 70);
    EXPECT_EQ(p.Y, 220);
    EXPECT_EQ(whole.pixel((5 + 64) * 10 + 20, (19 + 64) * 10 + 30), Red);
    // The square corner outside the disc stays white: the face is clipped.
    EXPECT_EQ(whole.pixel(p.X + 40, p.Y + 40), White);
    const TFacePlacement q = PlaceLabelOnPage(*set.GetCD2(), r.Offset(), 10, 10);
    EXPECT_EQ(whole.pixel(q.X + q.Width / 2, q.Y + q.Height / 2), Blue);
    // Nothing but the two discs is drawn.
    EXPECT_EQ(whole.pixel(1500, 300), White);
}

TEST(SheetRenderer, FractionalPositionsGiveNoSeamAtBandEdges)
{
    RegisterDocumentClasses();
    TModelSet set;
    BuildSampleDesign(set);
    FillFace(*set.GetCD1(), Red);
    FillFace(*set.GetTrayCard(), Blue);
    // A 600 dpi scale with offsets that put every face at fractional
    // positions above and below band edges; some faces' corners are
    // negative within their bands.
    struct Case {
        TFaceChoice faces;
        double h, v;
        int bandRows;
    };
    const Case cases[] = {
        {Choose({0, 1, 2, 3, 4, 5}), 0.37, -1.23, 101},
        {Choose({6, 7}), -2.71, 3.33, 57},
    };
    for (const Case& c : cases) {
        const TSheetRenderer r(set, c.faces, c.h, c.v, 1240, 1754);
        const QImage whole = r.RenderPage();
        const auto diff = ChangedPixels(Banded(r, c.bandRows), whole);
        EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ, first at " << diff.begin()->first << ","
                                  << diff.begin()->second;
    }
}

TEST(SheetRenderer, PageFrameOutlineAndShadowVanishWhenDrawnTwice)
{
    QImage image = WhiteImage(200, 200);
    TCanvas canvas(&image);
    const TMmPoint origin(10.6, 20.2);
    DrawPageFrame(canvas, origin, 0.5, 210, 297);
    // R = (10, 20, trunc(10.6 + 105), trunc(20.2 + 148.5)) = (10, 20, 115, 168).
    for (auto [x, y] : {std::pair{10, 20}, {115, 20}, {115, 168}, {10, 168}, {60, 20}, {10, 100}})
        EXPECT_EQ(image.pixel(x, y), 0xFF000000u) << x << "," << y;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(image.pixel(115 + i, 100), 0xFF8F8F8Fu) << i;
        EXPECT_EQ(image.pixel(60, 168 + i), 0xFF8F8F8Fu) << i;
    }
    EXPECT_EQ(image.pixel(119, 100), White);
    EXPECT_EQ(image.pixel(60, 60), White);
    DrawPageFrame(canvas, origin, 0.5, 210, 297);
    EXPECT_TRUE(ChangedPixels(image, WhiteImage(200, 200)).empty());
}

TEST(SheetRenderer, LabelOnPageTruncatesPositionAndSize)
{
    RegisterDocumentClasses();
    TModelSet set;
    // CD 1 spine: bleed corner at page position times the scale, plus origin.
    TModel& spine = *set.GetCD1Spine();
    const TFacePlacement p = PlaceLabelOnPage(spine, TMmPoint(-3.7, 2.9), 1.5, 2.5);
    EXPECT_EQ(p.X, TruncToInt(-3.7 + spine.FPagePosition.X * 1.5));
    EXPECT_EQ(p.Y, TruncToInt(2.9 + spine.FPagePosition.Y * 2.5));
    QImage page = WhiteImage(400, 800);
    TCanvas canvas(&page);
    FillFace(spine, Red);
    DrawLabelOnPage(spine, canvas, {.Clip = true}, TMmPoint(-3.7, 2.9), 1.5, 2.5);
    EXPECT_EQ(page.pixel(p.X + 1, p.Y + 1), Red);
    EXPECT_EQ(page.pixel(p.X + p.Width - 1, p.Y + p.Height - 1), Red);
    EXPECT_EQ(page.pixel(p.X + p.Width, p.Y + p.Height / 2), White);
    EXPECT_EQ(page.pixel(p.X - 1, p.Y + p.Height / 2), White);
}

TEST(SheetPreview, PageFitsWithTwentyPixelsAndIsCentred)
{
    RegisterDocumentClasses();
    TModelSet set;
    const TPreviewPlacement p = PlacePreview(set, 464, 517);
    EXPECT_NEAR(p.Scale, 477.0 / 297, 1e-12);
    EXPECT_NEAR(p.Scale, 1.60606, 1e-5);
    EXPECT_NEAR(p.Origin.X, 63.36, 0.01);
    EXPECT_DOUBLE_EQ(p.Origin.Y, 20.0);
}

namespace {

// The bounding box of the pixels of one colour.
QRect ColourBox(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

}

TEST(SheetPreview, OffsetsMoveTheFacesAndNotTheFrame)
{
    RegisterDocumentClasses();
    TModelSet set;
    FillFace(*set.GetTrayCard(), 0xFF00C000);
    const TFaceChoice faces = Choose({7});
    QImage still(464, 517, QImage::Format_RGB32), moved(464, 517, QImage::Format_RGB32);
    still.fill(Qt::black);
    moved.fill(Qt::black);
    TCanvas a(&still), b(&moved);
    DrawSheetPreview(a, set, faces, 0, 0, 464, 517);
    DrawSheetPreview(b, set, faces, 10, 5, 464, 517);
    const double s = PlacePreview(set, 464, 517).Scale;
    const QRect from = ColourBox(still, 0xFF00C000), to = ColourBox(moved, 0xFF00C000);
    ASSERT_FALSE(from.isEmpty());
    // 10 mm right and 5 mm up, truncated like every face position.
    const TFacePlacement p0 = PlaceLabelOnPage(*set.GetTrayCard(), PlacePreview(set, 464, 517).Origin, s, s);
    const TFacePlacement p1 =
        PlaceLabelOnPage(*set.GetTrayCard(), PlacePreview(set, 464, 517).Origin + TMmPoint(10 * s, -5 * s), s, s);
    EXPECT_EQ(to.left() - from.left(), p1.X - p0.X);
    EXPECT_EQ(to.top() - from.top(), p1.Y - p0.Y);
    EXPECT_NEAR(p1.X - p0.X, 10 * s, 1);
    EXPECT_NEAR(p1.Y - p0.Y, -5 * s, 1);
    // The frame: the same pixels on row 20 and on the shadow column.
    for (int x = 0; x < 464; ++x)
        EXPECT_EQ(still.pixel(x, 20), moved.pixel(x, 20)) << x;
    EXPECT_EQ(still.pixel(63, 20), 0xFF000000u);
    EXPECT_EQ(still.pixel(10, 10), White);
}

TEST(SheetPreview, EmptySetShowsBothDiscOutlines)
{
    RegisterDocumentClasses();
    TModelSet set;
    QImage view = WhiteImage(300, 400);
    TCanvas canvas(&view);
    DrawSheetPreview(canvas, set, TFaceChoice{}, 0, 0, 300, 400);
    const TPreviewPlacement p = PlacePreview(set, 300, 400);
    // Something is drawn inside each disc's square (its guides), and
    // nothing where no face lies.
    for (TModel* face : {set.GetCD1(), set.GetCD2()}) {
        const TFacePlacement f = PlaceLabelOnPage(*face, p.Origin, p.Scale, p.Scale);
        int drawn = 0;
        for (int y = f.Y; y < f.Y + f.Height; ++y)
            for (int x = f.X; x < f.X + f.Width; ++x)
                drawn += view.pixel(x, y) != White;
        EXPECT_GT(drawn, 50);
    }
    // With a filled jewel front and nothing chosen, the outlines are gone.
    FillFace(*set.GetJewelFront(), Blue);
    QImage none = WhiteImage(300, 400);
    TCanvas c2(&none);
    DrawSheetPreview(c2, set, TFaceChoice{}, 0, 0, 300, 400);
    const TFacePlacement cd1 = PlaceLabelOnPage(*set.GetCD1(), p.Origin, p.Scale, p.Scale);
    int drawn = 0;
    for (int y = cd1.Y + 2; y < cd1.Y + cd1.Height - 2; ++y)
        for (int x = cd1.X + 2; x < cd1.X + cd1.Width - 2; ++x)
            drawn += none.pixel(x, y) != White;
    EXPECT_EQ(drawn, 0);
}

// Bands skip the objects that leave no pixel in them: the page put together
// from the print command's bands is still the one-piece page, byte for
// byte, with pictures, with the sample design and with 400 texts, at both
// resolutions of the benchmark.
TEST(SheetRenderer, PrintSheetsBandedEqualOnePieceAt600And1200Dpi)
{
    struct Named {
        const char* name;
        std::unique_ptr<TModelSet> (*make)();
    };
    for (const Named& sheet :
         {Named{"picture sheet", print_sheets::PictureSheet}, Named{"sample design", print_sheets::SampleSheet},
          Named{"text sheet", print_sheets::TextSheet}}) {
        const std::unique_ptr<TModelSet> set = sheet.make();
        for (int dpi : {600, 1200}) {
            const TSheetRenderer r(*set, print_sheets::AllFaces(), 0, 0, print_sheets::A4Width(dpi),
                                   print_sheets::A4Height(dpi));
            const QImage whole = r.RenderPage();
            ASSERT_FALSE(whole.isNull());
            // The print command's bands: about 1.5 million pixels each.
            const int rows = 1500000 / r.PageWidth();
            QImage band(r.PageWidth(), rows, QImage::Format_RGB32);
            TCanvas canvas(&band);
            int differing = 0, firstRow = -1;
            for (int top = 0; top < r.PageHeight(); top += rows) {
                band.fill(Qt::white);
                r.DrawBand(canvas, top, rows);
                for (int y = 0; y < rows && top + y < r.PageHeight(); ++y)
                    if (std::memcmp(band.constScanLine(y), whole.constScanLine(top + y), size_t(r.PageWidth()) * 4)) {
                        ++differing;
                        firstRow = firstRow < 0 ? top + y : firstRow;
                    }
            }
            EXPECT_EQ(differing, 0) << sheet.name << " at " << dpi << " dpi, first at row " << firstRow;
            if (dpi == 600)
                SaveArtefact(whole.scaled(whole.width() / 8, whole.height() / 8, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation),
                             QString("print-sheet-%1.png").arg(QString(sheet.name).replace(' ', '-')));
        }
    }
}

// A band builds no clip the page drawn once does not: every face's clip
// region is scan-converted once for the whole page, however many bands the
// face crosses (the two discs, spines and cases alike share theirs), and
// the one-piece page's clip mask covers a disc's square, not the page.
TEST(SheetRenderer, BandsBuildEachClipOncePerPageAndMasksCoverOnlyTheClip)
{
    const std::unique_ptr<TModelSet> set = print_sheets::PictureSheet();
    const TSheetRenderer r(*set, print_sheets::AllFaces(), 0, 0, print_sheets::A4Width(600),
                           print_sheets::A4Height(600));
    const TClipCost whole = OnePieceClipCost(r);
    // The disc, the spine, the case, the tray card and the jewel front.
    EXPECT_EQ(whole.RegionsBuilt, 5);
    EXPECT_EQ(BandedClipCost(r, 1500000 / r.PageWidth()).RegionsBuilt, whole.RegionsBuilt);
    // The disc's outline reaches a unit past its face.
    const TFacePlacement disc = PlaceLabelOnPage(*set->GetCD1(), r.Offset(), r.Scale(), r.Scale());
    EXPECT_GT(whole.LargestClipMask, 0);
    EXPECT_LE(whole.LargestClipMask, (long long)(disc.Width + 4) * (disc.Height + 4));
}
