#include "support/FoldDiagramCheck.h"
#include "app/FoldDiagrams.h"
#include "support/CupsQueue.h"
#include <gtest/gtest.h>

void ExpectFoldDiagramsAtScreenSize(const QImage& page, int dpi, double columnLeftMm, QPointF centreMm)
{
    const TFoldDiagrams folds = ShippedFoldDiagrams();
    // A screen pixel in mm, and a mm in pixels of the rendered page.
    const double k = 25.4 / 96, px = dpi / 25.4;
    const QRect a = BlueBox(folds.TopOverBottom, folds.TopOverBottom.rect());
    const QRect b = BlueBox(folds.SideOverSide, folds.SideOverSide.rect());
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
    // The second diagram starts 40 screen pixels right of the first.
    const double secondLeftMm = columnLeftMm + (folds.TopOverBottom.width() + 40) * k;
    const int split = int((secondLeftMm - 20 * k) * px), bottom = int(centreMm.y() * px);
    const QRect first = BlueBox(page, QRect(0, 0, split, bottom));
    const QRect second = BlueBox(page, QRect(split, 0, page.width() - split, bottom));
    ASSERT_FALSE(first.isEmpty()) << "no first diagram";
    const auto mm = [&](int pixels) { return pixels / px; };
    EXPECT_NEAR(mm(first.width()), a.width() * k, 0.5) << "first diagram's width";
    EXPECT_NEAR(mm(first.height()), a.height() * k, 0.5) << "first diagram's height";
    EXPECT_NEAR(mm(first.left()), columnLeftMm + a.left() * k, 0.5) << "first diagram's left edge";
    ASSERT_FALSE(second.isEmpty()) << "no second diagram";
    EXPECT_NEAR(mm(second.width()), b.width() * k, 0.5) << "second diagram's width";
    EXPECT_NEAR(mm(second.height()), b.height() * k, 0.5) << "second diagram's height";
    // Both hang from the same top.
    EXPECT_NEAR(mm(second.top() - first.top()), (b.top() - a.top()) * k, 0.5) << "the diagrams' tops";
    // The second stands 40 screen pixels right of the first, or, where it
    // would come down to the top of the vertical ruler (55 mm above the
    // centre), right of the ruler and its labels. Either way it keeps 3 mm
    // from the ruler and its ticks (3 mm to each side).
    const double secondTopMm = mm(second.top()) - b.top() * k;
    const double secondBottomMm = secondTopMm + folds.SideOverSide.height() * k;
    const double shownLeftMm = mm(second.left()) - b.left() * k;
    if (shownLeftMm < centreMm.x())
        EXPECT_NEAR(shownLeftMm, secondLeftMm, 0.5) << "second diagram's left edge";
    else
        EXPECT_GE(shownLeftMm, centreMm.x() + 6) << "second diagram's left edge beside the ruler";
    EXPECT_TRUE(shownLeftMm >= centreMm.x() + 6 - 0.5 || secondBottomMm <= centreMm.y() - 55 - 3 + 0.5)
        << "the second diagram (down to " << secondBottomMm << " mm, from " << shownLeftMm
        << " mm) comes within 3 mm of the vertical ruler's top (" << centreMm.y() - 55 << " mm)";

    // Right of the vertical ruler, from a millimetre below the taller
    // diagram down to the ruler's top label (40 mm above the centre, half
    // its height more): nothing printed, so no text ran across there.
    const double diagramsBottom = mm(first.top()) - a.top() * k + folds.SideOverSide.height() * k;
    const QRect band(int((centreMm.x() + 4) * px), int((diagramsBottom + 1) * px), int(70 * px),
                     int((centreMm.y() - 42.5 - diagramsBottom - 1) * px));
    ASSERT_GT(band.height(), 0);
    int dark = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            dark += qGray(page.pixel(x, y)) < 160;
    EXPECT_EQ(dark, 0) << "printed pixels right of the ruler below the diagrams";
}
