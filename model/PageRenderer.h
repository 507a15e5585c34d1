#pragma once
// A printed page drawn band by band: the print command asks for any run
// of rows on a canvas of its own, the tests and the page-to-picture tool for
// the page in one piece.

class QImage;
class TCanvas;

class TPageRenderer {
public:
    TPageRenderer(int pageWidth, int pageHeight) : FPageWidth(pageWidth), FPageHeight(pageHeight) {}
    virtual ~TPageRenderer() = default;

    int PageWidth() const { return FPageWidth; }
    int PageHeight() const { return FPageHeight; }

    // Draws page rows top .. top + rows - 1 into the canvas, whose row 0 is
    // page row top; the canvas is not cleared. Bands stitched together
    // equal the page drawn in one piece.
    virtual void DrawBand(TCanvas& canvas, int top, int rows) const = 0;
    // The whole page on a white image; a null image when the page is empty
    // or too large to hold.
    QImage RenderPage() const;

private:
    int FPageWidth;
    int FPageHeight;
};
