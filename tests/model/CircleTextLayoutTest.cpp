// Layout and hit test of circular text with fixed metrics: every character
// is Advance units wide, every string Height units high.
#include "model/CircleTextLayout.h"
#include "support/FixedMeasurer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * Pi;

// Angle of a device point about a centre (mm) at scale s, counter-clockwise
// on a page whose y axis points down, in [0, 2 pi).
double AngleOf(const TMmPoint& device, const TMmPoint& centre, double s)
{
    double a = std::atan2(-(device.Y / s - centre.Y), device.X / s - centre.X);
    return a < 0 ? a + TwoPi : a;
}

TMmPoint Middle(const TCircleChar& c)
{
    return (c.A + c.E) / 2;
}

TCircleTextLayout::TParams Params(TMmRect box, double s, double a0 = 0, TAlignment al = taLeftJustify,
                                  bool outward = false)
{
    TCircleTextLayout::TParams p{box, s, a0, al, outward};
    return p;
}

}  // namespace

TEST(CircleTextLayout, BoxGivesCentreAndOuterRadius)
{
    const TMmRect box(5, 5, 123, 123);
    EXPECT_DOUBLE_EQ(TCircleTextLayout::Centre(box).X, 64);
    EXPECT_DOUBLE_EQ(TCircleTextLayout::Centre(box).Y, 64);
    EXPECT_DOUBLE_EQ(TCircleTextLayout::OuterRadius(box), 59);
    // Only the width gives the radius; the height only places the centre.
    EXPECT_DOUBLE_EQ(TCircleTextLayout::OuterRadius(TMmRect(0, 0, 20, 100)), 10);
}

TEST(CircleTextLayout, InwardTextRunsCounterClockwiseFromTheStartAngle)
{
    // Scale 10: each character 1 mm wide, lines 2 mm high, no leading.
    TFixedMeasurer m(10, 20, 0);
    const auto lines =
        TCircleTextLayout::Layout(m, {"ABC"}, Params(TMmRect(5, 5, 123, 123), 10), TCircleTextLayout::TPass::Draw);
    ASSERT_EQ(lines.size(), 1u);
    const TCircleLine& l = lines[0];
    EXPECT_DOUBLE_EQ(l.Radius, 59);
    ASSERT_EQ(l.Chars.size(), 3u);
    const double q = 59 - 2;
    for (int k = 0; k < 3; ++k) {
        const TCircleChar& c = l.Chars[k];
        EXPECT_EQ(c.Ch, "ABC"[k]);
        EXPECT_NEAR(c.Angle, (k + 0.5) / q, 1e-12);
        EXPECT_NEAR(AngleOf(Middle(c), TMmPoint(64, 64), 10), c.Angle, 1e-9);
        // Letters stand with their tops to the centre: the baseline runs up
        // at the start angle 0, an escapement of about 90 degrees.
        EXPECT_NEAR(c.Escapement, (c.Angle + Pi / 2) * 1800 / Pi, 1e-6);
        // The cell's inner edge lies on the inner radius, its outer on the line's radius.
        EXPECT_NEAR(((c.A + c.B) / 2 / 10 - TMmPoint(64, 64)).Length(), q, 1e-9);
        EXPECT_NEAR(((c.E + c.F) / 2 / 10 - TMmPoint(64, 64)).Length(), 59, 1e-9);
        EXPECT_EQ(c.Anchor.X, c.A.X);
        EXPECT_EQ(c.Anchor.Y, c.A.Y);
    }
    // The first character's middle lies to the right of the centre, just above it.
    EXPECT_GT(Middle(l.Chars[0]).X / 10, 64 + 56);
    EXPECT_LT(Middle(l.Chars[0]).Y / 10, 64);
    EXPECT_NEAR(l.Chars[0].Escapement, 900, 20);
}

TEST(CircleTextLayout, OutwardTextCoversTheSameArcTheOtherWayRound)
{
    TFixedMeasurer m(10, 20, 0);
    const TMmRect box(5, 5, 123, 123);
    const auto in = TCircleTextLayout::Layout(m, {"ABC"}, Params(box, 10, 0.5), TCircleTextLayout::TPass::Draw);
    const auto out = TCircleTextLayout::Layout(m, {"ABC"}, Params(box, 10, 0.5, taLeftJustify, true),
                                               TCircleTextLayout::TPass::Draw);
    ASSERT_EQ(out[0].Chars.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const TCircleChar& o = out[0].Chars[k];
        // The first outward character stands at the far end of the arc.
        EXPECT_NEAR(o.Angle, in[0].Chars[2 - k].Angle, 1e-12);
        // Turned half a circle more, anchored at the outer corner.
        EXPECT_NEAR(std::remainder(o.Escapement - (o.Angle + Pi / 2 + Pi) * 1800 / Pi, 3600), 0, 1e-6);
        EXPECT_EQ(o.Anchor.X, o.E.X);
        EXPECT_EQ(o.Anchor.Y, o.E.Y);
    }
    // Start angle 0.5 rad, first character's middle 2.5 mm along the 57 mm circle.
    EXPECT_NEAR(out[0].Chars[0].Escapement, 2700 + (0.5 + 2.5 / 57) * 1800 / Pi, 1e-6);
}

TEST(CircleTextLayout, LineLongerThanItsCircleIsCutAtAFullTurn)
{
    // Radius 5 mm, line 1 mm high: the inner circle is 4 mm, 25.13 mm around.
    // Characters of 2 mm: the 12th ends at 24 mm, the 13th would end at 26.
    TFixedMeasurer m(20, 10, 0);
    const auto lines = TCircleTextLayout::Layout(m, {AnsiString(20, 'x')}, Params(TMmRect(0, 0, 10, 10), 10),
                                                 TCircleTextLayout::TPass::Draw);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Chars.size(), 12u);
}

TEST(CircleTextLayout, InnerLinesUseTheirOwnRadiusAndFollowTheFirstLinesAlignment)
{
    TFixedMeasurer m(10, 20, 0);
    const TMmRect box(5, 5, 123, 123);
    const double q0 = 57, q1 = 55;
    const double w = 3;  // three characters of 1 mm
    for (TAlignment al : {taLeftJustify, taCenter, taRightJustify}) {
        const auto lines =
            TCircleTextLayout::Layout(m, {"ABC", "DEF"}, Params(box, 10, 1.0, al), TCircleTextLayout::TPass::Draw);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_DOUBLE_EQ(lines[1].Radius, 57);
        const double span0 = w / q0, span1 = w / q1;
        // The same text covers a larger angle on the inner circle.
        EXPECT_NEAR(lines[1].Chars[2].Angle - lines[1].Chars[0].Angle, 2 / q1, 1e-12);
        switch (al) {
        case taLeftJustify:
            EXPECT_DOUBLE_EQ(lines[1].StartAngle, 1.0);
            break;
        case taCenter:  // both arcs share their middle
            EXPECT_NEAR(lines[1].StartAngle + span1 / 2, 1.0 + span0 / 2, 1e-12);
            break;
        case taRightJustify:  // both arcs end together
            EXPECT_NEAR(lines[1].StartAngle + span1, 1.0 + span0, 1e-12);
            break;
        }
    }
}

TEST(CircleTextLayout, DrawingStopsOnLeadingWhereOutlineGoesOn)
{
    // Radius 10 mm, lines 4 mm high, leading 3 mm. Drawing: line 0 passes
    // (10 > 4), line 1 passes (10 > 4 + 3), line 2 stops (10 <= 4 + 6).
    // The outline only tests the line's own height and lays out all three.
    TFixedMeasurer m(10, 40, 30);
    const TMmRect box(0, 0, 20, 20);
    const std::vector<AnsiString> text = {"a", "b", "c"};
    EXPECT_EQ(TCircleTextLayout::Layout(m, text, Params(box, 10), TCircleTextLayout::TPass::Draw).size(), 2u);
    EXPECT_EQ(TCircleTextLayout::Layout(m, text, Params(box, 10), TCircleTextLayout::TPass::Outline).size(), 3u);
    // A box of zero width lays out nothing.
    EXPECT_TRUE(
        TCircleTextLayout::Layout(m, text, Params(TMmRect(5, 5, 5, 50), 10), TCircleTextLayout::TPass::Draw).empty());
}

TEST(CircleTextLayout, LeadingMovesTheCellsInwards)
{
    TFixedMeasurer m(10, 20, 5);
    const auto lines =
        TCircleTextLayout::Layout(m, {"A"}, Params(TMmRect(5, 5, 123, 123), 10), TCircleTextLayout::TPass::Draw);
    const TCircleChar& c = lines[0].Chars[0];
    EXPECT_NEAR(((c.E + c.F) / 2 / 10 - TMmPoint(64, 64)).Length(), 59 - 0.5, 1e-9);
}

TEST(CircleTextLayout, OutlineTurnsAboutTheTruncatedCentre)
{
    // Centre (64.75, 64): cells are built on x = 64 in both passes; drawing
    // turns them about 64.75, the outline about 64.
    TFixedMeasurer m(10, 20, 0);
    const TMmRect box(5.5, 5, 124, 123);
    const auto draw = TCircleTextLayout::Layout(m, {"A"}, Params(box, 10, Pi), TCircleTextLayout::TPass::Draw);
    const auto outline = TCircleTextLayout::Layout(m, {"A"}, Params(box, 10, Pi), TCircleTextLayout::TPass::Outline);
    const double r = 124 - 64.75;
    // At angle ~pi the cell's outer middle lies left of the turning centre.
    EXPECT_NEAR((outline[0].Chars[0].E.X + outline[0].Chars[0].F.X) / 2 / 10,
                64 - (64 + r - 64) * std::cos(0.5 / (r - 2)), 1e-9);
    EXPECT_NEAR((draw[0].Chars[0].E.X + draw[0].Chars[0].F.X) / 2 / 10,
                64.75 - (64 + r - 64.75) * std::cos(0.5 / (r - 2)), 1e-9);
}

TEST(CircleTextLayout, HitTestLineTable)
{
    const TMmPoint c(0, 0);
    auto at = [](double angle, double d) { return TMmPoint(d * std::cos(angle), -d * std::sin(angle)); };
    struct Case {
        const char* what;
        TMmPoint p;
        double r, a, w, h;
        bool hit;
    } cases[] = {
        {"outer edge within the arc", TMmPoint(10, 0), 10, 0, 8, 2, true},
        {"inner edge within the arc", TMmPoint(8, 0), 10, 0, 8, 2, true},
        {"just outside the band", TMmPoint(10.01, 0), 10, 0, 8, 2, false},
        {"inside the hole", TMmPoint(7.9, 0), 10, 0, 8, 2, false},
        {"beyond the arc's end", at(1.1, 9), 10, 0, 8, 2, false},
        {"up to the arc's end", at(0.99, 9), 10, 0, 8, 2, true},
        {"first quadrant", at(0.5, 9), 10, 0.3, 3.2, 2, true},
        {"second quadrant", at(2.0, 9), 10, 1.9, 3.2, 2, true},
        {"third quadrant", at(3.6, 9), 10, 3.5, 3.2, 2, true},
        {"fourth quadrant", at(5.1, 9), 10, 5.0, 3.2, 2, true},
        {"before a fourth-quadrant arc", at(4.9, 9), 10, 5.0, 3.2, 2, false},
        {"arc wrapping past 2 pi", at(0.1, 9), 10, 6.0, 4, 2, true},
        // Negative start angles (centred and right-aligned inner lines).
        {"negative start, below zero", at(-0.1, 9), 10, -0.2, 4.8, 2, true},
        {"negative start, above zero", at(0.3, 9), 10, -0.2, 4.8, 2, true},
        {"negative start, past the end", at(0.5, 9), 10, -0.2, 4.8, 2, false},
        {"negative arc, inside", at(-0.75, 9), 10, -1, 4, 2, true},
        {"negative arc, far away", at(3.0, 9), 10, -1, 4, 2, false},
        {"start below -2 pi", at(0.1, 9), 10, 0.05 - 2 * TwoPi, 1.6, 2, true},
        {"full turn hits anywhere", at(4.0, 9), 10, 1.0, 100, 2, true},
        {"radius zero", TMmPoint(0, 0), 0.00001, 0, 8, 0, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TCircleTextLayout::HitTestLine(k.p, c, k.r, k.a, k.w, k.h), k.hit) << k.what;
}

TEST(CircleTextLayout, HitTestFindsTheSecondLine)
{
    TFixedMeasurer m(10, 20, 0);
    const TMmRect box(5, 5, 123, 123);
    const TMmPoint c(64, 64);
    auto at = [&](double angle, double d) { return TMmPoint(c.X + d * std::cos(angle), c.Y - d * std::sin(angle)); };
    // Line 1 ("DEFGH", 5 mm) lies on the band 55..57 from angle 0 to 5/55.
    const std::vector<AnsiString> text = {"AB", "DEFGH"};
    EXPECT_TRUE(TCircleTextLayout::HitTest(m, text, Params(box, 10), at(0.08, 56)));
    EXPECT_FALSE(TCircleTextLayout::HitTest(m, text, Params(box, 10), at(0.1, 56)));
    // Line 0 ends at 2/57.
    EXPECT_TRUE(TCircleTextLayout::HitTest(m, text, Params(box, 10), at(0.03, 58)));
    EXPECT_FALSE(TCircleTextLayout::HitTest(m, text, Params(box, 10), at(0.05, 58)));
    // Centred: line 1 starts below 0 and is hit there.
    EXPECT_TRUE(TCircleTextLayout::HitTest(m, text, Params(box, 10, 0, taCenter), at(-0.02, 56)));
    EXPECT_FALSE(TCircleTextLayout::HitTest(m, {}, Params(box, 10), at(0.03, 58)));
}
