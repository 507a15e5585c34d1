#pragma once
// The pixels of the single edition's printed page: the chosen faces of its
// four-face set laid out from the corner of the paper at the device's own
// resolution on each axis, shifted by the calibration offsets (a positive
// horizontal offset moves them left, a positive vertical one up), drawn into
// any horizontal band of the printable area; and the preview of the page.
// The print page cuts the printable area into bands and sends them.
#include "model/MmPoint.h"
#include "model/PageRenderer.h"
#include <array>

class QImage;
class TCanvas;
class TModel;
class TModelSet;
struct TPrinterCaps;

// The four faces' places in the set, in a face choice and among the print
// page's face buttons.
enum TSingleFace : int { SingleCD1 = 0, SingleCD2 = 1, SingleJewelFront = 2, SingleTrayCard = 3 };

// Which of the four faces go on the page.
using TSingleFaceChoice = std::array<bool, 4>;

// Faces in the order a page draws them: the discs, then the tray card
// before the jewel front.
constexpr std::array<int, 4> SinglePageOrder = {SingleCD1, SingleCD2, SingleTrayCard, SingleJewelFront};

// Where the preview of a W x H view puts the page and the faces.
struct TSinglePreviewLayout {
    double Scale = 0;  // pixels per millimetre
    TMmPoint Origin;   // the page's corner (the frame)
    TMmPoint Offset;   // added to Origin for the faces
};
TSinglePreviewLayout SinglePreviewLayout(const TModelSet& set, int viewWidth, int viewHeight, double offsetH,
                                         double offsetV);

// Where the faces' page go on a device: the origin of the paper in
// printable-area pixels, shifted by the offsets, and the pixels per
// millimetre from the device's resolution.
struct TSinglePrintLayout {
    double ScaleX = 0, ScaleY = 0;
    TMmPoint Origin;
};
TSinglePrintLayout SinglePrintLayout(const TPrinterCaps& caps, double offsetH, double offsetV);

// Draws one face in page mode (no guides, no selection) with its corner at
// origin + its page position x scale.
void DrawSingleLabelOnPage(TModel& face, TCanvas& canvas, const TMmPoint& origin, double sx, double sy);

// The preview: white, the chosen faces (both discs when all four faces are
// empty), the page frame.
void DrawSinglePreview(TCanvas& canvas, TModelSet& set, const TSingleFaceChoice& faces, double offsetH, double offsetV,
                       int viewWidth, int viewHeight);

class TSingleSheetRenderer : public TPageRenderer {
public:
    // The printable area of a device with these capabilities (HorzRes x
    // VertRes pixels); offsetH and offsetV in millimetres.
    TSingleSheetRenderer(TModelSet& set, const TSingleFaceChoice& faces, double offsetH, double offsetV,
                         const TPrinterCaps& caps);

    // Device pixels per millimetre on each axis.
    double ScaleX() const { return FLayout.ScaleX; }
    double ScaleY() const { return FLayout.ScaleY; }
    // The paper's corner, shifted by the offsets, in printable-area pixels.
    TMmPoint Origin() const { return FLayout.Origin; }

    // Draws printable-area rows top .. top + rows - 1 into the canvas,
    // whose row 0 is row top, as on one canvas: what hangs over a jewel
    // front's or a tray card's edge is drawn (only a disc clips). The
    // canvas is not cleared. Every face's corner is truncated in page space
    // before the band's top is subtracted, so bands stitched together equal
    // the page drawn in one piece.
    void DrawBand(TCanvas& canvas, int top, int rows) const override;

private:
    TModelSet& FSet;
    TSingleFaceChoice FFaces;
    TSinglePrintLayout FLayout;
};
