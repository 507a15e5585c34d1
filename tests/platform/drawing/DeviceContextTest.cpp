/*
 * Tests drawing by TDeviceContext onto QImages. Each test draws onto a fresh image, mostly white
 * or noise from the support helpers, then reads pixels back directly or as the set of pixels that
 * differ from the untouched image. Not-xor pens and inverting transfers are checked by drawing
 * twice and expecting the original back. Mapping, saved state and clip tests read the context's
 * own getters. Two tests use counters the context exposes, RegionsBuilt and LargestClipMask, to
 * check that outlines are reused and that clip masks stay small.
 */
#include "platform/drawing/DeviceContext.h"
#include "support/PixelImages.h"
#include <QElapsedTimer>
#include <QImage>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

// Compares RGB only, so a differing alpha byte does not count against an inversion.
bool IsInverted(const QImage& before, const QImage& after, int x, int y)
{
    return (after.pixel(x, y) & 0xFFFFFF) == (~before.pixel(x, y) & 0xFFFFFF);
}

// A black pen under not-xor gives NOT(0 XOR dst) = NOT dst, so every pixel it touches is inverted.
// The null brush leaves interiors alone, and the transparent background leaves the gaps of a
// dotted pen alone.
void NotXorPen(TDeviceContext& dc, int style)
{
    dc.SelectPen(TLogPen{style, 1, clBlack});
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectBrush(TLogBrush{BS_NULL, clWhite});
    dc.SetBkMode(TRANSPARENT);
}

}  // namespace

// From (1, 2) to (6, 2) only x = 1 to 5 are drawn; the next LineTo starts at (6, 2), so that pixel
// is drawn by the second line.
TEST(DeviceContext, LineLeavesOutItsEndPixelAndMovesThePosition)
{
    QImage img = WhiteImage(10, 10);
    TDeviceContext dc(&img);
    dc.MoveToEx(1, 2);
    dc.LineTo(6, 2);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(img.pixel(x, 2) & 0xFFFFFF, (x >= 1 && x <= 5) ? 0u : 0xFFFFFFu) << x;
    EXPECT_EQ(dc.GetCurrentPosition(), Point(6, 2));
    dc.LineTo(6, 7);
    EXPECT_EQ(img.pixel(6, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(6, 6) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(6, 7) & 0xFFFFFF, 0xFFFFFFu);
}

// Every figure drawn with a black not-xor pen inverts each of its pixels
// once (corners included) and a second drawing restores the image.
TEST(DeviceContext, NotXorFiguresInvertOnceAndVanishWhenDrawnTwice)
{
    // minPixels is a lower bound; the exact count is checked only for the outline, in the corners
    // test.
    struct Case {
        const char* name;
        int style;
        std::function<void(TDeviceContext&)> draw;
        size_t minPixels;
    };
    // A 36 × 26 box of four lines: its perimeter of 2 × 35 + 2 × 25 = 120 pixels is the solid
    // case's minimum.
    auto outline = [](TDeviceContext& dc) {
        dc.MoveToEx(5, 5);
        dc.LineTo(40, 5);
        dc.LineTo(40, 30);
        dc.LineTo(5, 30);
        dc.LineTo(5, 5);
    };
    // Rectangle(3, 4, 50, 33) covers 47 × 29 pixels without its right and bottom edge, so its
    // outline has 2 × 46 + 2 × 28 = 148 pixels.
    const Case cases[] = {
        {"line outline solid", PS_SOLID, outline, 120},
        {"line outline dotted", PS_DOT, outline, 60},
        {"rectangle", PS_SOLID, [](TDeviceContext& dc) { dc.Rectangle(3, 4, 50, 33); }, 148},
        {"ellipse", PS_SOLID, [](TDeviceContext& dc) { dc.Ellipse(2, 3, 57, 38); }, 100},
        {"dotted ellipse", PS_DOT, [](TDeviceContext& dc) { dc.Ellipse(2, 3, 57, 38); }, 50},
        {"small circle", PS_SOLID, [](TDeviceContext& dc) { dc.Ellipse(10, 10, 13, 13); }, 8},
        {"polyline", PS_SOLID,
         [](TDeviceContext& dc) {
             dc.Polyline({{1, 1}, {30, 20}, {50, 2}, {1, 1}});
         },
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A noise image, so the inverse of every pixel differs from it and each drawn pixel shows
        // as changed.
        const QImage original = NoiseImage(60, 40);
        QImage img = original;
        TDeviceContext dc(&img);
        NotXorPen(dc, c.style);
        c.draw(dc);
        auto changed = ChangedPixels(original, img);
        EXPECT_GE(changed.size(), c.minPixels);
        // A pixel drawn twice would be back to its original and missing from the changed set.
        // These checks, with the minimum count, therefore catch corners drawn twice.
        for (auto [x, y] : changed)
            ASSERT_TRUE(IsInverted(original, img, x, y)) << x << "," << y;
        // Drawing the same figure again must invert the same pixels back.
        c.draw(dc);
        EXPECT_TRUE(ChangedPixels(original, img).empty());
    }
}

TEST(DeviceContext, OutlineCornersAreDrawn)
{
    const QImage original = WhiteImage(20, 20);
    QImage img = original;
    TDeviceContext dc(&img);
    NotXorPen(dc, PS_SOLID);
    dc.MoveToEx(2, 2);
    dc.LineTo(12, 2);
    dc.LineTo(12, 9);
    dc.LineTo(2, 9);
    dc.LineTo(2, 2);
    for (auto [x, y] : {std::pair{2, 2}, {12, 2}, {12, 9}, {2, 9}})
        EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    // Each segment covers its start but not its end, so each corner is drawn once: an 11 × 8
    // outline has 2 × 10 + 2 × 7 = 34 pixels.
    EXPECT_EQ(ChangedPixels(original, img).size(), size_t(2 * 10 + 2 * 7));
}

TEST(DeviceContext, DottedPenHasThreeOnThreeOffPattern)
{
    QImage img = WhiteImage(30, 3);
    TDeviceContext dc(&img);
    dc.SelectPen(TLogPen{PS_DOT, 1, clBlack});
    dc.SetBkMode(TRANSPARENT);
    dc.MoveToEx(0, 1);
    dc.LineTo(20, 1);
    std::string row;
    for (int x = 0; x < 22; ++x)
        row += (img.pixel(x, 1) & 0xFFFFFF) == 0 ? '#' : '.';
    // Pixels 0 to 19 are drawn in runs of three on and three off, so 18 and 19 start a fourth run.
    // Pixel 20 is the left-out end and 21 is untouched.
    EXPECT_EQ(row, "###...###...###...##..");

    // With an opaque background the gaps take the background colour.
    QImage img2 = WhiteImage(30, 3);
    TDeviceContext dc2(&img2);
    dc2.SelectPen(TLogPen{PS_DOT, 1, clBlack});
    dc2.SetBkMode(OPAQUE);
    dc2.SetBkColor(clRed);
    dc2.MoveToEx(0, 1);
    dc2.LineTo(6, 1);
    // Pixel 4 lies in the first gap (3 to 5), which the opaque mode paints with the background
    // colour.
    EXPECT_EQ(img2.pixel(4, 1), qRgb(255, 0, 0));
}

TEST(DeviceContext, ClipPathLimitsAFillAndCanBeRemoved)
{
    QImage img = WhiteImage(40, 40);
    TDeviceContext dc(&img);
    dc.BeginPath();
    dc.MoveToEx(10, 10);
    dc.LineTo(30, 10);
    dc.LineTo(30, 20);
    dc.LineTo(10, 20);
    dc.LineTo(10, 10);
    dc.EndPath();
    QRegion region;
    ASSERT_TRUE(dc.PathToRegion(&region));
    EXPECT_EQ(img, WhiteImage(40, 40)) << "a path draws nothing";
    // A path around one axis-aligned box gives a single-rectangle region.
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    dc.FillRect(Rect(0, 0, 40, 40), TLogBrush{BS_SOLID, clBlack});
    auto filled = ChangedPixels(WhiteImage(40, 40), img);
    // The box spans x 10 to 29 and y 10 to 19, its right and bottom edge excluded, so 20 × 10
    // pixels are filled.
    EXPECT_EQ(filled.size(), size_t(20 * 10));
    EXPECT_EQ(*filled.begin(), std::make_pair(10, 10));
    EXPECT_EQ(*filled.rbegin(), std::make_pair(29, 19));

    // A null region removes the clip, so the next fill covers the whole image.
    dc.SelectClipRgn(nullptr);
    dc.FillRect(Rect(0, 0, 40, 40), TLogBrush{BS_SOLID, clBlack});
    EXPECT_EQ(ChangedPixels(WhiteImage(40, 40), img).size(), size_t(40 * 40));
}

TEST(DeviceContext, AnisotropicMappingPlacesMillimetresByScale)
{
    // A face of 100 x 50 mm at 23 units per mm shown in 200 x 100 pixels.
    QImage img = WhiteImage(200, 100);
    TDeviceContext dc(&img);
    dc.SetMapMode(MM_ANISOTROPIC);
    // 2300 × 1150 units shown in 200 × 100 pixels is 11.5 units per pixel, 2 pixels per
    // millimetre.
    EXPECT_TRUE(dc.SetWindowExtEx(100 * 23, 50 * 23));
    EXPECT_TRUE(dc.SetViewportExtEx(200, 100));
    // The refused call leaves the extents as they were, as the next check shows.
    EXPECT_FALSE(dc.SetWindowExtEx(0, 5)) << "zero extents are refused";
    EXPECT_EQ(dc.GetWindowExt(), (TSize{2300, 1150}));
    // 230 to 460 by 230 to 690 units becomes pixels 20 to 40 by 20 to 60, a 20 × 40 block.
    dc.FillRect(Rect(10 * 23, 10 * 23, 20 * 23, 30 * 23), TLogBrush{BS_SOLID, clBlack});
    auto filled = ChangedPixels(WhiteImage(200, 100), img);
    EXPECT_EQ(filled.size(), size_t(20 * 40));
    EXPECT_EQ(*filled.begin(), std::make_pair(20, 20));
    EXPECT_EQ(*filled.rbegin(), std::make_pair(39, 59));
    // 1150 × 200 / 2300 = 100 and 575 × 100 / 1150 = 50; DPtoLP gives the same point back.
    EXPECT_EQ(dc.LPtoDP(Point(50 * 23, 25 * 23)), Point(100, 50));
    EXPECT_EQ(dc.DPtoLP(Point(100, 50)), Point(1150, 575));

    // A viewport origin moves everything; back in MM_TEXT the extents are 1:1.
    dc.SetViewportOrgEx(7, 3);
    EXPECT_EQ(dc.LPtoDP(Point(0, 0)), Point(7, 3));
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrgEx(0, 0);
    EXPECT_EQ(dc.LPtoDP(Point(2300, 5)), Point(2300, 5));
    // The context reports 96 pixels per inch on both axes, and HORZRES is the image width.
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 200);
}

TEST(DeviceContext, StretchBltReplicatesInvertsAndLeavesOutTheKeyColour)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(255, 255, 255));  // bottom-left: the key
    src.setPixel(1, 1, qRgb(0, 0, 255));

    QImage img = WhiteImage(8, 8);
    img.fill(qRgb(10, 20, 30));
    TDeviceContext dc(&img);
    // A 2 × 2 source stretched to 4 × 4 gives each source pixel a 2 × 2 block; (6, 6) lies past
    // the excluded right and bottom edge.
    dc.StretchBlt(Rect(2, 2, 6, 6), src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(5, 2), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(6, 6), qRgb(10, 20, 30));

    QImage img2 = WhiteImage(8, 8);
    img2.fill(qRgb(10, 20, 30));
    TDeviceContext dc2(&img2);
    // White is the key, so the bottom-left block keeps the target colour.
    dc2.TransparentStretchBlt(Rect(2, 2, 6, 6), src, 0, 0, 2, 2, clWhite);
    EXPECT_EQ(img2.pixel(2, 5), qRgb(10, 20, 30));
    EXPECT_EQ(img2.pixel(5, 5), qRgb(0, 0, 255));

    const QImage original = NoiseImage(8, 8);
    QImage img3 = original;
    TDeviceContext dc3(&img3);
    // DSTINVERT ignores the source and inverts the 3 × 4 destination, 12 pixels; doing it again
    // restores the image.
    dc3.StretchBlt(Rect(1, 1, 4, 5), src, 0, 0, 2, 2, DSTINVERT);
    EXPECT_EQ(ChangedPixels(original, img3).size(), size_t(12));
    dc3.StretchBlt(Rect(1, 1, 4, 5), src, 0, 0, 2, 2, DSTINVERT);
    EXPECT_EQ(img3, original);
}

TEST(DeviceContext, SaveAndRestoreBringBackTheState)
{
    QImage img = WhiteImage(10, 10);
    TDeviceContext dc(&img);
    // SaveDC returns the level that RestoreDC takes back to the state at that moment.
    int level = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(10, 10);
    dc.SetROP2(R2_NOTXORPEN);
    dc.SetTextColor(clRed);
    QRegion r(0, 0, 2, 2);
    dc.SelectClipRgn(&r);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetTextColor(), clBlack);
    EXPECT_FALSE(dc.HasClipRegion());
    // Restoring drops that saved level, so it cannot be restored a second time.
    EXPECT_FALSE(dc.RestoreDC(level)) << "that level is gone";
}

// Coordinates that saturated from absurd millimetre values cost only the
// visible pixels.
TEST(DeviceContext, HugeCoordinatesDrawOnlyWhatIsVisible)
{
    QImage img = WhiteImage(50, 50);
    TDeviceContext dc(&img);
    QElapsedTimer timer;
    timer.start();
    dc.SelectBrush(TLogBrush{BS_SOLID, clRed});
    dc.MoveToEx(INT_MIN, INT_MIN);
    dc.LineTo(INT_MAX, INT_MAX);
    dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    dc.Ellipse(-2000000000, 10, 2000000000, 20);
    dc.FillRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), TLogBrush{BS_SOLID, clBlue});
    // The white picture covers the whole image last, so only the final line can make (25, 25)
    // black.
    dc.StretchBlt(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), WhiteImage(3, 3), 0, 0, 3, 3, SRCCOPY);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(1, 1);
    // One logical unit maps to INT_MAX pixels, so the line from (-5, -5) to (5, 5) maps far
    // outside int range yet crosses the image diagonally.
    dc.SetViewportExtEx(INT_MAX, INT_MAX);
    dc.MoveToEx(-5, -5);
    dc.LineTo(5, 5);
    // The time bound holds only if the work follows the visible pixels rather than the
    // coordinates.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(img.pixel(25, 25), qRgb(0, 0, 0)) << "the last line crosses the image";
}

TEST(DeviceContext, EllipseFillsItsBoxSymmetricallyWithoutRightAndBottomEdge)
{
    for (int size : {1, 2, 3, 7, 41, 64}) {
        SCOPED_TRACE(size);
        QImage img = WhiteImage(70, 70);
        TDeviceContext dc(&img);
        dc.SelectBrush(TLogBrush{BS_SOLID, clRed});
        dc.Ellipse(2, 3, 2 + size, 3 + size);
        QRect ink;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                    ink |= QRect(x, y, 1, 1);
                    EXPECT_EQ(img.pixel(x, y), img.pixel(2 + 2 + size - 1 - x, y)) << x << "," << y;
                    EXPECT_EQ(img.pixel(x, y), img.pixel(x, 3 + 3 + size - 1 - y)) << x << "," << y;
                }
        // The ink fills exactly the size × size box at (2, 3), so the right and bottom edge are
        // left out.
        EXPECT_EQ(ink, QRect(2, 3, size, size));
        if (size >= 7) {
            EXPECT_EQ(img.pixel(2 + size / 2, 3 + size / 2), qRgb(255, 0, 0)) << "filled with the brush";
            EXPECT_EQ(img.pixel(2 + size / 2, 3), qRgb(0, 0, 0)) << "outlined with the pen";
            EXPECT_EQ(img.pixel(2, 3), qRgb(255, 255, 255)) << "corner outside";
        }
    }
}

namespace {

// A closed polygon of 301 points around a circle of radius r about the
// centre, as a disc face records its clip path.
std::vector<TPoint> CirclePoints(int cx, int cy, int r)
{
    // The last point, at angle 2π, meets the first, which closes the outline; int() truncates
    // toward zero.
    std::vector<TPoint> points;
    for (int i = 0; i <= 300; ++i) {
        const double a = i * 6.28318530718 / 300;
        points.push_back({int(r * std::cos(a) + cx), int(r * std::sin(a) + cy)});
    }
    return points;
}

// A path draws nothing; PathToRegion turns the recorded polyline into its region.
QRegion PathRegion(TDeviceContext& dc, const std::vector<TPoint>& points)
{
    dc.BeginPath();
    dc.Polyline(points);
    dc.EndPath();
    QRegion region;
    EXPECT_TRUE(dc.PathToRegion(&region));
    return region;
}

}  // namespace

// A page drawn in bands records a disc's outline again in every band, moved
// up by the band's top. The context scan-converts it once and moves the
// region it made, and gives only the band's rows: the region's pixels are
// those of the whole outline's region within the band.
TEST(DeviceContext, AnOutlineMovedByWholePixelsReusesItsRegionCutToTheTargetsRows)
{
    // r = 120 about (150, 130) spans x 30 to 269 and y 10 to 249.
    const std::vector<TPoint> disc = CirclePoints(150, 130, 120);
    QImage page = WhiteImage(300, 280);
    TDeviceContext whole(&page);
    const QRegion full = PathRegion(whole, disc);
    ASSERT_EQ(full.boundingRect(), QRect(30, 10, 240, 240));

    QImage band = WhiteImage(300, 37);
    TDeviceContext dc(&band);
    // Bands 37 rows high at different tops: 244 leaves only rows 244 to 249 of the disc, and 300
    // lies wholly below the disc and below the page.
    for (int top : {0, 5, 37, 111, 222, 244, 300}) {
        SCOPED_TRACE(top);
        // As a face drawn into the band: the viewport moved up by the top.
        dc.SetViewportOrgEx(0, -top);
        const QRegion region = PathRegion(dc, disc);
        // The band's region must equal the whole region moved up by top and cut to the band's 37
        // rows, including the empty result for top 300.
        EXPECT_TRUE(region == (full.translated(0, -top) & QRect(0, 0, 300, 37)));
        EXPECT_TRUE(region.isEmpty() || QRect(0, 0, 300, 37).contains(region.boundingRect()))
            << "rows " << region.boundingRect().top() << " to " << region.boundingRect().bottom();
    }
    // Seven path conversions built only one region.
    EXPECT_EQ(dc.RegionsBuilt(), 1);

    // Another outline is scan-converted, and the first one stays kept.
    dc.SetViewportOrgEx(0, -100);
    const std::vector<TPoint> hole = CirclePoints(150, 130, 40);
    EXPECT_TRUE(PathRegion(dc, hole) == (PathRegion(whole, hole).translated(0, -100) & QRect(0, 0, 300, 37)));
    // The disc again reuses its kept region, so only the hole raised the count to 2.
    PathRegion(dc, disc);
    EXPECT_EQ(dc.RegionsBuilt(), 2);
}

// A clip mask covers the clip's bounds within the target, not the target:
// a disc on a page costs the disc's square. Transfers and fills through it
// change exactly the clip's pixels, where the clip lies inside the target
// or reaches past its edges.
TEST(DeviceContext, ClipMaskCoversOnlyTheClipsBoundsWithinTheTarget)
{
    const QRect target(0, 0, 1000, 800);
    for (const QRegion& clip : {QRegion(100, 50, 200, 150, QRegion::Ellipse),
                                QRegion(-100, 700, 300, 300, QRegion::Ellipse) + QRect(950, -20, 80, 40)}) {
        SCOPED_TRACE(clip.boundingRect().y());
        long long inside = 0;
        // Counts the clip's pixels inside the target, the exact number each kind of drawing must
        // change.
        for (const QRect& r : clip& target)
            inside += (long long)r.width() * r.height();
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int kind = 0; kind < 3; ++kind) {
            QImage img = WhiteImage(target.width(), target.height());
            TDeviceContext dc(&img);
            dc.SelectClipRgn(&clip);
            // The destination reaches past the target on every side, so only the clip limits the
            // change.
            const TRect all = Rect(-10, -10, 1010, 810);
            if (kind == 0)
                dc.StretchBlt(all, picture, 0, 0, 2, 2, SRCCOPY);
            else if (kind == 1)
                dc.StretchBlt(all, picture, 0, 0, 2, 2, DSTINVERT);
            else
                dc.FillRect(all, TLogBrush{BS_SOLID, clBlack});
            // On white, a black copy, an inversion and a black fill each change every pixel they
            // reach, so all three must change exactly the counted pixels.
            EXPECT_EQ((long long)ChangedPixels(WhiteImage(target.width(), target.height()), img).size(), inside)
                << "kind " << kind;
            EXPECT_GT(dc.LargestClipMask(), 0);
            const QRect bounds = clip.boundingRect() & target;
            // For the ellipse the mask may hold at most 200 × 150 = 30000 pixels, against 800000
            // in the target.
            EXPECT_LE(dc.LargestClipMask(), (long long)bounds.width() * bounds.height());
        }
    }
}
