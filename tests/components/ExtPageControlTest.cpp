#include "components/ExtPageControl.h"
#include "components/TabGlyphStrips.h"

#include <QApplication>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include "support/Artefacts.h"
#include "support/PixelImages.h"
#include "support/WidgetInput.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
QFont TabFont(bool bold, int pixels = 11)
{
    QFont f("Liberation Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A page control set up as the main window's two instances are.
struct Control {
    std::unique_ptr<TExtPageControl> pc = std::make_unique<TExtPageControl>();
    std::vector<TTabSheet*> sheets;
    std::vector<std::string> log;

    explicit Control(bool mainStyle = true)
    {
        pc->setObjectName(mainStyle ? "MainPageControl" : "PropertiesPageControl");
        pc->resize(mainStyle ? 760 : 300, 200);
        pc->SetTabActiveColor(clBtnFace);
        pc->SetTabInactiveColor(RGB(160, 160, 164));
        pc->SetTabActiveFont(TabFont(true));
        pc->SetTabActiveFontColor(RGB(79, 79, 79));
        pc->SetTabInactiveFont(TabFont(false));
        pc->SetTabInactiveFontColor(RGB(88, 88, 88));
        QStringList captions;
        if (mainStyle) {
            pc->SetTabPosition(TExtTabPosition::tabPosBottom);
            pc->SetTabHeight(24);
            pc->TabGlyphs().SetGlyph(MainPageTabGlyphs());
            pc->TabGlyphs().SetNumGlyphs(7);
            pc->TabGlyphs().SetSpacing(6);
            pc->TabGlyphs().SetTransparentColor(MainPageTabGlyphsKey);
            captions = {"Designer",     "        ",          "Audio Designs",    "Backup Designs",
                        "Game Designs", "Freestyle Designs", "  Other Designs  "};
        } else {
            pc->SetTabHeight(44);
            pc->SetTabWidth(78);
            pc->TabGlyphs().SetGlyph(PropertiesPageTabGlyphs());
            pc->TabGlyphs().SetNumGlyphs(3);
            pc->TabGlyphs().SetPosition(TExtGlyphPosition::glPosTop);
            pc->TabGlyphs().SetSpacing(2);
            pc->TabGlyphs().SetTransparentColor(PropertiesPageTabGlyphsKey);
            captions = {"Background", "Clipart", "Text"};
        }
        for (int i = 0; i < captions.size(); ++i) {
            auto* sheet = new TTabSheet(pc.get());
            sheet->SetCaption(captions[i]);
            sheet->OnShow = [this, i](QObject*) { log.push_back("show " + std::to_string(i)); };
            sheet->OnHide = [this, i](QObject*) { log.push_back("hide " + std::to_string(i)); };
            sheets.push_back(sheet);
        }
        if (mainStyle)
            sheets[1]->SetEnabled(false);
        pc->OnChanging = [this](QObject*, bool&) { log.push_back("changing"); };
        pc->OnChange = [this](QObject*) { log.push_back("change"); };
        pc->show();
        QApplication::processEvents();
        log.clear();
    }

    QTabBar* Bar() const { return pc->findChild<QTabBar*>(); }
    QPoint TabCentre(int i) const { return pc->GetTabRect(i).center() - Bar()->pos(); }
    QImage Render() const { return pc->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

using Log = std::vector<std::string>;
}

TEST(ExtPageControl, CodeSwitchFiresTheEventsLikeAClick)
{
    Control c;
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[0]);
    c.pc->SetActivePage(c.sheets[2]);
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[2]);
    EXPECT_EQ(c.log, (Log{"changing", "show 2", "hide 0", "change"}));
    EXPECT_TRUE(c.sheets[2]->isVisible());
    EXPECT_FALSE(c.sheets[0]->isVisible());
    EXPECT_EQ(c.sheets[2]->geometry(), c.pc->DisplayRect());

    c.log.clear();
    c.pc->SetActivePage(c.sheets[2]);  // the current page
    c.pc->SetActivePage(c.sheets[1]);  // a disabled page
    EXPECT_EQ(c.log, Log{});
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[2]);

    c.pc->OnChanging = [&](QObject*, bool& allow) {
        c.log.push_back("changing");
        allow = false;
    };
    c.pc->SetActivePage(c.sheets[3]);
    EXPECT_EQ(c.log, Log{"changing"});
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[2]);
}

TEST(ExtPageControl, WhileLoadingThePageSwitchesWithoutEvents)
{
    Control c;
    c.pc->SetLoading(true);
    c.pc->SetActivePage(c.sheets[4]);
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[4]);
    EXPECT_EQ(c.log, (Log{"show 4", "hide 0"}));
}

TEST(ExtPageControl, ClicksSelectEnabledTabsOnly)
{
    Control c;
    MouseClick(c.Bar(), Qt::LeftButton, c.TabCentre(1));
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[0]);
    EXPECT_EQ(c.log, Log{});

    MouseClick(c.Bar(), Qt::LeftButton, c.TabCentre(3));
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[3]);
    EXPECT_EQ(c.log, (Log{"changing", "show 3", "hide 0", "change"}));

    c.log.clear();
    c.pc->OnChanging = [&](QObject*, bool& allow) { allow = false; };
    MouseClick(c.Bar(), Qt::LeftButton, c.TabCentre(5));
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[3]);
    EXPECT_EQ(c.log, Log{});

    // The wheel does not switch pages.
    c.pc->OnChanging = nullptr;
    QWheelEvent wheel(QPointF(c.TabCentre(3)), QPointF(c.Bar()->mapToGlobal(c.TabCentre(3))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.Bar(), &wheel);
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[3]);
}

TEST(ExtPageControl, DisablingTheActiveSheetKeepsIt)
{
    Control c;
    c.sheets[0]->SetEnabled(false);
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[0]);
    EXPECT_EQ(c.log, Log{});
    EXPECT_TRUE(c.sheets[0]->isVisible());
}

TEST(ExtPageControl, ArrowKeysReachTheDisabledSpacer)
{
    Control c;
    c.Bar()->setFocus();
    KeyClick(c.Bar(), Qt::Key_Right);
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[1]);
    EXPECT_EQ(c.log, (Log{"changing", "show 1", "hide 0", "change"}));

    // The main window moves off the spacer in its change handler.
    c.pc->OnChange = [&](QObject*) {
        if (c.pc->ActivePage() == c.sheets[1])
            c.pc->SetActivePage(c.sheets[0]);
    };
    KeyClick(c.Bar(), Qt::Key_Left);
    KeyClick(c.Bar(), Qt::Key_Right);
    EXPECT_EQ(c.pc->ActivePage(), c.sheets[0]);
    EXPECT_EQ(c.Bar()->currentIndex(), 0);
}

TEST(ExtPageControl, SheetsShowEachTimeTheControlShows)
{
    Control c;
    c.pc->hide();
    c.pc->show();
    EXPECT_EQ(c.log, (Log{"hide 0", "show 0"}));
}

TEST(ExtPageControl, TabsAreSizedWithTheWiderFont)
{
    Control c(false);
    c.pc->SetTabWidth(0);
    c.pc->SetTabActiveFont(TabFont(false, 11));
    c.pc->SetTabInactiveFont(TabFont(false, 16));
    EXPECT_EQ(c.pc->TabSizingFont().pixelSize(), 16);
    const int wide = c.pc->GetTabRect(2).width();

    QFont underlined = TabFont(false, 11);
    underlined.setUnderline(true);  // the same widths
    c.pc->SetTabInactiveFont(TabFont(false, 11));
    c.pc->SetTabActiveFont(underlined);
    EXPECT_TRUE(c.pc->TabSizingFont().underline());
    EXPECT_LT(c.pc->GetTabRect(2).width(), wide);
}

TEST(ExtPageControl, CaptionPlacement)
{
    struct Case {
        QRect rect;
        QPoint offset;
        QSize text;
        TTabTextAlignment alignment;
        QRect textRect;
        QPoint block;
    } cases[] = {
        // Centred, no glyph.
        {QRect(0, 0, 100, 24), {0, 0}, {40, 13}, TTabTextAlignment::taCenter, QRect(30, 5, 40, 17), {30, 5}},
        // Glyph left (16 wide, spacing 6): the block of glyph and caption is centred.
        {QRect(0, 0, 100, 24), {22, 0}, {40, 13}, TTabTextAlignment::taCenter, QRect(41, 5, 40, 17), {19, 5}},
        // Glyph on top (16 high, spacing 2) in a 78 x 44 tab.
        {QRect(10, 0, 78, 44), {0, 18}, {30, 13}, TTabTextAlignment::taCenter, QRect(34, 24, 30, 18), {34, 6}},
        // Left-aligned with an offset.
        {QRect(0, 0, 100, 24), {8, 0}, {40, 13}, TTabTextAlignment::taLeftJustify, QRect(10, 5, 88, 17), {2, 5}},
        // A caption wider than the tab is limited to it.
        {QRect(0, 0, 30, 24), {0, 0}, {100, 13}, TTabTextAlignment::taCenter, QRect(2, 5, 26, 17), {2, 5}},
        // Odd space: the halves truncate.
        {QRect(0, 0, 101, 25), {0, 0}, {40, 14}, TTabTextAlignment::taCenter, QRect(30, 5, 40, 18), {30, 5}},
    };
    for (const auto& c : cases) {
        QPoint block;
        EXPECT_EQ(TExtPageControl::TabTextPlacement(c.rect, c.offset, c.text, c.alignment, &block), c.textRect)
            << c.rect.width() << " " << c.offset.x();
        EXPECT_EQ(block, c.block);
    }
}

TEST(ExtPageControl, PageIndexByTabIndex)
{
    Control c;
    EXPECT_EQ(c.pc->GetPageIndexByTabIndex(3), 3);
    try {
        c.pc->GetPageIndexByTabIndex(7);
        FAIL() << "no exception";
    } catch (const EExtPageInvalidCall& e) {
        EXPECT_EQ(e.Message,
                  "Function GetPageIndexByTabIndex of component MainPageControl of class TExtPageControl "
                  "was called with an invalid parameter (CurrentTabIndex = 7).");
    }
    EXPECT_THROW(c.pc->GetPageIndexByTabIndex(-1), EExtPageInvalidCall);
    EXPECT_EQ(c.pc->GetTabNumber(c.pc->GetTabRect(4).center()), 4);
    EXPECT_EQ(c.pc->GetTabNumber(QPoint(5, 5)), -1);
    EXPECT_EQ(c.pc->GetTabRect(9), QRect());
}

TEST(ExtPageControl, PaintsTabsAtTheBottom)
{
    Control c;
    c.sheets[2]->SetEnabled(false);
    const QImage image = c.Render();
    image.save("/tmp/extpagecontrol-bottom.png");

    // Tab rows hang below the sheet; the active tab's inside has the active
    // colour, the others the inactive grey.
    const QRect designer = c.pc->GetTabRect(0), spacer = c.pc->GetTabRect(1), audio = c.pc->GetTabRect(2),
                backup = c.pc->GetTabRect(3);
    EXPECT_EQ(designer.top(), c.pc->height() - 26);
    EXPECT_EQ(image.pixelColor(designer.left() + 3, designer.bottom()), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(backup.left() + 3, backup.top() + 3), QColor(160, 160, 164));
    // The selected tab grows 2 pixels down; the frame is open above it.
    EXPECT_EQ(image.pixelColor(designer.left() + 3, designer.bottom() + 2), QColor(64, 64, 64));
    EXPECT_EQ(image.pixelColor(backup.left() + 3, backup.bottom()), QColor(64, 64, 64));
    EXPECT_EQ(image.pixelColor(designer.left() + 3, c.pc->GetSheetRect().bottom()), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(backup.left() + 3, c.pc->GetSheetRect().bottom()), QColor(64, 64, 64));

    // No key colour survives; the designer tab has a glyph, the spacer and
    // the disabled tab none.
    auto countColoured = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x) {
                const QColor p = image.pixelColor(x, y);
                EXPECT_NE(p, QColor(0, 255, 255));
                n += std::abs(p.red() - p.green()) > 8 || std::abs(p.green() - p.blue()) > 8 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(countColoured(designer), 10);
    EXPECT_EQ(countColoured(spacer), 0);
    // The disabled tab is embossed: white text offset by one, grey text.
    int white = 0, grey = 0;
    for (int y = audio.top() + 3; y < audio.bottom() - 2; ++y)
        for (int x = audio.left() + 3; x < audio.right() - 2; ++x) {
            const int v = image.pixelColor(x, y).green();
            white += v > 230;
            grey += v > 100 && v < 140;
        }
    EXPECT_GT(white, 5);
    EXPECT_GT(grey, 5);
    EXPECT_EQ(countColoured(audio), 0);
}

TEST(ExtPageControl, PaintsTabsAtTheTopWithGlyphsAbove)
{
    Control c(false);
    c.pc->SetActivePage(c.sheets[1]);
    const QImage image = c.Render();
    image.save("/tmp/extpagecontrol-top.png");
    const QRect background = c.pc->GetTabRect(0), clipart = c.pc->GetTabRect(1);
    EXPECT_EQ(background, QRect(2, 2, 78, 44));
    EXPECT_EQ(clipart, QRect(80, 2, 78, 44));
    EXPECT_EQ(image.pixelColor(clipart.left() + 4, clipart.top() + 4), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(background.left() + 4, background.top() + 4), QColor(160, 160, 164));
    // The selected tab is raised two pixels with a light top edge.
    EXPECT_EQ(image.pixelColor(clipart.center().x(), 0), QColor(255, 255, 255));
    EXPECT_NE(image.pixelColor(background.center().x(), 0), QColor(255, 255, 255));
    // The glyph sits centred above the caption: its red circle shows at the
    // selected tab's glyph cell (fg rect = tab moved up one).
    const int gx = clipart.left() + (78 - 16) / 2;
    bool red = false;
    for (int y = 0; y < 44; ++y)
        for (int x = gx; x < gx + 16; ++x)
            red |= image.pixelColor(x, y) == QColor(220, 40, 40);
    EXPECT_TRUE(red);
}

namespace {
// Pixels of the rectangle whose colour is close to the given pure colour
// (antialiased edges of the glyphs are left out).
int CountNear(const QImage& image, const QRect& r, const QColor& colour, int tolerance = 40)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - colour.red()) < tolerance && std::abs(p.green() - colour.green()) < tolerance &&
                 std::abs(p.blue() - colour.blue()) < tolerance;
        }
    return n;
}
}

TEST(ExtPageControl, CaptionsTakeTheTabFontColours)
{
    // Without glyphs, so that every coloured pixel of a tab is caption ink.
    TExtPageControl pc;
    pc.resize(360, 120);
    pc.SetTabHeight(24);
    pc.SetTabActiveFont(TabFont(true, 13));
    pc.SetTabInactiveFont(TabFont(false, 13));
    pc.SetTabActiveFontColor(clRed);
    pc.SetTabInactiveFontColor(clBlue);
    for (const char* caption : {"Background", "Clipart", "Text"})
        (new TTabSheet(&pc))->SetCaption(caption);
    pc.show();
    QApplication::processEvents();
    const QImage image = pc.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(SaveArtefact(image, "extpagecontrol-coloured-tab-fonts.png"));

    const QRect active = pc.GetTabRect(0), inactive = pc.GetTabRect(1), last = pc.GetTabRect(2);
    EXPECT_GT(CountNear(image, active, QColor(255, 0, 0)), 20) << "the active caption is red";
    EXPECT_EQ(CountNear(image, active, QColor(0, 0, 255)), 0);
    EXPECT_GT(CountNear(image, inactive, QColor(0, 0, 255)), 20) << "inactive captions are blue";
    EXPECT_GT(CountNear(image, last, QColor(0, 0, 255)), 10);
    EXPECT_EQ(CountNear(image, inactive, QColor(255, 0, 0)), 0);
    // No caption ink in the edge grey: count grey pixels inside the
    // caption area of an inactive tab (the edges lie on its border).
    EXPECT_EQ(CountNear(image, inactive.adjusted(4, 4, -4, -4), QColor(128, 128, 128), 12), 0);

    // Disabled tabs keep their embossed look in the system colours.
    pc.Pages(2)->SetEnabled(false);
    const QImage disabled = pc.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountNear(disabled, last, QColor(0, 0, 255)), 0);
}

// The design tabs that cannot be opened keep an embossed caption that reads
// at 3 : 1 against the inactive tabs' grey, measured from the pixels: its
// darkest pixel against the tab's fill. On a light fill the system's grey
// text already reads and is kept.
TEST(ExtPageControl, DisabledCaptionsReadAtThreeToOne)
{
    Control c;
    for (int i = 2; i < 7; ++i)
        c.sheets[size_t(i)]->SetEnabled(false);
    const QImage image = c.Render();
    EXPECT_TRUE(SaveArtefact(image, "extpagecontrol-disabled-captions.png"));
    const double fill = RelativeLuminance(qRgb(160, 160, 164)) + 0.05;
    for (int i = 2; i < 7; ++i) {
        const QRect tab = c.pc->GetTabRect(i).adjusted(3, 3, -3, -3);
        double darkest = 1.0;
        int light = 0;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left(); x <= tab.right(); ++x) {
                darkest = std::min(darkest, RelativeLuminance(image.pixel(x, y)));
                light += qGray(image.pixel(x, y)) > 230;
            }
        EXPECT_GE(fill / (darkest + 0.05), 3.0) << c.sheets[size_t(i)]->Caption().toStdString();
        // Still embossed: the light copy shows.
        EXPECT_GT(light, 5) << c.sheets[size_t(i)]->Caption().toStdString();
    }
    EXPECT_EQ(TExtPageControl::DisabledCaptionColor(clBtnFace), ColorToQColor(clGrayText));
}

// Laid out in a window made as small as it goes, the control keeps its tab
// row and gives every page at least that page's minimum size, whichever
// page is largest and wherever the tabs stand.
TEST(ExtPageControl, ALayoutLeavesRoomForTheTabsAndTheLargestPage)
{
    for (bool bottom : {true, false}) {
        SCOPED_TRACE(bottom);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* pc = new TExtPageControl(&window);
        pc->SetTabHeight(24);
        if (bottom)
            pc->SetTabPosition(TExtTabPosition::tabPosBottom);
        layout->addWidget(pc);
        const QSize minimums[3] = {QSize(120, 60), QSize(90, 150), QSize(200, 40)};
        for (const QSize& minimum : minimums) {
            auto* sheet = new TTabSheet(pc);
            sheet->SetCaption(QStringLiteral("Page"));
            auto* column = new QVBoxLayout(sheet);
            column->setContentsMargins(0, 0, 0, 0);
            auto* button = new QToolButton(sheet);
            button->setMinimumSize(minimum);
            column->addWidget(button);
        }
        window.show();
        window.resize(10, 10);
        QApplication::processEvents();
        const QRect bar = pc->findChild<QTabBar*>()->geometry();
        EXPECT_TRUE(pc->rect().contains(bar));
        for (int i = 0; i < 3; ++i) {
            pc->SetActivePage(pc->Pages(i));
            QApplication::processEvents();
            const QRect page = pc->Pages(i)->geometry();
            EXPECT_GE(page.width(), 200) << i;
            EXPECT_GE(page.height(), 150) << i;
            EXPECT_TRUE(pc->rect().contains(page)) << i;
            EXPECT_FALSE(page.intersects(bar)) << i;
        }
    }
}
