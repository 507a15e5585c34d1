// Row layout positions and the column and height arithmetic of the browsers,
// and the panel binding's free notification and layout-on-assignment.
#include "components/PanelLayoutManager.h"
#include "components/RowLayoutManager.h"
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// One browser's settings: Configure applies gap, margin and cell to both axes, and the caller sets
// align separately.
struct Manager {
    int gap, margin, cell;
    TLayoutAlignment align;
};

// Alignment is left untouched here, so each caller sets it itself.
void Configure(TCustomLayoutManager& m, const Manager& v)
{
    m.SetHGap(v.gap);
    m.SetVGap(v.gap);
    m.SetHMargin(v.margin);
    m.SetVMargin(v.margin);
    m.SetWidth(v.cell);
    m.SetHeight(v.cell);
}

// Positions come in children() order, the order the children were created, so they line up with
// the expected lists.
std::vector<QPoint> Positions(const QWidget& panel)
{
    std::vector<QPoint> result;
    for (QObject* c : panel.children())
        result.push_back(static_cast<QWidget*>(c)->pos());
    return result;
}
}

TEST(RowLayoutManager, PlacesChildrenInAlignedRows)
{
    const Manager pictures{5, 5, 80, TLayoutAlignment::taCenter};
    const Manager designs{10, 10, 140, TLayoutAlignment::taCenter};
    const struct {
        const char* label;
        Manager m;
        int width, count, offset;
        std::vector<QPoint> expected;
    } cases[] = {
        // 211 wide: two a row at 5 and 90, right edge 175, shifted by 18.
        {"pictures", pictures, 211, 5, 0, {{23, 5}, {108, 5}, {23, 90}, {108, 90}, {23, 175}}},
        {"pictures with offset", pictures, 211, 3, -30, {{23, -25}, {108, -25}, {23, 60}}},
        // 769 wide: five a row at 10, 160, ..., 610, shifted by 4.
        {"designs", designs, 769, 6, 0, {{14, 10}, {164, 10}, {314, 10}, {464, 10}, {614, 10}, {14, 160}}},
        // Narrower than one cell: a row each, shifted left by (80 - 90) / 2.
        {"narrow", pictures, 80, 2, 0, {{0, 5}, {0, 90}}},
        {"right", {5, 5, 80, TLayoutAlignment::taRightJustify}, 211, 3, 0, {{41, 5}, {126, 5}, {41, 90}}},
        {"left", {5, 5, 80, TLayoutAlignment::taLeftJustify}, 211, 3, 0, {{5, 5}, {90, 5}, {5, 90}}},
        {"empty", pictures, 211, 0, 0, {}},
    };
    for (const auto& c : cases) {
        TRowLayoutManager m;
        Configure(m, c.m);
        m.SetAlignment(c.m.align);
        QWidget panel;
        panel.resize(c.width, 500);
        // Every child starts at (1, 2) and 30 by 40, so any position or size checked later was set
        // by Layout, which forces each to the cell size.
        for (int i = 0; i < c.count; ++i)
            (new QWidget(&panel))->setGeometry(1, 2, 30, 40);
        // The offset moves every y: with -30 the picture rows land at 5 - 30 = -25 and 90 - 30 =
        // 60.
        m.Layout(&panel, c.offset);
        EXPECT_EQ(Positions(panel), c.expected) << c.label;
        for (QObject* child : panel.children())
            EXPECT_EQ(static_cast<QWidget*>(child)->size(), QSize(c.m.cell, c.m.cell)) << c.label;
        // Without SetSetsPanelHeight, Layout leaves the panel's own size alone.
        EXPECT_EQ(panel.size(), QSize(c.width, 500)) << c.label;
        // The cells' places worked out without children are where Layout
        // puts the children.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(m.CellPosition(i, c.count, c.width) + QPoint(0, c.offset), c.expected[size_t(i)])
                << c.label << " " << i;
        // So is the panel's height when the layout sets it.
        m.SetSetsPanelHeight(true);
        // PanelHeight is computed from count and width alone, before Layout runs, and must equal
        // the height Layout then gives the panel.
        const int height = m.PanelHeight(c.count, c.width);
        m.Layout(&panel, 0);
        EXPECT_EQ(height, panel.height()) << c.label;
    }
}

TEST(RowLayoutManager, KeepsChildSizesWithoutForcedCellAndWrapsOnTallestRow)
{
    TRowLayoutManager m;
    QWidget panel;
    panel.resize(100, 300);
    auto* a = new QWidget(&panel);
    a->resize(40, 20);
    auto* b = new QWidget(&panel);
    b->resize(40, 50);
    auto* c = new QWidget(&panel);
    c->resize(40, 10);
    // Without Configure, children keep their sizes and start at margin 5 with gap 5, so b is at 5
    // + 40 + 5 = 50. A third 40-wide child would end at 135, past the 100-wide panel, so c wraps
    // to 5 + 50 + 5 = 60, below the tallest child of the first row.
    m.Layout(&panel, 0);
    EXPECT_EQ(a->geometry(), QRect(5, 5, 40, 20));
    EXPECT_EQ(b->geometry(), QRect(50, 5, 40, 50));
    EXPECT_EQ(c->geometry(), QRect(5, 60, 40, 10));
}

TEST(RowLayoutManager, ColumnsAndHeights)
{
    TRowLayoutManager pictures;
    Configure(pictures, {5, 5, 80, TLayoutAlignment::taCenter});
    TRowLayoutManager designs;
    Configure(designs, {10, 10, 140, TLayoutAlignment::taCenter});
    TRowLayoutManager zeroPitch;
    Configure(zeroPitch, {0, 0, 0, TLayoutAlignment::taCenter});
    TRowLayoutManager negativePitch;
    Configure(negativePitch, {5, -20, 10, TLayoutAlignment::taCenter});

    const struct {
        TRowLayoutManager* m;
        int width, columns;
    } columns[] = {{&pictures, 211, 2}, {&designs, 769, 5},  {&pictures, 0, 1},    {&pictures, 84, 1},
                   {&pictures, 175, 2}, {&pictures, 174, 1}, {&zeroPitch, 500, 1}, {&negativePitch, 500, 1}};
    // A row must hold n cells, n - 1 gaps and both margins: two pictures need 5 + 80 + 5 + 80 + 5
    // = 175, so 174 holds one. Zero width, a width under one cell, a zero cell with zero gap and a
    // negative margin each report one column.
    for (const auto& c : columns)
        EXPECT_EQ(c.m->CalcColumns(c.width), c.columns) << c.width;

    // Twelve designs at 769 fill 5 a row, so 3 rows give 10 + 3 * 140 + 2 * 10 + 10 = 460. Ten
    // need 2 rows, 310, and none leaves only the margin, 10.
    EXPECT_EQ(designs.CalcHeight(12, 769), 460);
    EXPECT_EQ(designs.CalcHeight(10, 769), 310);
    EXPECT_EQ(designs.CalcHeight(0, 769), 10);
    EXPECT_EQ(pictures.CalcHeight(5, 211), 3 * 85 + 5);

    // The base manager reports 0 for both columns and height.
    TCustomLayoutManager base;
    EXPECT_EQ(base.CalcColumns(500), 0);
    EXPECT_EQ(base.CalcHeight(3, 500), 0);
}

TEST(PanelLayoutManager, LaysOutOnFirstAssignmentOnlyAndForgetsFreedObjects)
{
    auto rows = std::make_unique<TRowLayoutManager>();
    TPanelLayoutManager binder;
    auto panel = std::make_unique<QWidget>();
    panel->resize(211, 300);
    auto* tile = new QWidget(panel.get());

    // Binding only the panel moves nothing. The layout runs once a manager is assigned while a
    // panel is bound.
    binder.SetPanel(panel.get());
    EXPECT_EQ(tile->pos(), QPoint(0, 0)) << "setting the panel lays nothing out";
    binder.SetLayoutManager(rows.get());
    EXPECT_EQ(tile->pos(), QPoint(5, 5));

    tile->move(50, 60);
    // Neither re-assigning the held manager nor SetHMargin lays anything out, so the hand-moved
    // tile stays.
    binder.SetLayoutManager(rows.get());
    EXPECT_EQ(tile->pos(), QPoint(50, 60)) << "the same manager again lays out nothing";
    rows->SetHMargin(7);
    EXPECT_EQ(tile->pos(), QPoint(50, 60)) << "a property change lays out nothing";

    // An explicit Layout picks up the new margin 7 and adds the offset to y: 5 - 3 = 2.
    binder.Layout(-3);
    EXPECT_EQ(tile->pos(), QPoint(7, 2));

    // Destroying the panel, and later the manager, clears the binder's pointer to it. Layout must
    // still return afterwards without touching either.
    panel.reset();
    EXPECT_EQ(binder.Panel(), nullptr);
    binder.Layout(0);
    rows.reset();
    EXPECT_EQ(binder.LayoutManager(), nullptr);
    binder.Layout(0);
}
