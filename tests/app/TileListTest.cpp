#include "app/TileList.h"
#include "components/FileViewControl.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <vector>

// Freeing from inside one tile's own mouse event: that tile leaves its
// panel at once and stays alive until the event loop takes over again; the
// other tiles are gone at once, and the panel holds none of them.
TEST(TileList, FreeAllKeepsTheTileWhoseEventIsRunning)
{
    QWidget panel;
    panel.resize(400, 100);
    TTileList list;
    std::vector<QPointer<TFileViewControl>> tiles;
    for (int i = 0; i < 4; ++i) {
        auto* tile = new TFileViewControl(&panel);
        tile->setGeometry(i * 100, 0, 80, 80);
        tile->SetFileName("tile" + std::to_string(i));
        list.Add(tile);
        tiles.emplace_back(tile);
    }
    panel.show();
    bool freed = false;
    bool aliveInHandler = false;
    tiles[2]->OnMouseDown = [&](QObject* sender, TMouseButton, TShiftState, int, int) {
        list.FreeAll();
        freed = true;
        // The handler may still use its tile.
        auto* tile = static_cast<TFileViewControl*>(sender);
        aliveInHandler = tile->FileName() == "tile2" && tile->isHidden() && tile->parentWidget() != &panel;
    };
    MouseClick(tiles[2], Qt::LeftButton, QPoint(10, 10));
    ASSERT_TRUE(freed);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(list.Tiles().empty());
    EXPECT_TRUE(tiles[0].isNull());
    EXPECT_TRUE(tiles[1].isNull());
    EXPECT_TRUE(tiles[3].isNull());
    EXPECT_TRUE(panel.findChildren<TFileViewControl*>().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tiles[2].isNull());
}

// A browser that scrolls keeps the tiles of the entries in view: tiles added
// in any order come back in list order, and freeing those out of view from
// inside one of them leaves that one alive until its event is over.
TEST(TileList, FreeOutsideKeepsTheEntriesInViewInListOrder)
{
    QWidget panel;
    panel.resize(600, 100);
    TTileList list;
    std::vector<QPointer<TFileViewControl>> tiles(6);
    for (int i : {3, 4, 5, 0, 1, 2}) {
        auto* tile = new TFileViewControl(&panel);
        tile->setGeometry(i * 100, 0, 80, 80);
        tile->SetFileName("tile" + std::to_string(i));
        list.Add(i, tile);
        tiles[size_t(i)] = tile;
    }
    panel.show();
    EXPECT_EQ(list.Find(4), tiles[4]);
    EXPECT_EQ(list.Find(6), nullptr);
    bool aliveInHandler = false;
    tiles[0]->OnMouseDown = [&](QObject* sender, TMouseButton, TShiftState, int, int) {
        list.FreeOutside(2, 4);
        auto* tile = static_cast<TFileViewControl*>(sender);
        aliveInHandler = tile->FileName() == "tile0" && tile->isHidden() && tile->parentWidget() != &panel;
    };
    MouseClick(tiles[0], Qt::LeftButton, QPoint(10, 10));
    EXPECT_TRUE(aliveInHandler);
    const std::vector<TFileViewControl*> kept = list.Tiles();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], tiles[2]);
    EXPECT_EQ(kept[1], tiles[3]);
    EXPECT_EQ(list.Find(0), nullptr);
    for (int i : {1, 4, 5})
        EXPECT_TRUE(tiles[size_t(i)].isNull()) << i;
    EXPECT_EQ(panel.findChildren<TFileViewControl*>().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tiles[0].isNull());
    // An entry freed earlier gets a new tile.
    auto* again = new TFileViewControl(&panel);
    list.Add(0, again);
    EXPECT_EQ(list.Tiles().front(), again);
}
