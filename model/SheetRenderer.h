#pragma once
// The pixels of a printed sheet: the chosen faces of a label set at their
// places on the page, shifted by the calibration offsets, drawn into any
// horizontal band of the page on any canvas, and the page frame of the
// preview. The print command cuts the page into bands; the preview draws
// the whole sheet at its own scale.
#include "model/MmPoint.h"
#include "model/PageRenderer.h"
#include <array>

class QImage;
class TCanvas;
struct TDrawOptions;
class TModel;
class TModelSet;

// Which faces go on the sheet, by face index (the label set's order).
using TFaceChoice = std::array<bool, 8>;

// Face indices in the order a sheet draws them: the CD side, then the tray
// card before the jewel front.
constexpr std::array<int, 8> SheetDrawOrder = {0, 1, 2, 3, 4, 5, 7, 6};

// A face's device rectangle on a page whose origin is origin: its corner
// truncated toward zero, its size the template's size times the scales.
struct TFacePlacement {
    int X = 0, Y = 0, Width = 0, Height = 0;
};
TFacePlacement PlaceLabelOnPage(TModel& face, const TMmPoint& origin, double sx, double sy);

// Draws the face at its page position (origin + position x scale) with the
// options (a page clips each face: Clip).
void DrawLabelOnPage(TModel& face, TCanvas& canvas, const TDrawOptions& options, const TMmPoint& origin, double sx,
                     double sy);
// The page outline (not-xor, black) and a three-pixel grey shadow to the
// right and below, for a page of pageWidth x pageHeight mm at scale s.
void DrawPageFrame(TCanvas& canvas, const TMmPoint& origin, double s, double pageWidth, double pageHeight);
// Clears a preview of viewWidth x viewHeight pixels to white in pixel
// units; the canvas keeps its brush.
void ClearPreview(TCanvas& canvas, int viewWidth, int viewHeight);

// Where the preview of a viewWidth x viewHeight view puts the page: the
// scale that fits the page with 20 pixels free on every side, and the
// page's corner, centred.
struct TPreviewPlacement {
    double Scale = 0.0;
    TMmPoint Origin;
};
TPreviewPlacement PlacePreview(const TModelSet& set, int viewWidth, int viewHeight);

// The print page's preview on a white canvas of viewWidth x viewHeight:
// the chosen faces with their guides, shifted by the offsets, in sheet
// order; the outlines of both CDs in addition when CD 1, CD 2, the jewel
// front and the tray card are all empty; and the page frame, which the
// offsets do not move.
void DrawSheetPreview(TCanvas& canvas, TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV,
                      int viewWidth, int viewHeight);

class TSheetRenderer : public TPageRenderer {
public:
    // A sheet of pageWidth x pageHeight device pixels with the set's paper
    // fitted into it; offsetH and offsetV in millimetres, positive moving
    // the faces right and up.
    TSheetRenderer(TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV, int pageWidth,
                   int pageHeight);

    // Device pixels per millimetre.
    double Scale() const { return FScale; }
    // The calibration shift in device pixels.
    TMmPoint Offset() const { return FOffset; }

    // Draws page rows top .. top + rows - 1 into the canvas, whose row 0 is
    // page row top (printing on, design off). Only the faces that reach
    // those rows are drawn; the canvas is not cleared. Every face's corner
    // is truncated in page space before the band's top is subtracted, so
    // bands stitched together equal the page drawn in one piece.
    void DrawBand(TCanvas& canvas, int top, int rows) const override;

private:
    TModelSet& FSet;
    TFaceChoice FFaces;
    double FScale;
    TMmPoint FOffset;
};
