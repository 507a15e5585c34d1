#include "single-edition/SingleSheetRenderer.h"
#include "model/Model.h"
#include "model/ModelSet.h"
#include "model/SheetRenderer.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/PrinterPort.h"
#include <QImage>
#include <algorithm>

namespace {
constexpr double InchPerMm = 0.03937007874015748;
}

TSinglePreviewLayout SinglePreviewLayout(const TModelSet& set, int viewWidth, int viewHeight, double offsetH,
                                         double offsetV)
{
    TSinglePreviewLayout l;
    const int w = viewWidth - 40, h = viewHeight - 40;
    l.Scale = std::min(w / set.GetPageWidth(), h / set.GetPageHeight());
    l.Origin = TMmPoint((w - set.GetPageWidth() * l.Scale) / 2 + 20, (h - set.GetPageHeight() * l.Scale) / 2 + 20);
    l.Offset = TMmPoint(-offsetH * l.Scale, -offsetV * l.Scale);
    return l;
}

TSinglePrintLayout SinglePrintLayout(const TPrinterCaps& caps, double offsetH, double offsetV)
{
    TSinglePrintLayout l;
    l.ScaleX = caps.LogPixelsX * InchPerMm;
    l.ScaleY = caps.LogPixelsY * InchPerMm;
    // The page is laid out from the paper's corner, which lies the physical
    // offsets before the printable area's; the calibration sheet centres on
    // the paper the same way.
    l.Origin = TMmPoint(-caps.PhysicalOffsetX - offsetH * l.ScaleX, -caps.PhysicalOffsetY - offsetV * l.ScaleY);
    return l;
}

void DrawSingleLabelOnPage(TModel& face, TCanvas& canvas, const TMmPoint& origin, double sx, double sy)
{
    const TFacePlacement p = PlaceLabelOnPage(face, origin, sx, sy);
    face.Draw(canvas, p.Width, p.Height, TMmPoint(p.X, p.Y), {});
}

void DrawSinglePreview(TCanvas& canvas, TModelSet& set, const TSingleFaceChoice& faces, double offsetH, double offsetV,
                       int viewWidth, int viewHeight)
{
    ClearPreview(canvas, viewWidth, viewHeight);
    const TSinglePreviewLayout l = SinglePreviewLayout(set, viewWidth, viewHeight, offsetH, offsetV);
    const TMmPoint at(l.Origin.X + l.Offset.X, l.Origin.Y + l.Offset.Y);
    bool allEmpty = true;
    for (int i = 0; i < set.GetFaceCount(); ++i)
        allEmpty = allEmpty && set.GetFace(i)->IsEmpty();
    for (int i : SinglePageOrder)
        if (faces[size_t(i)] || (allEmpty && (i == SingleCD1 || i == SingleCD2)))
            DrawSingleLabelOnPage(*set.GetFace(i), canvas, at, l.Scale, l.Scale);
    DrawPageFrame(canvas, l.Origin, l.Scale, set.GetPageWidth(), set.GetPageHeight());
}

TSingleSheetRenderer::TSingleSheetRenderer(TModelSet& set, const TSingleFaceChoice& faces, double offsetH,
                                           double offsetV, const TPrinterCaps& caps)
    : TPageRenderer(caps.HorzRes, caps.VertRes), FSet(set), FFaces(faces),
      FLayout(SinglePrintLayout(caps, offsetH, offsetV))
{}

// Every chosen face is drawn whatever rows the band holds: a picture may
// hang over a rectangular face's edge, and the face leaves out by itself
// the objects that miss the band.
void TSingleSheetRenderer::DrawBand(TCanvas& canvas, int top, int /*rows*/) const
{
    QImage* target = canvas.Handle()->Target();
    for (int i : SinglePageOrder) {
        if (!FFaces[size_t(i)])
            continue;
        // A canvas of its own per face: a disc leaves its clip selected. It
        // keeps its clip regions and glyph bounds with the band's canvas, so
        // that the next band moves the disc's region instead of building it
        // again.
        TCanvas faceCanvas(target);
        faceCanvas.Handle()->ShareKept(*canvas.Handle());
        TModel& face = *FSet.GetFace(i);
        const TFacePlacement p = PlaceLabelOnPage(face, FLayout.Origin, FLayout.ScaleX, FLayout.ScaleY);
        face.Draw(faceCanvas, p.Width, p.Height, TMmPoint(p.X, double(p.Y) - double(top)), {});
    }
}
