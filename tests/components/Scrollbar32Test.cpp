// The 32-bit scroll bar: range rules, change events, user actions with their
// scroll codes, the out-of-range error and the orientation swap.
#include "components/Scrollbar32.h"
#include "platform/Exception.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

TEST(Scrollbar32, StartsAsTheClassLibraryBar)
{
    // Checks a default-constructed bar: horizontal, range 0..100, page 0, both steps 1, width 121,
    // height taken from the style, and Tab focus accepted.
    TScrollbar32 bar;
    EXPECT_EQ(bar.Kind(), TScrollBarKind::sbHorizontal);
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.PageSize(), 0u);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
    EXPECT_EQ(bar.width(), 121);
    // The expected height comes from the current style, so the check holds whichever style is
    // active.
    EXPECT_EQ(bar.height(), bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar));
    EXPECT_NE(bar.focusPolicy() & Qt::TabFocus, 0);
}

TEST(Scrollbar32, SetParams32ClampsPageThenPosition)
{
    // The page is limited to the size of the range (max - min + 1), then the position is clamped
    // to min..max - page + 1. For example, range 0..99 holds 100 positions, so page 150 becomes
    // 100 and leaves only position 0.
    const struct {
        int pos, min;
        uint32_t page;
        int max;
        int wantPos;
        uint32_t wantPage;
        // qtMax is the widget's maximum, the last position the thumb can take: for page 290 over
        // 0..1024 that is 1024 - 290 + 1 = 735. For the widest range, INT_MAX - (2^32 - 1) + 1
        // gives INT_MIN + 1.
        int qtMax;
    } cases[] = {
        {0, 0, 150, 99, 0, 100, 0},  // page limited to the range; only position 0
        {50, 0, 150, 99, 0, 100, 0},
        {1000, 0, 290, 1024, 735, 290, 735},  // max - page + 1
        {1024, 0, 1, 1024, 1024, 1, 1024},    // a page of 1 reaches max
        {2000, 0, 0, 1024, 1024, 0, 1024},
        {-5, 10, 0, 20, 10, 0, 20},
        {100000, 0, 1000, 200000, 100000, 1000, 199001},
        // Comparisons in 64 bits: an unsigned page near 2^32 over the widest range.
        {INT_MAX, INT_MIN, 0xFFFFFFFFu, INT_MAX, INT_MIN + 1, 0xFFFFFFFFu, INT_MIN + 1},
        {INT_MAX, INT_MIN, 0, INT_MAX, INT_MAX, 0, INT_MAX},
    };
    for (const auto& c : cases) {
        TScrollbar32 bar;
        // The arguments are in the order position, min, page, max.
        bar.SetParams32(c.pos, c.min, c.page, c.max);
        EXPECT_EQ(bar.Position(), c.wantPos) << c.pos << " " << c.page;
        EXPECT_EQ(bar.PageSize(), c.wantPage) << c.pos << " " << c.page;
        EXPECT_EQ(bar.Min(), c.min);
        EXPECT_EQ(bar.Max(), c.max);
        // The widget shows the positions the thumb can take.
        EXPECT_EQ(bar.minimum(), c.min);
        EXPECT_EQ(bar.maximum(), c.qtMax) << c.pos << " " << c.page;
        EXPECT_EQ(bar.value(), c.wantPos);
    }
}

TEST(Scrollbar32, OnChangeOnlyWhenThePositionReallyChanges)
{
    TScrollbar32 bar;
    int changes = 0;
    // OnChange passes the bar itself as the sender.
    bar.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &bar);
        ++changes;
    };
    // Raising the max leaves the position at 0, so no event fires; the first change comes from
    // SetPosition.
    bar.SetMax(1024);
    bar.SetPosition(1000);
    EXPECT_EQ(changes, 1);
    bar.SetPosition(1000);
    EXPECT_EQ(changes, 1);
    bar.SetPageSize(290);  // clamps the position to 735
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bar.Position(), 735);
    // The new last thumb position is 500 - 290 + 1 = 211, so the position moves and an event
    // fires.
    bar.SetMax(500);  // a shrinking range moves the position too
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(bar.Position(), 211);
    bar.SetLargeChange(100);
    // 211 is already the last thumb position, so PageDown cannot move and fires no event.
    bar.DoScroll(TScrollCode::scPageDown);  // already at the end
    EXPECT_EQ(changes, 3);
}

TEST(Scrollbar32, MaxBelowMinThrowsAndChangesNothing)
{
    TScrollbar32 bar;
    // The widget maximum becomes 90 - 5 + 1 = 86, checked after the throw.
    bar.SetParams32(40, 10, 5, 90);
    try {
        // A max below min 10 throws, and the range, the position and the widget maximum all stay
        // as they were.
        bar.SetMax(5);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Scrollbar property out of range");
    }
    EXPECT_EQ(bar.Max(), 90);
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Position(), 40);
    EXPECT_EQ(bar.maximum(), 86);
    // A min above max 90 throws the same way.
    EXPECT_THROW(bar.SetMin(91), Exception);
    EXPECT_EQ(bar.Min(), 10);
}

TEST(Scrollbar32, UserActionsGiveTheirScrollCodesAndPositions)
{
    TScrollbar32 bar;
    // The thumb can take positions 0..199001 (200000 - 1000 + 1).
    bar.SetParams32(100000, 0, 1000, 200000);
    bar.SetSmallChange(10);
    bar.SetLargeChange(500);
    std::vector<TScrollCode> codes;
    bar.OnScroll = [&](QObject*, TScrollCode code, int&) { codes.push_back(code); };

    const struct {
        QAbstractSlider::SliderAction action;
        TScrollCode code;
        int position;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, TScrollCode::scLineDown, 100010},
        {QAbstractSlider::SliderSingleStepSub, TScrollCode::scLineUp, 100000},
        {QAbstractSlider::SliderPageStepAdd, TScrollCode::scPageDown, 100500},
        {QAbstractSlider::SliderPageStepSub, TScrollCode::scPageUp, 100000},
        {QAbstractSlider::SliderToMaximum, TScrollCode::scBottom, 199001},
        {QAbstractSlider::SliderToMinimum, TScrollCode::scTop, 0},
    };
    for (const auto& c : cases) {
        codes.clear();
        // Each slider action reaches OnScroll with its own scroll code, and the widget's value
        // follows the new position.
        bar.triggerAction(c.action);
        EXPECT_EQ(codes, std::vector<TScrollCode>{c.code});
        EXPECT_EQ(bar.Position(), c.position);
        EXPECT_EQ(bar.value(), c.position) << "the widget follows";
    }

    // Keys on the focused bar go the same way, in the direction of the arrow.
    const struct {
        Qt::Key key;
        TScrollCode code;
        int position;
    } keys[] = {
        {Qt::Key_Right, TScrollCode::scLineDown, 10}, {Qt::Key_Down, TScrollCode::scLineDown, 20},
        {Qt::Key_Left, TScrollCode::scLineUp, 10},    {Qt::Key_PageDown, TScrollCode::scPageDown, 510},
        {Qt::Key_Up, TScrollCode::scLineUp, 500},     {Qt::Key_PageUp, TScrollCode::scPageUp, 0},
        {Qt::Key_End, TScrollCode::scBottom, 199001}, {Qt::Key_Home, TScrollCode::scTop, 0},
    };
    // Right and Down both step a line down, Left and Up a line up. From 10, PageDown gives 510,
    // then Up 500, then PageUp 0.
    for (const auto& k : keys) {
        codes.clear();
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        EXPECT_EQ(codes, std::vector<TScrollCode>{k.code}) << k.key;
        EXPECT_EQ(bar.Position(), k.position) << k.key;
    }
}

TEST(Scrollbar32, DraggingTheThumbFollowsItBeyondSixteenBits)
{
    TScrollbar32 bar;
    bar.SetKind(TScrollBarKind::sbVertical);
    bar.resize(17, 400);
    // The thumb range 0..999001 is far beyond 16 bits, so a 100-pixel drag must land past 65535.
    bar.SetParams32(0, 0, 1000, 1000000);
    std::vector<TScrollCode> codes;
    bar.OnScroll = [&](QObject*, TScrollCode code, int&) { codes.push_back(code); };

    // Builds a style option that mirrors the bar, so the style reports where the thumb sits.
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.pageStep = bar.pageStep();
    opt.singleStep = bar.singleStep();
    opt.subControls = QStyle::SC_All;
    const QRect thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, &bar);
    const QPoint start = thumb.center();
    const QPoint end = start + QPoint(0, 100);

    QMouseEvent press(QEvent::MouseButtonPress, start, bar.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QMouseEvent move(QEvent::MouseMove, end, bar.mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    // Position already follows the thumb during the drag, before the release.
    const int tracked = bar.Position();
    EXPECT_GT(tracked, 65535);
    EXPECT_EQ(tracked, bar.sliderPosition());
    QMouseEvent release(QEvent::MouseButtonRelease, end, bar.mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);

    // Only the last three codes are checked: the track from the move, then the position and the
    // end of the scroll from the release.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[codes.size() - 3], TScrollCode::scTrack);
    EXPECT_EQ(codes[codes.size() - 2], TScrollCode::scPosition);
    EXPECT_EQ(codes.back(), TScrollCode::scEndScroll);
    EXPECT_EQ(bar.Position(), tracked);
}

TEST(Scrollbar32, OnScrollMayRewriteThePositionWhichIsClampedAgain)
{
    TScrollbar32 bar;
    bar.SetParams32(10, 0, 10, 100);
    bar.OnScroll = [](QObject*, TScrollCode code, int& pos) {
        if (code == TScrollCode::scLineDown)
            pos = 42;
        if (code == TScrollCode::scLineUp)
            pos = 5000;
    };
    bar.DoScroll(TScrollCode::scLineDown);
    // The handler's 42 is within range and kept.
    EXPECT_EQ(bar.Position(), 42);
    bar.DoScroll(TScrollCode::scLineUp);
    // The handler's 5000 is clamped to the last thumb position, 100 - 10 + 1 = 91.
    EXPECT_EQ(bar.Position(), 91);
}

TEST(Scrollbar32, StepsNeverOverflowAndStayAtLeastOne)
{
    TScrollbar32 bar;
    // With page 0, the last position is INT_MAX itself. Adding INT_MAX to INT_MAX - 1 would
    // overflow an int, yet the result is clamped to INT_MAX.
    bar.SetParams32(INT_MAX - 1, INT_MIN, 0, INT_MAX);
    bar.SetSmallChange(INT_MAX);
    bar.DoScroll(TScrollCode::scLineDown);
    EXPECT_EQ(bar.Position(), INT_MAX);
    bar.SetPosition(INT_MIN + 1);
    bar.SetLargeChange(INT_MAX);
    // Going down by INT_MAX from INT_MIN + 1 is likewise clamped, to INT_MIN.
    bar.DoScroll(TScrollCode::scPageUp);
    EXPECT_EQ(bar.Position(), INT_MIN);

    bar.SetSmallChange(0);
    bar.SetLargeChange(-7);
    // Both 0 and -7 are stored as 1, so a line step still moves by one position.
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
    bar.DoScroll(TScrollCode::scLineDown);
    EXPECT_EQ(bar.Position(), INT_MIN + 1);
}

TEST(Scrollbar32, KindSwapsWidthAndHeightExceptWhileLoading)
{
    TScrollbar32 bar;
    bar.resize(121, 17);
    bar.SetKind(TScrollBarKind::sbVertical);
    EXPECT_EQ(bar.size(), QSize(17, 121));
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    // Setting the same kind again does not swap the size back.
    bar.SetKind(TScrollBarKind::sbVertical);
    EXPECT_EQ(bar.size(), QSize(17, 121));

    // While loading, the orientation still changes but the size is kept.
    bar.SetLoading(true);
    bar.SetKind(TScrollBarKind::sbHorizontal);
    EXPECT_EQ(bar.size(), QSize(17, 121));
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
}

TEST(Scrollbar32, TheWheelStepsLinesAtMostAPageAndAddsUpPartialNotches)
{
    TScrollbar32 bar;
    bar.SetKind(TScrollBarKind::sbVertical);
    bar.resize(20, 200);
    bar.SetParams32(0, 0, 300, 2000);
    std::vector<TScrollCode> codes;
    bar.OnScroll = [&](QObject*, TScrollCode code, int&) { codes.push_back(code); };
    auto wheel = [&bar](int delta) {
        // One notch is 120 units; a negative delta is a turn toward the user and scrolls down.
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &event);
        return event.isAccepted();
    };
    // The lines per notch come from the platform setting, so the expected positions scale with it.
    const int lines = QApplication::wheelScrollLines();
    struct Case {
        int small, large, delta, expected;
    };
    const Case cases[] = {
        {10, 100, -120, 10 * std::min(lines, 10)},  // one notch toward the user: down
        {10, 100, -240, 20 * std::min(lines, 10)},
        {85, 255, -120, 85 * std::min(lines, 3)},  // large lines: never more than a page
        {85, 85, -120, 85},
        {10, 100, 120, 0},  // up at the top stays there
    };
    // One notch moves lines x small, at most one large step. For small 10 and large 100 that is 10
    // x min(lines, 10). For 85 and 255, the page allows at most 3 lines.
    for (const Case& c : cases) {
        bar.SetPosition(0);
        bar.SetSmallChange(c.small);
        bar.SetLargeChange(c.large);
        codes.clear();
        EXPECT_TRUE(wheel(c.delta));
        EXPECT_EQ(bar.Position(), c.expected) << c.small << " " << c.delta;
        // Wheel steps are reported as line codes in the direction of the turn.
        for (TScrollCode code : codes)
            EXPECT_EQ(code, c.delta < 0 ? TScrollCode::scLineDown : TScrollCode::scLineUp);
    }
    // Half notches of a fine wheel add up to one.
    bar.SetPosition(500);
    bar.SetSmallChange(10);
    bar.SetLargeChange(100);
    // Half a notch (60) does not move the bar yet, but it is kept and adds to the next half.
    wheel(60);
    EXPECT_EQ(bar.Position(), 500);
    wheel(60);
    EXPECT_EQ(bar.Position(), 500 - 10 * std::min(lines, 10));
}
