/*
 * Tests the millimetre point and rectangle types. It covers the tolerance of SameMmValue and of
 * rectangle equality, exact point comparison, rotation, containment, intersection, normalising and
 * arithmetic.
 */
#include "model/MmRect.h"
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

TEST(MmGeometry, ScalarCases)
{
    EXPECT_TRUE(SameMmValue(1.0, 1.00009));
    // Values 0.0001 apart count as different, so the tolerance is a strict bound.
    EXPECT_FALSE(SameMmValue(0.0, 0.0001)) << "the difference must be strictly below";
    EXPECT_TRUE(SameMmValue(1.0, 1.0001)) << "the double difference falls just below";
    EXPECT_EQ(MmPoint(3, 4).Length(), 5.0);
    EXPECT_EQ(MmPoint(1, 1).DistanceTo(MmPoint(4, 5)), 5.0);

    struct Rotation {
        TMmPoint p, centre;
        double angle;
        TMmPoint expected;
    };
    const double pi = std::numbers::pi;
    // A positive angle turns 1,0 into 0,-1, that is, towards smaller Y.
    const Rotation rotations[] = {
        {MmPoint(1, 0), MmPoint(0, 0), pi / 2, MmPoint(0, -1)},  // to the top of the page
        {MmPoint(2, 1), MmPoint(1, 1), pi, MmPoint(0, 1)},
        {MmPoint(0, 1), MmPoint(0, 0), pi / 2, MmPoint(1, 0)},
    };
    for (const Rotation& r : rotations) {
        TMmPoint q = r.p.RotateAround(r.centre, r.angle);
        EXPECT_NEAR(q.X, r.expected.X, 1e-12);
        EXPECT_NEAR(q.Y, r.expected.Y, 1e-12);
    }
    // The terms are 1,2 + 6,8 - 2,2, which gives 5,8.
    TMmPoint a = MmPoint(1, 2) + MmPoint(3, 4) * 2 - MmPoint(1, 1) / 0.5;
    EXPECT_EQ(a.X, 5.0);
    EXPECT_EQ(a.Y, 8.0);
}

TEST(MmGeometry, RectangleAndPointComparisons)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TMmRect withNan(nan, 0, 1, 1);
    // A rectangle compared with itself is equal even with a NaN edge. A copy compares unequal,
    // because NaN equals nothing.
    EXPECT_TRUE(withNan == withNan) << "a rectangle equals itself whatever it holds";
    EXPECT_FALSE(withNan == TMmRect(withNan));
    // Edges that differ by 0.00005 mm compare equal, and edges 0.0001 mm apart do not.
    EXPECT_TRUE(MmRect(0, 0, 10, 10) == MmRect(0.00005, 0, 10, 9.99995));
    EXPECT_FALSE(MmRect(0, 0, 10, 10) == MmRect(0.0001, 0, 10, 10));

    TMmRect r = MmRect(0, 0, 10, 10);
    struct Contains {
        TMmPoint p;
        bool inside;
    };
    // Containment includes the edges and has no tolerance.
    for (const Contains& c : {Contains{MmPoint(10, 10), true}, Contains{MmPoint(10.000001, 5), false},
                              Contains{MmPoint(0, 0), true}, Contains{MmPoint(5, -0.000001), false}})
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.X << "," << c.p.Y;
    EXPECT_TRUE(r.Intersects(MmRect(10, 10, 20, 20))) << "touching corners";
    EXPECT_FALSE(r.Intersects(MmRect(10.001, 0, 20, 10)));

    TMmRect n = MmRect(10, 20, 0, 5).Normalized();
    EXPECT_TRUE(n == MmRect(0, 5, 10, 20));
    EXPECT_EQ(n.Left, 0.0);
    EXPECT_TRUE((r + MmPoint(1, 2)) == MmRect(1, 2, 11, 12));
    EXPECT_TRUE((r * 2.3) == MmRect(0, 0, 23, 23));
    EXPECT_TRUE((r / 4) == MmRect(0, 0, 2.5, 2.5));

    TMmPoint p = MmPoint(1, 2);
    EXPECT_FALSE(p != p);
    EXPECT_FALSE(MmPoint(1, 2) != MmPoint(1, 2));
    EXPECT_TRUE(MmPoint(1, 2) != MmPoint(1, 2.00001)) << "points compare exactly";
}
