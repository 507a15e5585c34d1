/*
 * Implements the single edition's text object on top of the shared one: the property table and
 * class entry that stream it under the name "TTextObject", bounds built from the measured edges
 * turned by the rotation, and drawing. Draw switches the canvas font to the design resolution,
 * measures the block first when the alignment needs its width, writes each straight line with a
 * transparent background, and then restores the canvas's resolution and text colour. The Right and
 * Bottom setters store nothing and only compare the value with the measured edge.
 */
#include "single-edition/TextObject.h"
#include "model/MmRect.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/streams/PropertyTable.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace single {

namespace {
// The primary screen's logical vertical resolution, rounded and at least 1. The cast check keeps a
// core-only application, which has no screens, from being asked for one; it and a missing screen
// both give 96.
int ScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return std::max(1, int(std::lround(screen->logicalDotsPerInchY())));
    return 96;
}
}  // namespace

TTextObject::TTextObject(TComponent* owner, int designPpi)
    : ::TTextObject(owner), FDesignPPI(designPpi > 0 ? designPpi : ScreenPixelsPerInch())
{
    SetMeasuredEdges(100, 100);
}

const TPropertyTable& TTextObject::ClassTable()
{
    using Base = ::TTextObject;
    static const TPropertyTable table =
        TPropertyTable("TTextObject", &TGraphicObject::ClassTable())
            .String("FontName", &Base::GetFontName, &Base::SetFontName)
            .Integer("FontSize", &Base::GetFontSize, &Base::SetFontSize)
            .Integer("FontHeight", &Base::GetFontHeight, &Base::SetFontHeight)
            .Color("FontColor", &Base::GetFontColor, &Base::SetFontColor)
            .Enum("Alignment", &Base::GetAlignment, &Base::SetAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"})
            .Integer("Rotation", &Base::GetRotation, &Base::SetRotation)
            .Char("FontCharset", &Base::GetFontCharset, &Base::SetFontCharset)
            .Enum("FontPitch", &Base::GetFontPitch, &Base::SetFontPitch, {"fpDefault", "fpVariable", "fpFixed"});
    return table;
}

const TComponentClass& TTextObject::StreamClass()
{
    // The factory builds this edition's class, so a streamed "TTextObject" is read back as
    // single::TTextObject.
    static const TComponentClass cls{"TTextObject",
                                     [](TComponent* owner) -> TComponent* { return new TTextObject(owner); },
                                     &TGraphicObject::StreamClass()};
    return cls;
}

void TTextObject::DoSetRight(double value)
{
    // Setting Right to the edge it already has leaves the modified flag alone; any other value
    // only marks the text modified.
    if (value != GetMeasuredRight())
        SetModified(true);
}

void TTextObject::DoSetBottom(double value)
{
    if (value != GetMeasuredBottom())
        SetModified(true);
}

TMmRect TTextObject::GetBounds()
{
    const TMmPoint corner = MmPoint(GetLeft(), GetTop());
    // The rotation is in tenths of a degree: 900 turns (Right, Bottom) by 90 degrees about (Left,
    // Top).
    const TMmPoint q = MmPoint(GetRight(), GetBottom()).RotateAround(corner, DegToRad(GetRotation() * 0.1));
    // After turning, the far corner may lie left of or above the corner, so the box is normalised.
    return MmRect(corner.X, corner.Y, q.X, q.Y).Normalized();
}

TMmRect TTextObject::GetComparisonBounds()
{
    return MmRect(GetLeft(), GetTop(), GetRight(), GetBottom());
}

bool TTextObject::HitTest(const TMmPoint& point)
{
    return GetBounds().Contains(point);
}

void TTextObject::PlaceDefault(TModel* face)
{
    TGraphicObject::PlaceDefault(face);
}

void TTextObject::Draw(TCanvas& canvas, bool, const TMmPoint&, double scale)
{
    // A zero, negative or NaN scale draws nothing.
    if (!(scale > 0))
        return;
    TDeviceContext& dc = *canvas.Handle();
    const TColor oldColor = dc.SetTextColor(GetFontColor());
    // The font is sized at the design resolution whatever the canvas's own
    // resolution, so the printed text has the size the preview shows.
    const int canvasPpi = canvas.Font.PixelsPerInch();
    canvas.Font.SetPixelsPerInch(FDesignPPI);
    AssignToFont(canvas.Font);
    canvas.Font.SetSize(10 * GetFontSize());
    canvas.Brush.Style = bsClear;
    dc.SetBkMode(TRANSPARENT);
    // Centred and right-aligned lines need the block's current width.
    if (GetAlignment() != taLeftJustify)
        UpdateExtent(canvas, scale);
    TCanvasFontMeasurer measurer(canvas);
    // Each line is written at the start point the shared line drawer computes, in the canvas's
    // upright font.
    DrawStraightLines(measurer, dc, scale, false, [&](int x, int y, const AnsiString& line) {
        dc.SetBkMode(TRANSPARENT);
        canvas.TextOut(x, y, line);
    });
    // Restored in the reverse order of setting; the font keeps the text's face and size.
    canvas.Font.SetPixelsPerInch(canvasPpi);
    dc.SetTextColor(oldColor);
}

void TTextObject::DrawSelection(TCanvas& canvas, const TMmPoint&, double scale)
{
    DrawStraightSelection(canvas, scale);
}

}  // namespace single
