#pragma once
// Label sets for sheet pictures: faces filled with one colour, and pages
// put together from recorded bands.
#include <QImage>
#include <QRgb>
#include <vector>

class TModel;
class TPageRenderer;

// Gives the face a background picture of one colour over its whole area.
void FillFace(TModel& face, QRgb color);
// The pixels of a band list laid at their destination rows into a white
// page of width x height (rows past the page are cut).
struct TBandPixels {
    int top;
    QImage pixels;
};
QImage StitchBands(const std::vector<TBandPixels>& bands, int width, int height);
// The page drawn band by band into one reused band image of bandRows
// rows, as the print command does, and put together again.
QImage Banded(const TPageRenderer& renderer, int bandRows);

// What clipping cost a page's drawing: the path regions scan-converted and
// the largest clip mask in pixels, for the page drawn in one piece and
// drawn band by band into one reused band of bandRows rows.
struct TClipCost {
    long long RegionsBuilt = 0;
    long long LargestClipMask = 0;
};
TClipCost OnePieceClipCost(const TPageRenderer& renderer);
TClipCost BandedClipCost(const TPageRenderer& renderer, int bandRows);
