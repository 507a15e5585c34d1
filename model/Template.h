#pragma once
// The shape of one kind of label face: its size with the bleed margin, the
// guide lines the editor shows, the clip region that keeps a printed face
// inside its outline, and the fitting rule that the fit commands cycle
// through. A face's coordinates start at the top-left corner of the bleed
// area; lengths are millimetres, drawing works in logical units through a
// scale (units per millimetre) and an origin.
#include "model/GraphicObject.h"
#include "platform/drawing/Canvas.h"
#include "platform/streams/ClassRegistry.h"
#include "platform/streams/Component.h"
#include <functional>
#include <vector>

class TTemplate : public TComponent {
public:
    explicit TTemplate(TComponent* owner = nullptr);

    // Templates publish no properties: a template streams as its class name.
    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override;
    // The streaming class of the base; it is never created by name.
    static const TComponentClass& StreamClass();

    virtual void DrawGuides(TCanvas& canvas, const TMmPoint& origin, double scale) = 0;
    virtual void SetClipRegion(TCanvas& canvas, const TMmPoint& origin, double scale) = 0;
    // Removes the clip region of the canvas's device context.
    virtual void ResetClipRegion(TCanvas& canvas);
    // The next bounds in the kind's fitting cycle; here always the full face.
    virtual void FitObject(TGraphicObject& object);
    // Always the full face, bleed included.
    virtual void FitBackground(TGraphicObject& object);
    virtual double GetWidth() const = 0;
    virtual double GetHeight() const = 0;
    virtual double GetBleed() const = 0;
    // Saves the pen and sets the not-xor dotted blue guide pen.
    virtual void BeginGuidePen(TCanvas& canvas);
    // Restores colour, mode and style of the saved pen.
    virtual void EndGuidePen(TCanvas& canvas);

protected:
    // Registers the base and then the kind for streaming.
    static void RegisterKind(const TComponentClass& kind);
    // Sets Left, Top, Right, Bottom in this order through the setters.
    static void SetBounds(TGraphicObject& object, const TMmRect& bounds);
    // Exact comparison of the object's bounds, as its getters report them.
    static bool HasBounds(const TGraphicObject& object, const TMmRect& bounds);
    TMmRect FullBox() const { return TMmRect(0, 0, GetWidth(), GetHeight()); }

private:
    TPenMode FSavedPenMode = pmCopy;
    TPenStyle FSavedPenStyle = psSolid;
    TColor FSavedPenColor = clBlack;
};

// Outline of a rectangle in logical units: MoveTo (Left, Top), then lines
// round to (Left, Top); coordinates truncated toward zero.
void DrawMmRectOutline(TCanvas& canvas, const TMmRect& rect);
// A line from a to b in logical units.
void DrawMmLine(TCanvas& canvas, const TMmPoint& a, const TMmPoint& b);
// The circle inscribed in the rectangle's width, centred in the rectangle,
// as a closed polyline of r + 10 segments, at most 300.
void DrawCirclePolyline(TCanvas& canvas, const TMmRect& rect);
// The points DrawCirclePolyline joins, the first one repeated at the end
// up to rounding.
std::vector<TPoint> CirclePolylinePoints(const TMmRect& rect);
// Turns the path recorded by outline into the canvas's clip region.
void SelectClipPath(TCanvas& canvas, const std::function<void()>& outline);
