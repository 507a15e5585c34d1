#include "app/TileList.h"
#include "components/FileViewControl.h"
#include "components/RowLayoutManager.h"

std::unique_ptr<TRowLayoutManager> MakeTileRows(int cell, int gap)
{
    auto rows = std::make_unique<TRowLayoutManager>();
    rows->SetHGap(gap);
    rows->SetVGap(gap);
    rows->SetHMargin(gap);
    rows->SetVMargin(gap);
    rows->SetWidth(cell);
    rows->SetHeight(cell);
    rows->SetAlignment(TLayoutAlignment::taCenter);
    return rows;
}

TTileList::TTileList() : FReleased(std::make_unique<QWidget>()) {}

TTileList::~TTileList() = default;

std::vector<TFileViewControl*> TTileList::Tiles() const
{
    std::vector<TFileViewControl*> tiles;
    tiles.reserve(FTiles.size());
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
    // In order: each tile is then found first among its panel's children,
    // which drop it from their front without moving the others.
    for (QPointer<TFileViewControl>& tile : FTiles) {
        if (!tile)
            continue;
        if (tile->InEvent()) {
            // Its event handler still runs and may touch it after this.
            tile->hide();
            tile->setParent(FReleased.get());
            tile->deleteLater();
        } else {
            delete tile;
        }
    }
    FTiles.clear();
}
