/*
 * Keeps pairs of entry index and guarded tile pointer sorted by index, so adding and finding a
 * tile both use binary search. A tile is deleted at once, or, while one of its own events runs,
 * hidden, moved under a holding widget and deleted later.
 */
#include "app/TileList.h"
#include "components/FileViewControl.h"
#include "components/RowLayoutManager.h"
#include <algorithm>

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
    // A QPointer reads null once its tile has been deleted, so tiles that are already gone are
    // skipped.
    for (const TEntry& entry : FTiles)
        if (entry.second)
            tiles.push_back(entry.second);
    return tiles;
}

void TTileList::Add(TFileViewControl* tile)
{
    // The new entry follows the last one held: an empty list starts at 0, and a list ending at 7
    // gives 8.
    FTiles.emplace_back(FTiles.empty() ? 0 : FTiles.back().first + 1, tile);
}

void TTileList::Add(int index, TFileViewControl* tile)
{
    // This is the first entry whose index is not below index, so inserting before it keeps the
    // vector sorted.
    const auto at = std::lower_bound(FTiles.begin(), FTiles.end(), index,
                                     [](const TEntry& entry, int i) { return entry.first < i; });
    FTiles.emplace(at, index, tile);
}

TFileViewControl* TTileList::Find(int index) const
{
    const auto at = std::lower_bound(FTiles.begin(), FTiles.end(), index,
                                     [](const TEntry& entry, int i) { return entry.first < i; });
    return at != FTiles.end() && at->first == index ? at->second.data() : nullptr;
}

void TTileList::Free(TFileViewControl* tile)
{
    if (!tile)
        return;
    if (tile->InEvent()) {
        // Its event handler still runs and may touch it after this.
        tile->hide();
        tile->setParent(FReleased.get());
        tile->deleteLater();
    } else {
        delete tile;
    }
}

void TTileList::FreeOutside(int first, int last)
{
    const auto kept = std::stable_partition(FTiles.begin(), FTiles.end(), [&](const TEntry& entry) {
        // Entries whose tile is already gone count as outside and are dropped too. With first 3
        // and last 6, indices 3, 4 and 5 stay.
        return entry.second && entry.first >= first && entry.first < last;
    });
    for (auto it = kept; it != FTiles.end(); ++it)
        Free(it->second);
    FTiles.erase(kept, FTiles.end());
}

void TTileList::FreeAll()
{
    // In order: each tile is then found first among its panel's children,
    // which drop it from their front without moving the others.
    for (TEntry& entry : FTiles)
        Free(entry.second);
    FTiles.clear();
}
