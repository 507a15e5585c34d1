#pragma once
// The tiles a browser shows, in order. A tile may be freed while one of its
// own events runs (a refill inside a nested dialog loop): such a tile is
// taken off its panel at once and deleted once back in the event loop. All
// other tiles are deleted at once, so a refill costs the same per tile
// however many tiles the panel holds.
#include <QPointer>
#include <QWidget>
#include <memory>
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

    // The tiles that still exist, in order.
    std::vector<TFileViewControl*> Tiles() const;
    void Add(TFileViewControl* tile);
    void Reserve(size_t count) { FTiles.reserve(count); }
    // Frees every tile (see above).
    void FreeAll();

private:
    std::vector<QPointer<TFileViewControl>> FTiles;
    // Parent of the tiles waiting to be deleted.
    std::unique_ptr<QWidget> FReleased;
};
