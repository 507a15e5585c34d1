/*
 * Renders a page renderer's output either in one piece or band by band into a single reused band
 * image, and puts recorded bands back together into a page for pixel comparison. The clip-cost
 * functions read the counters of the canvas's device context once drawing is done. Each function
 * makes its own canvas, so the figures it returns cover only its own drawing.
 */
#include "support/SheetFaces.h"
#include "model/BackgroundObject.h"
#include "model/Model.h"
#include "model/PageRenderer.h"
#include "platform/drawing/Canvas.h"
#include "platform/pictures/Bitmap.h"
#include <QPainter>

void FillFace(TModel& face, QRgb color)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(color);
    TBitmap bitmap;
    bitmap.SetImage(image);
    face.GetBackground()->SetBitmap(&bitmap);
}

QImage StitchBands(const std::vector<TBandPixels>& bands, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    // Source composition copies band pixels, white included, instead of blending them, so a band
    // replaces the rows it covers.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const TBandPixels& b : bands)
        p.drawImage(QPoint(0, b.top), b.pixels);
    return page;
}

QImage Banded(const TPageRenderer& renderer, int bandRows)
{
    QImage band(renderer.PageWidth(), bandRows, QImage::Format_RGB32);
    TCanvas canvas(&band);
    std::vector<TBandPixels> bands;
    // The last band may reach past the page; with height 250 and 100-row bands the tops are 0, 100
    // and 200, and rows 250 to 299 fall outside the page and are cut.
    for (int top = 0; top < renderer.PageHeight(); top += bandRows) {
        // The one band image is reused, so it is cleared to white before each band is drawn.
        band.fill(Qt::white);
        renderer.DrawBand(canvas, top, bandRows);
        // copy() keeps this band's pixels, since the next pass draws over the same image.
        bands.push_back({top, band.copy()});
    }
    return StitchBands(bands, renderer.PageWidth(), renderer.PageHeight());
}

TClipCost OnePieceClipCost(const TPageRenderer& renderer)
{
    QImage page(renderer.PageWidth(), renderer.PageHeight(), QImage::Format_RGB32);
    page.fill(Qt::white);
    TCanvas canvas(&page);
    renderer.DrawBand(canvas, 0, renderer.PageHeight());
    return {canvas.Handle()->RegionsBuilt(), canvas.Handle()->LargestClipMask()};
}

TClipCost BandedClipCost(const TPageRenderer& renderer, int bandRows)
{
    QImage band(renderer.PageWidth(), bandRows, QImage::Format_RGB32);
    TCanvas canvas(&band);
    for (int top = 0; top < renderer.PageHeight(); top += bandRows) {
        band.fill(Qt::white);
        renderer.DrawBand(canvas, top, bandRows);
    }
    // Read once after every band, from the one canvas used for all of them.
    return {canvas.Handle()->RegionsBuilt(), canvas.Handle()->LargestClipMask()};
}
