#pragma once
// The tiles a browser shows, each with the index of its entry in the
// browser's list, in list order. A browser that scrolls virtually keeps
// tiles only for the entries in view and frees the others as they leave
// it. A tile may be freed while one of its own events runs (a refill
// inside a nested dialog loop, a scroll from its own wheel event): such a
// tile is taken off its panel at once and deleted once back in the event
// loop. All other tiles are deleted at once, so freeing costs the same per
// tile however many tiles the panel holds.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

class TFileViewControl;
class TRowLayoutManager;

// The row layout of a browser's tiles: cells of cell x cell pixels with
// gaps and margins of gap, each row centred.
std::unique_ptr<TRowLayoutManager> MakeTileRows(int cell, int gap);

class TTileList {
public:
    TTileList();
    ~TTileList();

    // The tiles that still exist, in list order.
    std::vector<TFileViewControl*> Tiles() const;
    // Adds the tile of the entry after the last one held.
    void Add(TFileViewControl* tile);
    // Adds the tile of list entry index, which has none.
    void Add(int index, TFileViewControl* tile);
    // The tile of list entry index, or nullptr.
    TFileViewControl* Find(int index) const;
    void Reserve(size_t count) { FTiles.reserve(count); }
    // Frees the tiles of the entries outside first .. last - 1 (see above).
    void FreeOutside(int first, int last);
    // Frees every tile (see above).
    void FreeAll();

private:
    using TEntry = std::pair<int, QPointer<TFileViewControl>>;
    void Free(TFileViewControl* tile);

    // Ordered by index.
    std::vector<TEntry> FTiles;
    // Parent of the tiles waiting to be deleted.
    std::unique_ptr<QWidget> FReleased;
};
