/*
 * Exercises the collapsible step control through its tab button, its panel and its place in Qt
 * layouts. The Step fixture builds the print page's step settings, and Render paints the control
 * through its own Render into an image so single pixels can be checked. Expanding makes the
 * control tab plus panel plus margin high and places the panel below the tab inside the side
 * margins; collapsing returns it to the tab with a zero-high panel. Clicks, hover and the
 * expanding veto decide when the state flips and which caption colour and bevels are drawn. The
 * last tests check that the panel height holds when a vertical layout, a scroll area or a
 * fixed-size box resizes the control.
 */
#include "components/PanelController.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include "support/Artefacts.h"
#include "support/WidgetInput.h"
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The print page's step settings: tab 28, margin 10, panel 281, width 300.
struct Step {
    // SetPanel reparents the panel to the controller, so the fixture never deletes it itself.
    TPanelController controller;
    QWidget* panel = new QWidget;
    Step()
    {
        // The 22-pixel height is only a start: once the settings below are made, the collapsed
        // control is 28 high, the tab height.
        controller.resize(300, 22);
        controller.SetPanel(panel);
        controller.SetTabHeight(28);
        controller.SetMargin(10);
        controller.SetButtonHMargin(0);
        controller.SetButtonVMargin(2);
        controller.SetPanelHeight(281);
        controller.SetCaption("Step 1: Calibrate your printer if necessary");
    }
};

// The control's Render draws on a plain painter, so no paint event and no shown window are needed.
QImage Render(TPanelController& c)
{
    QImage image(c.size(), QImage::Format_RGB32);
    QPainter p(&image);
    c.Render(p);
    return image;
}

QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}
}

TEST(PanelController, ExpandAndCollapseLayout)
{
    Step s;
    EXPECT_FALSE(s.controller.Expanded());
    EXPECT_EQ(s.controller.height(), 28);
    int expandedEvents = 0;
    s.controller.OnChangeExpanded = [&](QObject*) { ++expandedEvents; };

    s.controller.SetExpanded(true);
    // Expanded height is tab + panel + margin: 28 + 281 + 10 = 319. The panel sits at x = margin
    // and y = tab height and is 300 - 2 * 10 = 280 wide.
    EXPECT_EQ(s.controller.height(), 319);
    EXPECT_EQ(s.panel->geometry(), QRect(10, 28, 280, 281));
    EXPECT_EQ(expandedEvents, 1);

    s.controller.SetExpanded(true);  // unchanged: nothing
    EXPECT_EQ(expandedEvents, 1);

    s.controller.SetExpanded(false);
    EXPECT_EQ(s.controller.height(), 28);
    EXPECT_EQ(s.panel->height(), 0);
    EXPECT_EQ(expandedEvents, 2);
    // The button runs from margin to margin with vertical button margin 2. QRect corner points are
    // inclusive, so the right is 300 - 10 - 1 = 289 and the bottom 28 - 2 - 1 = 25.
    EXPECT_EQ(s.controller.GetButtonRect(), QRect(QPoint(10, 2), QPoint(289, 25)));
}

TEST(PanelController, VetoKeepsTheControlCollapsed)
{
    Step s;
    int expandedEvents = 0;
    // The handler refuses, so the control stays 28 high and OnChangeExpanded is never raised.
    s.controller.OnChangeExpanding = [](QObject*, bool& allow) { allow = false; };
    s.controller.OnChangeExpanded = [&](QObject*) { ++expandedEvents; };
    s.controller.SetExpanded(true);
    EXPECT_FALSE(s.controller.Expanded());
    EXPECT_EQ(s.controller.height(), 28);
    EXPECT_EQ(expandedEvents, 0);

    // While loading the veto is not asked.
    s.controller.SetLoading(true);
    s.controller.SetExpanded(true);
    EXPECT_TRUE(s.controller.Expanded());
}

TEST(PanelController, ResizingRewritesTheHeights)
{
    Step s;
    // Shown first, because Qt holds back resize events from a hidden widget, and the resizes below
    // must reach the control at once.
    s.controller.show();
    s.controller.SetExpanded(true);
    s.controller.resize(300, 200);
    // Expanded, the new height minus tab and margin becomes the panel height: 200 - 28 - 10 = 162.
    // Collapsed, the whole new height becomes the tab height, 40.
    EXPECT_EQ(s.controller.PanelHeight(), 162);
    EXPECT_EQ(s.panel->geometry(), QRect(10, 28, 280, 162));

    s.controller.SetExpanded(false);
    s.controller.resize(300, 40);
    EXPECT_EQ(s.controller.TabHeight(), 40);
    EXPECT_EQ(s.controller.height(), 40);
}

TEST(PanelController, WithoutPanelNothingHappens)
{
    TPanelController c;
    c.SetExpanded(true);
    EXPECT_FALSE(c.Expanded());
    // With no panel, SetExpanded leaves the control collapsed at its default 100 by 22.
    EXPECT_EQ(c.size(), QSize(100, 22));

    // A panel destroyed elsewhere is forgotten.
    Step s;
    delete s.panel;
    // The controller notices the panel's destruction and clears its pointer. Expanding then fails,
    // and PanelColor falls back to the control's Color.
    EXPECT_EQ(s.controller.GetPanel(), nullptr);
    s.controller.SetExpanded(true);
    EXPECT_FALSE(s.controller.Expanded());
    EXPECT_EQ(s.controller.PanelColor(), s.controller.Color());
}

TEST(PanelController, ReplacingThePanelDestroysTheOldOne)
{
    Step s;
    QPointer<QWidget> old = s.panel;
    auto* next = new QWidget;
    s.controller.SetPanel(next);
    // Replacing the panel deletes the old one and makes the controller parent of the new one.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(next->parentWidget(), &s.controller);
    s.controller.SetPanelColor(clRed);
    EXPECT_EQ(s.controller.PanelColor(), clRed);
}

TEST(PanelController, ClicksOnTheButtonToggle)
{
    Step s;
    s.controller.show();
    int downs = 0;
    s.controller.OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { ++downs; };

    // In the margin: no toggle, no pressed look.
    MousePress(&s.controller, Qt::LeftButton, QPoint(5, 14));
    EXPECT_FALSE(s.controller.Expanded());
    EXPECT_FALSE(s.controller.MousePressed());
    MouseRelease(&s.controller, Qt::LeftButton, QPoint(5, 14));

    // Any button on the button toggles; the pressed look lasts until release.
    MousePress(&s.controller, Qt::RightButton, QPoint(150, 14));
    EXPECT_TRUE(s.controller.Expanded());
    EXPECT_TRUE(s.controller.MousePressed());
    MouseRelease(&s.controller, Qt::RightButton, QPoint(150, 14));
    EXPECT_FALSE(s.controller.MousePressed());
    // Both presses reached OnMouseDown, the one in the margin included.
    EXPECT_EQ(downs, 2);

    // The right edge of the button rectangle is outside it.
    MouseClick(&s.controller, Qt::LeftButton, QPoint(290, 14));
    EXPECT_TRUE(s.controller.Expanded());
    // 290 leaves the control expanded; 289, the last column of GetButtonRect, collapses it.
    MouseClick(&s.controller, Qt::LeftButton, QPoint(289, 14));
    EXPECT_FALSE(s.controller.Expanded());

    // A vetoed click still shows the pressed look.
    s.controller.OnChangeExpanding = [](QObject*, bool& allow) { allow = false; };
    MousePress(&s.controller, Qt::LeftButton, QPoint(150, 14));
    EXPECT_FALSE(s.controller.Expanded());
    EXPECT_TRUE(s.controller.MousePressed());
    MouseRelease(&s.controller, Qt::LeftButton, QPoint(150, 14));
}

TEST(PanelController, MouseOverIsSetOnTheButtonAndClearedOnLeave)
{
    Step s;
    s.controller.show();
    // A move in the margin sets no hover, a move back to the margin keeps it, and leaving the
    // control clears it.
    MouseMove(&s.controller, QPoint(5, 14));
    EXPECT_FALSE(s.controller.MouseOver());
    MouseMove(&s.controller, QPoint(150, 14));
    EXPECT_TRUE(s.controller.MouseOver());
    MouseMove(&s.controller, QPoint(5, 14));  // off the button, still inside
    EXPECT_TRUE(s.controller.MouseOver());
    MouseLeave(&s.controller);
    EXPECT_FALSE(s.controller.MouseOver());
}

TEST(PanelController, CaptionColourByState)
{
    using C = TPanelController;
    // Eight distinct colours, one per text state, so the reported colour names its state.
    const TColor normal = RGB(1, 0, 0), over = RGB(2, 0, 0), pressed = RGB(3, 0, 0), disabled = RGB(4, 0, 0),
                 down = RGB(5, 0, 0), downOver = RGB(6, 0, 0), downPressed = RGB(7, 0, 0), downDisabled = RGB(8, 0, 0);
    struct Case {
        bool enabled, isDown, mouseOver, mousePressed;
        bool unsetOver, unsetPressed, unsetDown;
        TColor expected;
    } cases[] = {
        {true, false, false, false, false, false, false, normal},
        {true, false, true, false, false, false, false, over},
        {true, false, true, true, false, false, false, pressed},
        {true, false, true, true, false, true, false, over},  // 0 falls back
        {true, false, true, false, true, false, false, normal},
        {true, true, false, false, false, false, false, down},
        {true, true, true, false, false, false, false, downOver},
        {true, true, true, true, false, false, false, downPressed},
        {true, true, false, false, false, false, true, normal},
        {false, false, true, true, false, false, false, disabled},
        {false, true, false, false, false, false, false, downDisabled},
    };
    for (const auto& c : cases) {
        C ctl;
        // colours[i] goes to the state with index i, so this array follows TTextState's order up
        // to tsCount.
        const TColor colours[] = {normal, over, pressed, disabled, down, downOver, downPressed, downDisabled};
        for (int i = 0; i < C::tsCount; ++i)
            ctl.SetTextColor(C::TTextState(i), colours[i]);
        // A colour of 0 counts as unset: pressed then falls back to mouse-over, and mouse-over and
        // down fall back to normal, as the cases expect.
        if (c.unsetOver)
            ctl.SetTextColor(C::tsMouseOver, 0);
        if (c.unsetPressed)
            ctl.SetTextColor(C::tsMousePressed, 0);
        if (c.unsetDown)
            ctl.SetTextColor(C::tsDown, 0);
        ctl.setEnabled(c.enabled);
        ctl.SetDown(c.isDown);
        ctl.show();
        // Hover comes from a real move onto the button at (50, 10).
        if (c.mouseOver) {
            ctl.resize(100, 22);
            MouseMove(&ctl, QPoint(50, 10));
        }
        // Disabled controls are never pressed, and a disabled control shows its disabled colour
        // even after a move over it.
        if (c.mousePressed && c.enabled)
            MousePress(&ctl, Qt::LeftButton, QPoint(50, 10));
        EXPECT_EQ(ctl.GetCurrentFontColor(), c.expected) << c.enabled << c.isDown << c.mouseOver << c.mousePressed;
        if (c.mousePressed && c.enabled)
            MouseRelease(&ctl, Qt::LeftButton, QPoint(50, 10));
    }
}

TEST(PanelController, PaintsFrameButtonBevelsAndCaption)
{
    Step s;
    s.controller.SetBevelColor(clWhite);
    s.controller.SetBevelShadowColor(clGray);
    s.controller.SetButtonColor(clBtnFace);
    s.controller.SetColor(RGB(200, 220, 240));
    s.controller.SetTextColor(TPanelController::tsNormal, clRed);
    QFont f = s.controller.font();
    f.setBold(true);
    s.controller.setFont(f);

    // Button (10, 2)-(290, 26): light top-left corner, dark bottom-right
    // line ends, the far end pixels left out.
    QImage collapsed = Render(s.controller);
    collapsed.save("/tmp/panelcontroller-collapsed.png");
    EXPECT_EQ(At(collapsed, 10, 2), QColor(Qt::white));
    // The white bevel and gray shadow read back as (255, 255, 255) and (128, 128, 128), and
    // clBtnFace as (192, 192, 192).
    EXPECT_EQ(At(collapsed, 290, 26), QColor(128, 128, 128));
    EXPECT_EQ(At(collapsed, 11, 25), QColor(Qt::white));       // light inner line reaches B - 1
    EXPECT_EQ(At(collapsed, 150, 25), QColor(128, 128, 128));  // dark inner bottom line
    EXPECT_EQ(At(collapsed, 15, 4), QColor(192, 192, 192));    // button face above the caption
    // The caption is red somewhere on the tab.
    bool red = false;
    // The caption's exact pixels depend on the font, so only one red pixel within the 28-pixel tab
    // is required.
    for (int x = 0; x < collapsed.width(); ++x)
        for (int y = 0; y < 28; ++y)
            red |= At(collapsed, x, y) == QColor(Qt::red);
    EXPECT_TRUE(red);
    // Collapsed band: (5, 10)-(295, 18), light frame at its top-left.
    EXPECT_EQ(At(collapsed, 5, 10), QColor(Qt::white));
    // One pixel left of the band shows the control's own colour, so the frame starts exactly at x
    // = 5.
    EXPECT_EQ(At(collapsed, 4, 10), QColor(200, 220, 240));
    EXPECT_EQ(At(collapsed, 295, 18), QColor(128, 128, 128));  // shadow frame moved by one

    // While pressed the bevels swap.
    s.controller.show();
    // This press also expands the control, so the renders after it show the expanded state.
    MousePress(&s.controller, Qt::LeftButton, QPoint(150, 14));
    QImage pressed = Render(s.controller);
    EXPECT_EQ(At(pressed, 10, 2), QColor(128, 128, 128));
    EXPECT_EQ(At(pressed, 290, 26), QColor(Qt::white));
    MouseRelease(&s.controller, Qt::LeftButton, QPoint(150, 14));

    // Expanded frame: (5, 13)-(295, 315).
    QImage expanded = Render(s.controller);
    expanded.save("/tmp/panelcontroller-expanded.png");
    // ASSERT stops here: if the press had not expanded the control, the pixel reads below would
    // fall outside a 28-high image.
    ASSERT_EQ(expanded.height(), 319);
    EXPECT_EQ(At(expanded, 5, 13), QColor(Qt::white));
    EXPECT_EQ(At(expanded, 5, 314), QColor(Qt::white));
    EXPECT_EQ(At(expanded, 295, 315), QColor(128, 128, 128));
}

TEST(PanelController, StackedStepsReflowInALayout)
{
    // Zero margins and spacing make each control's y exactly the sum of the heights above it.
    QWidget box;
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* first = new TPanelController;
    auto* second = new TPanelController;
    for (auto* c : {first, second}) {
        c->SetPanel(new QWidget);
        c->SetTabHeight(28);
        c->SetPanelHeight(100);
        layout->addWidget(c);
    }
    layout->addStretch();
    box.resize(300, 600);
    box.show();
    // Layout requests are posted, so events are processed before any position is read.
    QApplication::processEvents();
    EXPECT_EQ(second->y(), 28);
    first->SetExpanded(true);
    QApplication::processEvents();
    // 138 is tab 28 + panel 100 + 10. PanelHeight stays 100, so the height the layout hands out
    // does not rewrite it.
    EXPECT_EQ(first->height(), 138);
    EXPECT_EQ(second->y(), 138);
    EXPECT_EQ(first->PanelHeight(), 100);
    first->SetExpanded(false);
    QApplication::processEvents();
    EXPECT_EQ(second->y(), 28);
}

namespace {
// Layout requests travel from the content to the scroll area in posted
// events, one hop per round.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A print-page step: tab 28, margin 10, panel 281.
TPanelController* MakeStep(const QString& caption, TColor panelColour)
{
    // The label names its step by the caption's text before the colon, e.g. "Step 2" from "Step 2:
    // Choose the label sheet", so the saved pictures tell the panels apart.
    auto* c = new TPanelController;
    auto* panel = new QLabel(QStringLiteral("  ") + caption.section(':', 0, 0) + QStringLiteral(" settings"));
    c->SetPanel(panel);
    c->SetPanelColor(panelColour);
    c->SetTabHeight(28);
    c->SetMargin(10);
    c->SetButtonHMargin(0);
    c->SetButtonVMargin(2);
    c->SetPanelHeight(281);
    c->SetCaption(caption);
    // The controller comes back without a parent; addWidget on a layout gives it one.
    return c;
}
}

TEST(PanelController, SizeHintIsTheLaidOutHeightNotTheCurrentSize)
{
    Step s;
    s.controller.resize(300, 50);
    // The control is never shown, so these resizes are not yet delivered to it. The hint follows
    // the state alone: 28 collapsed, 319 expanded.
    EXPECT_EQ(s.controller.sizeHint().height(), 28);
    s.controller.SetExpanded(true);
    s.controller.resize(300, 100);
    EXPECT_EQ(s.controller.sizeHint().height(), 319);
    // The minimum hint is the full expanded height, so a layout honouring it cannot squeeze an
    // expanded step below 319.
    EXPECT_EQ(s.controller.minimumSizeHint().height(), 319);
}

TEST(PanelController, ExpandedHeightSurvivesAScrollAreaLayout)
{
    QScrollArea area;
    // widgetResizable makes the scroll area size the content itself, so the steps' heights reach
    // it through the content's layout.
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<TPanelController*> steps;
    const TColor colours[] = {RGB(255, 255, 225), RGB(225, 255, 225), RGB(225, 240, 255), RGB(255, 230, 230)};
    const char* captions[] = {"Step 1: Calibrate your printer if necessary", "Step 2: Choose the label sheet",
                              "Step 3: Choose the labels to print", "Step 4: Print"};
    for (int i = 0; i < 4; ++i) {
        steps.push_back(MakeStep(captions[i], colours[i]));
        layout->addWidget(steps.back());
    }
    layout->addStretch();
    area.setWidget(content);
    area.resize(340, 420);
    area.show();
    QApplication::processEvents();

    steps[0]->SetExpanded(true);
    steps[2]->SetExpanded(true);
    // The content's layout may run before the scroll area has grown the
    // content: the steps are squeezed for a moment, but that is no new
    // panel height.
    QApplication::processEvents();
    EXPECT_EQ(steps[0]->PanelHeight(), 281);
    EXPECT_EQ(steps[2]->PanelHeight(), 281);
    Settle();
    // Nothing is squeezed: both expanded steps keep T + P + M, and the
    // scroll area scrolls instead.
    for (int i : {0, 2}) {
        EXPECT_EQ(steps[size_t(i)]->PanelHeight(), 281) << i;
        EXPECT_EQ(steps[size_t(i)]->height(), 319) << i;
        EXPECT_EQ(steps[size_t(i)]->GetPanel()->geometry(), QRect(10, 28, steps[size_t(i)]->width() - 20, 281)) << i;
    }
    // Step 1 stays collapsed, so step 2 starts at 319 + 28 = 347. The content needs at least 2 *
    // 319 + 2 * 28 = 694, more than the 420-high area, hence a scroll bar with a nonzero maximum.
    EXPECT_EQ(steps[1]->height(), 28);
    EXPECT_EQ(steps[2]->y(), 319 + 28);
    EXPECT_GE(content->height(), 2 * 319 + 2 * 28);
    EXPECT_GT(area.verticalScrollBar()->maximum(), 0);
    // Only the saving of the picture has to succeed; its pixels are not checked.
    EXPECT_TRUE(SaveArtefact(area.grab().toImage(), "panelcontroller-four-steps-in-a-scroll-area.png"));

    // Collapsing and expanding again gives the same height.
    steps[0]->SetExpanded(false);
    Settle();
    steps[0]->SetExpanded(true);
    Settle();
    EXPECT_EQ(steps[0]->PanelHeight(), 281);
    EXPECT_EQ(steps[0]->height(), 319);

    // Scroll to the end and settle, so the second picture shows the lower steps.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    Settle();
    EXPECT_TRUE(SaveArtefact(area.grab().toImage(), "panelcontroller-four-steps-scrolled.png"));
}

TEST(PanelController, AFixedSizeContainerNeverRewritesThePanelHeight)
{
    QWidget box;
    // 200 pixels cannot hold even one expanded step of 319, let alone two.
    box.setFixedSize(300, 200);
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TPanelController* first = MakeStep("Step 1", clWhite);
    TPanelController* second = MakeStep("Step 2", clWhite);
    layout->addWidget(first);
    layout->addWidget(second);
    box.show();
    QApplication::processEvents();
    first->SetExpanded(true);
    second->SetExpanded(true);
    QApplication::processEvents();
    // The container cannot give the room; whatever the layout does, the
    // steps keep their panel height and a panel is never negative.
    for (TPanelController* c : {first, second}) {
        EXPECT_EQ(c->PanelHeight(), 281);
        EXPECT_GE(c->GetPanel()->height(), 0);
    }
    // Collapsing and expanding with no events processed in between leaves the stored panel and tab
    // heights as they were.
    first->SetExpanded(false);
    first->SetExpanded(true);
    EXPECT_EQ(first->PanelHeight(), 281);
    EXPECT_EQ(first->TabHeight(), 28);
    // Unlike the direct resize in ResizingRewritesTheHeights, the height this layout gives the
    // collapsed step leaves its tab height at 28.
    second->SetExpanded(false);
    QApplication::processEvents();
    EXPECT_EQ(second->TabHeight(), 28);
}
