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
