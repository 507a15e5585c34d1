// The step control: where tabs and the open area lie, which area opens on a
// click and when the owner may refuse, what the keyboard can reach, and the
// painted tabs and frame.
#include "components/QVZoneControl.h"
#include "support/EventWait.h"
#include "support/WidgetInput.h"
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct TSteps {
    QWidget window;
    TQVZoneControl* control;
    std::array<TQVZoneArea*, 3> areas{};
    QStringList events;

    TSteps()
    {
        control = new TQVZoneControl(&window);
        control->SetTabHeight(30);
        control->setGeometry(0, 0, 321, 452);
        for (int i = 0; i < 3; ++i) {
            areas[size_t(i)] = new TQVZoneArea(control);
            areas[size_t(i)]->SetCaption(QStringLiteral("Step %1").arg(i + 1));
            const QString n = QString::number(i + 1);
            areas[size_t(i)]->OnShow = [this, n](QObject*) { events << "show " + n; };
            areas[size_t(i)]->OnHide = [this, n](QObject*) { events << "hide " + n; };
        }
        control->OnChange = [this](QObject*) { events << "change"; };
        control->SetActiveZone(areas[0]);
        events.clear();
    }
};

TRect R(int l, int t, int r, int b)
{
    return Rect(l, t, r, b);
}

}  // namespace

TEST(QVZoneControl, GeometryForEachOpenStep)
{
    struct Case {
        int active;
        std::array<int, 3> tabTops;
        TRect zone;
    };
    const Case cases[] = {
        {0, {1, 391, 421}, R(1, 30, 319, 391)},
        {1, {1, 31, 421}, R(1, 60, 319, 421)},
        {2, {1, 31, 61}, R(1, 90, 319, 451)},
    };
    TSteps s;
    for (const Case& c : cases) {
        s.control->SetActiveZone(s.areas[size_t(c.active)]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.control->GetTabRect(i), R(2, c.tabTops[size_t(i)], 319, c.tabTops[size_t(i)] + 29))
                << c.active << " tab " << i;
        EXPECT_EQ(s.control->GetZoneRect(), c.zone) << c.active;
        // Every area lies on the zone; only the open one is shown.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.areas[size_t(i)]->geometry(), QRect(c.zone.Left, c.zone.Top, c.zone.Width(), c.zone.Height()));
            EXPECT_EQ(s.areas[size_t(i)]->isVisibleTo(s.control), i == c.active);
        }
    }
    EXPECT_EQ(s.control->GetTabRect(-1), TRect{});
    EXPECT_EQ(s.control->GetTabRect(3), TRect{});
    // A point on a tab finds its area; a point in the zone none.
    s.control->SetActiveZone(s.areas[0]);
    EXPECT_EQ(s.control->GetZAAtPos(QPoint(100, 400)), s.areas[1]);
    EXPECT_EQ(s.control->GetZAAtPos(QPoint(100, 200)), nullptr);
}

TEST(QVZoneControl, ClicksOpenStepsUnlessTheOwnerRefuses)
{
    TSteps s;
    s.window.show();
    s.window.activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([&s] { return s.window.isActiveWindow(); }, 3000));
    bool allow = true;
    QStringList asked;
    s.control->OnChanging = [&](QObject*, TQVZoneArea* target, bool& a) {
        asked << target->Caption();
        a = allow;
    };

    // The open step's own tab: nothing is asked, nothing changes.
    MouseClick(s.control, Qt::LeftButton, QPoint(100, 10));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(s.events.isEmpty());

    // Refused: the same step stays open, no event.
    allow = false;
    MouseClick(s.control, Qt::LeftButton, QPoint(100, 400));
    EXPECT_EQ(asked, QStringList{"Step 2"});
    EXPECT_TRUE(s.events.isEmpty());
    EXPECT_EQ(s.control->GetActiveZone(), s.areas[0]);

    // Allowed, with any button: the flags change from the last area to the
    // first, then the change is announced.
    allow = true;
    MouseClick(s.control, Qt::RightButton, QPoint(100, 430));
    EXPECT_EQ(s.control->GetActiveZone(), s.areas[2]);
    EXPECT_EQ(s.events, (QStringList{"show 3", "hide 1", "change"}));
    EXPECT_TRUE(s.control->hasFocus());

    // A click on the frame below the tabs opens nothing.
    s.events.clear();
    MouseClick(s.control, Qt::LeftButton, QPoint(100, 451));
    EXPECT_TRUE(s.events.isEmpty());

    // Changer asks too, even for the open step, and brings it up.
    asked.clear();
    s.control->Changer(s.areas[2]);
    EXPECT_EQ(asked, QStringList{"Step 3"});
}

TEST(QVZoneControl, TheKeyboardReachesOnlyTheOpenStep)
{
    TSteps s;
    auto* first = new QLineEdit(s.areas[0]);
    auto* hidden = new QLineEdit(s.areas[1]);
    s.window.show();
    s.window.activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([&s] { return s.window.isActiveWindow(); }, 3000));
    s.control->setFocus();
    // Arrow keys stay with the control.
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        KeyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), s.control);
    }
    // Tab goes round the window without landing in the closed step.
    for (int i = 0; i < 6; ++i) {
        KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), hidden);
    }
    first->setFocus();
    EXPECT_TRUE(first->hasFocus());
    s.control->Changer(s.areas[1]);
    hidden->setFocus();
    EXPECT_TRUE(hidden->hasFocus());
    EXPECT_FALSE(first->isVisible());
}

TEST(QVZoneControl, PropertyLimitsAndTabOrder)
{
    TSteps s;
    s.control->SetFrameWidth(11);
    s.control->SetFrameWidth(-1);
    EXPECT_EQ(s.control->FrameWidth(), 1);
    s.control->SetTabHeight(51);
    EXPECT_EQ(s.control->TabHeight(), 30);
    s.control->SetTabHeight(0);
    EXPECT_EQ(s.control->TabHeight(), 0);
    s.control->SetTabHeight(50);
    EXPECT_EQ(s.control->TabHeight(), 50);

    s.areas[0]->SetTabIndex(3);
    EXPECT_EQ(s.areas[0]->GetTabIndex(), 0);
    s.areas[0]->SetTabIndex(2);
    EXPECT_EQ(s.areas[0]->GetTabIndex(), 2);
    EXPECT_EQ(s.areas[1]->GetTabIndex(), 0);
    EXPECT_EQ(s.areas[2]->GetTabIndex(), 1);
    // The open area's tab now sits last, so all tabs stack at the top.
    EXPECT_EQ(s.control->GetTabRect(2).Top, 101);

    // Removing the open area opens the first one left.
    delete s.areas[0];
    EXPECT_EQ(s.control->GetZACount(), 2);
    EXPECT_EQ(s.control->GetActiveZone(), s.areas[1]);
}

TEST(QVZoneControl, PaintsTabsFramesAndAnEmptyControl)
{
    const QColor light = QApplication::palette().color(QPalette::Light);
    {
        QWidget window;
        auto* empty = new TQVZoneControl(&window);
        empty->setGeometry(0, 0, 60, 80);
        empty->SetFrameWidth(2);
        const QImage img = empty->grab().toImage();
        const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
        EXPECT_EQ(img.pixel(30, 40), silver);
        // Sunken: black top and left, light bottom and right, two pixels wide.
        for (QPoint p : {QPoint(30, 0), QPoint(30, 1), QPoint(0, 40), QPoint(1, 40)})
            EXPECT_EQ(img.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
        for (QPoint p : {QPoint(30, 79), QPoint(30, 78), QPoint(59, 40), QPoint(58, 40)})
            EXPECT_EQ(img.pixel(p), light.rgb()) << p.x() << "," << p.y();
        EXPECT_EQ(img.pixel(30, 2), silver);
        // Clicks on an empty control do nothing.
        MouseClick(empty, Qt::LeftButton, QPoint(30, 5));
        EXPECT_EQ(empty->GetActiveZone(), nullptr);
    }
    TSteps s;
    s.control->SetTabTextColor(Qt::red);
    s.areas[0]->SetColor(Qt::green);
    const QImage img = s.control->grab().toImage();
    // Tab 1 (top) raised: light top-left, black bottom-right, silver inside.
    EXPECT_EQ(img.pixel(10, 1), light.rgb());
    EXPECT_EQ(img.pixel(2, 10), light.rgb());
    EXPECT_EQ(img.pixel(10, 29), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(318, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(5, 5), qRgb(0xC0, 0xC0, 0xC0));
    // The open area fills the zone with its colour; the gray control shows
    // between the zone's edge and the frame.
    EXPECT_EQ(img.pixel(160, 200), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(319, 200), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixel(320, 200), light.rgb());
    // Each caption is written in red, centred on its tab.
    for (int top : {1, 391, 421}) {
        int reds = 0, minX = 321, maxX = -1;
        for (int y = top; y < top + 29; ++y)
            for (int x = 0; x < 321; ++x)
                if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80) {
                    ++reds;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_GT(reds, 20) << top;
        EXPECT_NEAR((minX + maxX) / 2.0, (321 - 3) / 2.0, 4) << top;
    }
}

// Laid out in a window made as small as it goes, the control keeps every
// tab and gives the open step at least the largest step's minimum size, so
// that no step's controls are cut.
TEST(QVZoneControl, ALayoutLeavesRoomForEveryTabAndTheLargestStep)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* control = new TQVZoneControl(&window);
    control->SetTabHeight(30);
    layout->addWidget(control);
    const QSize minimums[3] = {QSize(150, 200), QSize(240, 60), QSize(100, 30)};
    std::vector<QLineEdit*> edits;
    for (const QSize& minimum : minimums) {
        auto* area = new TQVZoneArea(control);
        auto* column = new QVBoxLayout(area);
        auto* edit = new QLineEdit(area);
        edit->setMinimumSize(minimum);
        column->addWidget(edit);
        edits.push_back(edit);
    }
    window.show();
    window.resize(10, 10);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        control->Changer(control->TabOrder()[size_t(i)]);
        QApplication::processEvents();
        TQVZoneArea* area = control->TabOrder()[size_t(i)];
        EXPECT_TRUE(control->rect().contains(area->geometry())) << i;
        EXPECT_TRUE(area->rect().contains(edits[size_t(i)]->geometry())) << i;
        EXPECT_GE(edits[size_t(i)]->width(), minimums[i].width()) << i;
        EXPECT_GE(edits[size_t(i)]->height(), minimums[i].height()) << i;
        // The tabs below the open step stay inside the control.
        const TRect last = control->GetTabRect(2);
        EXPECT_LE(last.Bottom, control->height()) << i;
        EXPECT_GE(area->geometry().top(), control->GetTabRect(i).Bottom) << i;
    }
}
