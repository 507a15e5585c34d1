/*
 * Implements the base behaviour of every object on a label face. Each bound is a stored value plus
 * the editor's drag offset: the getters add the offset, and the setters change only the stored
 * value. Scale, Shrink, AssignBounds and the streamed properties all go through these getters and
 * setters. So a pending drag offset gets folded into the stored bounds by any of them. A setter
 * that changes a value marks the object modified, except while it is being read from a stream.
 */
#include "model/GraphicObject.h"
#include "platform/pictures/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include "platform/drawing/TruncToInt.h"
#include <cmath>

TGraphicObject::TGraphicObject(TComponent* owner) : TComponent(owner), FHandleBitmap(std::make_unique<TBitmap>())
{
    // A 1×1 pixel bitmap that DrawHandle stretches over each handle square.
    FHandleBitmap->SetWidth(1);
    FHandleBitmap->SetHeight(1);
    FHandleBitmap->Canvas()->Brush.Color = clBlue;
    FHandleBitmap->Canvas()->FillRect(Rect(0, 0, FHandleBitmap->Width(), FHandleBitmap->Height()));
}

TGraphicObject::~TGraphicObject() = default;

const TPropertyTable& TGraphicObject::ClassTable()
{
    // Left, Top, Right and Bottom are written from the getters, so a write made during a drag
    // includes the offset.
    static const TPropertyTable table = TPropertyTable("TGraphicObject", &TComponent::ClassTable())
                                            .Float("Left", &TGraphicObject::GetLeft, &TGraphicObject::SetLeft)
                                            .Float("Top", &TGraphicObject::GetTop, &TGraphicObject::SetTop)
                                            .Float("Right", &TGraphicObject::GetRight, &TGraphicObject::SetRight)
                                            .Float("Bottom", &TGraphicObject::GetBottom, &TGraphicObject::SetBottom);
    return table;
}

const TComponentClass& TGraphicObject::StreamClass()
{
    static const TComponentClass cls{"TGraphicObject",
                                     [](TComponent* owner) -> TComponent* { return new TGraphicObject(owner); }};
    return cls;
}

// ---- Bounds -----------------------------------------------------------------

double TGraphicObject::DoGetLeft() const
{
    return FLeft + FDragOffset.X;
}
double TGraphicObject::DoGetRight() const
{
    return FRight + FDragOffset.X;
}
double TGraphicObject::DoGetTop() const
{
    return FTop + FDragOffset.Y;
}
double TGraphicObject::DoGetBottom() const
{
    return FBottom + FDragOffset.Y;
}

// The setters compare with the stored value, not with the getter: the
// editor's write-back after a drag (Left := Left, offset included) must
// count as a change.
void TGraphicObject::DoSetLeft(double value)
{
    // Example: FLeft 10 with a drag offset of 5 reads as 15. The write-back SetLeft(15) differs
    // from the stored 10, so it is stored and marks the object modified.
    if (value != FLeft) {
        FLeft = value;
        SetModified(true);
    }
}

void TGraphicObject::DoSetRight(double value)
{
    if (value != FRight) {
        FRight = value;
        SetModified(true);
    }
}

void TGraphicObject::DoSetTop(double value)
{
    if (value != FTop) {
        FTop = value;
        SetModified(true);
    }
}

void TGraphicObject::DoSetBottom(double value)
{
    if (value != FBottom) {
        FBottom = value;
        SetModified(true);
    }
}

TMmRect TGraphicObject::GetBounds()
{
    // Not normalised; a drag offset is included.
    return MmRect(GetLeft(), GetTop(), GetRight(), GetBottom());
}

TMmRect TGraphicObject::GetOuterBounds()
{
    return GetBounds();
}

void TGraphicObject::AssignBounds(TGraphicObject& source)
{
    // The source's offsets end up in this object's stored values.
    SetLeft(source.GetLeft());
    SetTop(source.GetTop());
    SetRight(source.GetRight());
    SetBottom(source.GetBottom());
}

void TGraphicObject::Scale(double xFactor, double yFactor)
{
    // Scales about the page origin, not the centre: Left 10 and Right 30 with a factor of 2 become
    // 20 and 60.
    SetLeft(GetLeft() * xFactor);
    SetTop(GetTop() * yFactor);
    SetRight(GetRight() * xFactor);
    SetBottom(GetBottom() * yFactor);
}

void TGraphicObject::Shrink(double amount)
{
    double w = GetRight() - GetLeft();
    double h = GetBottom() - GetTop();
    // The 1 mm check subtracts the full amount from both sides, even though the shorter side loses
    // less.
    if (w - amount < 1.0 || h - amount < 1.0)
        return;
    double ratio = w / h;
    double dx = amount;
    double dy = amount;
    // An object without width and height has no aspect ratio (0 / 0 would
    // give NaN bounds): it changes as a square, so its bounds stay finite.
    // Without height alone the ratio is infinite and only the width changes.
    if (!std::isnan(ratio)) {
        // Example: w 40, h 20, amount 4. The ratio is 2, so dx is 4 and dy is 2. The box loses 2
        // mm on each side and 1 mm at top and bottom, ending at 36 by 18, still 2:1.
        if (ratio > 1.0)
            dy = amount / ratio;
        else
            dx = amount * ratio;
    }
    SetLeft(GetLeft() + dx * 0.5);
    SetTop(GetTop() + dy * 0.5);
    SetRight(GetRight() - dx * 0.5);
    SetBottom(GetBottom() - dy * 0.5);
}

bool TGraphicObject::HasSameBounds(TGraphicObject& a, TGraphicObject& b)
{
    // Equality of TMmRect allows up to 0.0001 mm on each side.
    return a.GetComparisonBounds() == b.GetComparisonBounds();
}

// ---- State --------------------------------------------------------------------

int TGraphicObject::GetTally()
{
    // TModel adds up the tallies of its objects; the base contributes nothing.
    return 0;
}

bool TGraphicObject::IsModified()
{
    return FModified;
}

void TGraphicObject::SetModified(bool value)
{
    // While loading, both true and false are ignored, so an object just read is not marked by the
    // setters its properties call.
    if (IsLoading())
        return;
    if (value != IsModified())
        FModified = value;
}

void TGraphicObject::SetSelected(bool value)
{
    if (value != FSelected) {
        FSelected = value;
        SetModified(true);
    }
}

// ---- Drawing --------------------------------------------------------------------

void TGraphicObject::Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale)
{
    // Example: 12.5 mm at scale 10 with origin X 3 gives device x 128. Here the origin is in
    // device units, added after scaling.
    auto x = [&](double mm) { return TruncToInt(mm * scale + origin.X); };
    auto y = [&](double mm) { return TruncToInt(mm * scale + origin.Y); };
    canvas.MoveTo(x(GetLeft()), y(GetTop()));
    canvas.LineTo(x(GetRight()), y(GetTop()));
    canvas.LineTo(x(GetRight()), y(GetBottom()));
    canvas.LineTo(x(GetLeft()), y(GetBottom()));
    canvas.LineTo(x(GetLeft()), y(GetTop()));
}

void TGraphicObject::DrawSelection(TCanvas& canvas, const TMmPoint& origin, double scale)
{
    if (!FCurrent) {
        // Here the origin is added to the millimetre point before DrawHandle scales it.
        DrawHandle(canvas, MmPoint(GetLeft(), GetTop()) + origin, scale);
        DrawHandle(canvas, MmPoint(GetRight(), GetTop()) + origin, scale);
        DrawHandle(canvas, MmPoint(GetRight(), GetBottom()) + origin, scale);
        DrawHandle(canvas, MmPoint(GetLeft(), GetBottom()) + origin, scale);
        return;
    }
    // This branch does not use the origin.
    DrawBoundsOutline(canvas, true, scale);
}

void TGraphicObject::DrawBoundsOutline(TCanvas& canvas, bool dotted, double scale)
{
    // Scaled bounds truncated to device units, with no origin added.
    DrawNotXorFrame(canvas, TruncToInt(GetLeft() * scale), TruncToInt(GetTop() * scale), TruncToInt(GetRight() * scale),
                    TruncToInt(GetBottom() * scale), dotted);
}

void TGraphicObject::DrawNotXorFrame(TCanvas& canvas, int l, int t, int r, int b, bool dotted)
{
    // A black not-xor frame: drawing it twice removes it. The pen is put back.
    TPenMode mode = canvas.Pen.Mode;
    TPenStyle style = canvas.Pen.Style;
    TColor color = canvas.Pen.Color;
    canvas.Pen.Mode = pmNotXor;
    canvas.Pen.Style = dotted ? psDot : psSolid;
    canvas.Pen.Color = clBlack;
    // Only the pen is put back afterwards; the brush is left clear.
    canvas.Brush.Style = bsClear;
    canvas.MoveTo(l, t);
    canvas.LineTo(r, t);
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
    canvas.LineTo(l, t);
    canvas.Pen.Color = color;
    canvas.Pen.Mode = mode;
    canvas.Pen.Style = style;
}

void TGraphicObject::DrawHandle(TCanvas& canvas, const TMmPoint& point, double scale)
{
    TCopyMode mode = canvas.CopyMode;
    canvas.CopyMode = cmDstInvert;
    // The square spans point·scale ± scale. Example: point (10, 5) mm at scale 4 gives (36,
    // 16)-(44, 24).
    canvas.StretchDraw(Rect(TruncToInt(point.X * scale - scale), TruncToInt(point.Y * scale - scale),
                            TruncToInt(point.X * scale + scale), TruncToInt(point.Y * scale + scale)),
                       *FHandleBitmap);
    canvas.CopyMode = mode;
}

// ---- Hit test and placement ---------------------------------------------------------

bool TGraphicObject::HitTest(const TMmPoint& point)
{
    // Contains is closed and expects a normalised box, so the border counts as a hit.
    return GetOuterBounds().Contains(point);
}

int TGraphicObject::HitHandle(const TMmPoint& point)
{
    // -1 means no handle was hit.
    return -1;
}

void TGraphicObject::PlaceDefault(TModel* face)
{
    // Ignores the face and uses the same box as the field defaults.
    SetLeft(0);
    SetTop(0);
    SetRight(50);
    SetBottom(50);
}

// ---- Streaming -------------------------------------------------------------------------

void TGraphicObject::DefineProperties(TFiler& filer)
{
    // Both the reader and the writer do nothing, so this property carries no value in either
    // direction.
    filer.DefineProperty(
        "FLeft", [this](TReader& r) { ReadEmptyData(r); }, [this](TWriter& w) { WriteEmptyData(w); }, true);
}

void TGraphicObject::WriteEmptyData(TWriter& writer) {}

void TGraphicObject::ReadEmptyData(TReader& reader) {}

void TGraphicObject::Loaded()
{
    TComponent::Loaded();
}
