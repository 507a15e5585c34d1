/*
 * Turns a label set's chosen faces into device pixels for a sheet. PlaceLabelOnPage converts a
 * face's page position and template size into a truncated device rectangle. DrawLabelOnPage and
 * TSheetRenderer::DrawBand both draw from that rectangle, so the preview and the printed page
 * place faces by one rule. The preview clears the view, fits the page into it with PlacePreview,
 * and draws the faces shifted by the offsets. It then draws the unshifted page frame with a
 * not-xor pen. A TSheetRenderer fixes the scale and the pixel offset when it is constructed, and
 * DrawBand then draws any band of the page with them.
 */
#include "model/SheetRenderer.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/Template.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/TruncToInt.h"
#include <QImage>

TFacePlacement PlaceLabelOnPage(TModel& face, const TMmPoint& origin, double sx, double sy)
{
    TFacePlacement p;
    const TTemplate* t = face.GetTemplate();
    // A face without a template yields the zero rectangle, and DrawLabelOnPage still passes that
    // rectangle to Draw.
    if (!t)
        return p;
    // The position is scaled and added to the origin before truncation: origin 20.7, position 10
    // mm and sx 3 give TruncToInt(50.7) = 50.
    p.X = TruncToInt(origin.X + face.FPagePosition.X * sx);
    p.Y = TruncToInt(origin.Y + face.FPagePosition.Y * sy);
    // The size is truncated apart from the corner, so a face's right edge is X + Width rather than
    // a truncated far corner.
    p.Width = TruncToInt(t->GetWidth() * sx);
    p.Height = TruncToInt(t->GetHeight() * sy);
    return p;
}

void DrawLabelOnPage(TModel& face, TCanvas& canvas, const TDrawOptions& options, const TMmPoint& origin, double sx,
                     double sy)
{
    const TFacePlacement p = PlaceLabelOnPage(face, origin, sx, sy);
    face.Draw(canvas, p.Width, p.Height, TMmPoint(p.X, p.Y), options);
}

void DrawPageFrame(TCanvas& canvas, const TMmPoint& origin, double s, double pageWidth, double pageHeight)
{
    const int left = TruncToInt(origin.X);
    const int top = TruncToInt(origin.Y);
    const int right = TruncToInt(origin.X + pageWidth * s);
    const int bottom = TruncToInt(origin.Y + pageHeight * s);

    // The copy keeps the colour, mode and style that are put back at the end.
    const TPen saved = canvas.Pen;
    canvas.Pen.Mode = pmNotXor;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clBlack;
    // Removing the clip region lets the frame reach outside any region that a face's drawing
    // selected.
    canvas.Handle()->SelectClipRgn(nullptr);
    canvas.MoveTo(left, top);
    canvas.LineTo(right, top);
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
    canvas.LineTo(left, top);
    // The shadow is three grey L-shaped lines along the right and bottom edges, each one pixel
    // further right and down than the last.
    canvas.Pen.Color = TColor(0x8F8F8F);
    for (int i = 1; i <= 3; ++i) {
        canvas.MoveTo(right + i, top + i);
        canvas.LineTo(right + i, bottom + i);
        canvas.LineTo(left + i, bottom + i);
    }
    canvas.Pen.Color = saved.Color;
    canvas.Pen.Mode = saved.Mode;
    canvas.Pen.Style = saved.Style;
}

void ClearPreview(TCanvas& canvas, int viewWidth, int viewHeight)
{
    // MM_TEXT makes the fill rectangle plain pixels, whatever mapping the last drawing left
    // behind.
    canvas.Handle()->SetMapMode(MM_TEXT);
    const TBrush brush = canvas.Brush;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(TRect{0, 0, viewWidth, viewHeight});
    canvas.Brush = brush;
}

TPreviewPlacement PlacePreview(const TModelSet& set, int viewWidth, int viewHeight)
{
    TPreviewPlacement p;
    // There is a 20-pixel margin on every side: a 440 x 640 view fits the page into 400 x 600.
    const double w = viewWidth - 40, h = viewHeight - 40;
    p.Scale = set.GetPageFitScale(w, h);
    // The page is centred by halving the leftover space and adding the margin: with w 400 and a
    // 200 mm page at scale 1.5 the page uses 300, so X = 50 + 20 = 70.
    p.Origin = TMmPoint((w - set.GetPageWidth() * p.Scale) / 2 + 20, (h - set.GetPageHeight() * p.Scale) / 2 + 20);
    return p;
}

void DrawSheetPreview(TCanvas& canvas, TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV,
                      int viewWidth, int viewHeight)
{
    ClearPreview(canvas, viewWidth, viewHeight);
    const TPreviewPlacement p = PlacePreview(set, viewWidth, viewHeight);
    // The offsets in mm become pixels at the preview scale. The vertical one is negated because a
    // positive offsetV moves faces up while device Y grows downward.
    const TMmPoint shifted = p.Origin + TMmPoint(offsetH * p.Scale, -offsetV * p.Scale);
    // With the guides, clipped to each face.
    const TDrawOptions preview{.Design = true, .Clip = true};
    for (int index : SheetDrawOrder)
        if (faces[size_t(index)])
            DrawLabelOnPage(*set.GetFace(index), canvas, preview, shifted, p.Scale, p.Scale);
    // When none of these four faces has content, both CD outlines are drawn whether or not they
    // were chosen.
    if (set.GetCD1()->IsEmpty() && set.GetCD2()->IsEmpty() && set.GetJewelFront()->IsEmpty() &&
        set.GetTrayCard()->IsEmpty()) {
        DrawLabelOnPage(*set.GetCD1(), canvas, preview, shifted, p.Scale, p.Scale);
        DrawLabelOnPage(*set.GetCD2(), canvas, preview, shifted, p.Scale, p.Scale);
    }
    // The frame uses p.Origin rather than the shifted origin, so the offsets move the faces
    // against a fixed page outline.
    DrawPageFrame(canvas, p.Origin, p.Scale, set.GetPageWidth(), set.GetPageHeight());
}

// The scale fits the set's paper into the device page. The offset becomes pixels with the same
// sign rule as the preview.
TSheetRenderer::TSheetRenderer(TModelSet& set, const TFaceChoice& faces, double offsetH, double offsetV, int pageWidth,
                               int pageHeight)
    : TPageRenderer(pageWidth, pageHeight), FSet(set), FFaces(faces),
      FScale(set.GetPageFitScale(pageWidth, pageHeight)), FOffset(offsetH * FScale, -offsetV * FScale)
{}

void TSheetRenderer::DrawBand(TCanvas& canvas, int top, int rows) const
{
    for (int index : SheetDrawOrder) {
        if (!FFaces[size_t(index)])
            continue;
        TModel& face = *FSet.GetFace(index);
        const TFacePlacement p = PlaceLabelOnPage(face, FOffset, FScale, FScale);
        // A face is left out only when it stays a pixel clear of the rows.
        if (p.Y + p.Height + 1 < top || p.Y - 1 >= top + rows)
            continue;
        // Only Y moves into band coordinates. Because the corner was truncated in page space
        // first, adjacent bands place a face at identical pixels.
        face.Draw(canvas, p.Width, p.Height, TMmPoint(p.X, double(p.Y) - double(top)), {.Clip = true});
    }
}
