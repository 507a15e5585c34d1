// The row layout that sets its panel's height, as the single edition's
// browsers use it: tiles of 80 x 80, gaps and margins of 5, centred.
#include "components/PanelLayoutManager.h"
#include "components/RowLayoutManager.h"
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(RowLayoutPanelHeight, PlacesCentresAndSizesThePanel)
{
    struct TCase {
        int Width;
        int Tiles;
        std::vector<int> Xs;
        int Height;
    };
    const TCase cases[] = {
        {226, 2, {30, 115}, 95}, {226, 3, {30, 115, 30}, 180}, {260, 3, {5, 90, 175}, 95},
        {80, 1, {0}, 95},        {80, 2, {0, 0}, 180},         {226, 0, {}, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Width << " wide, " << c.Tiles << " tiles");
        QWidget panel;
        panel.resize(c.Width, 500);
        for (int i = 0; i < c.Tiles; ++i)
            new QWidget(&panel);
        TRowLayoutManager rows;
        rows.SetWidth(80);
        rows.SetHeight(80);
        rows.SetAlignment(TLayoutAlignment::taCenter);
        rows.SetSetsPanelHeight(true);
        TPanelLayoutManager binder;
        binder.SetPanel(&panel);
        binder.SetLayoutManager(&rows);  // lays out at once
        binder.Layout();
        std::vector<int> xs;
        for (QObject* child : panel.children())
            xs.push_back(static_cast<QWidget*>(child)->x());
        EXPECT_EQ(xs, c.Xs);
        EXPECT_EQ(panel.height(), c.Height);
        EXPECT_EQ(panel.width(), c.Width);
    }
}

TEST(RowLayoutPanelHeight, NothingWithoutAManagerAndMainLayoutKeepsTheHeight)
{
    QWidget panel;
    panel.resize(226, 500);
    auto* tile = new QWidget(&panel);
    tile->setGeometry(7, 9, 80, 80);
    TPanelLayoutManager binder;
    binder.SetPanel(&panel);
    binder.Layout();
    EXPECT_EQ(tile->pos(), QPoint(7, 9));
    EXPECT_EQ(panel.height(), 500);

    // Without the flag the caller keeps the height, as the main program does.
    TRowLayoutManager rows;
    rows.SetWidth(80);
    rows.SetHeight(80);
    binder.SetLayoutManager(&rows);
    EXPECT_EQ(tile->pos(), QPoint(5, 5));
    EXPECT_EQ(panel.height(), 500);
}
