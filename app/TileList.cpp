#include "app/TileList.h"
#include "components/FileViewControl.h"

TTileList::TTileList() : FReleased(std::make_unique<QWidget>()) {}

TTileList::~TTileList() = default;

std::vector<TFileViewControl*> TTileList::Tiles() const
{
    std::vector<TFileViewControl*> tiles;
    for (const QPointer<TFileViewControl>& tile : FTiles)
        if (tile)
            tiles.push_back(tile);
    return tiles;
}

void TTileList::Add(TFileViewControl* tile)
{
    FTiles.emplace_back(tile);
}

void TTileList::FreeAll()
{
    for (QPointer<TFileViewControl>& tile : FTiles) {
        if (!tile)
            continue;
        tile->hide();
        tile->setParent(FReleased.get());
        tile->deleteLater();
    }
    FTiles.clear();
}
