#pragma once
// The text of a label face: lines in one font, colour and alignment, placed
// at (Left, Top) and drawn straight, rotated about that corner, or along
// concentric circles inside the object's box (circular text). The font is
// kept as plain values; a device font is made for every drawing, measuring
// or hit test. Straight text records how far its lines reached when it was
// last drawn or measured (the measured edges); circular text uses the whole
// stored box instead.
#include "model/CircleTextLayout.h"
#include "model/GraphicObject.h"
#include "model/TextMeasurer.h"
#include "platform/drawing/Font.h"
#include "platform/text/StringList.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDeviceContext;
class TTemplate;

// Degrees to radians and back.
double DegToRad(double degrees);
double RadToDeg(double radians);

class TTextObject : public TGraphicObject {
public:
    explicit TTextObject(TComponent* owner = nullptr);
    ~TTextObject() override;

    static const TPropertyTable& ClassTable();
    const TPropertyTable& GetPropertyTable() const override { return ClassTable(); }
    static const TComponentClass& StreamClass();

    // Published properties; every setter but the three circular ones marks
    // the object modified when the value changes.
    const AnsiString& GetFontName() const { return FFontName; }
    void SetFontName(const AnsiString& value);
    int GetFontSize() const { return FFontSize; }
    void SetFontSize(int value);
    // Character height in pixels of a 96 dpi screen, negative.
    int GetFontHeight() const { return FFontHeight; }
    void SetFontHeight(int value);
    TColor GetFontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // Tenths of a degree, counter-clockwise.
    int GetRotation() const { return FRotation; }
    void SetRotation(int value);
    // Kept and streamed; drawing always asks for the default charset.
    uint8_t GetFontCharset() const { return FFontCharset; }
    void SetFontCharset(uint8_t value);
    TFontPitch GetFontPitch() const { return FFontPitch; }
    void SetFontPitch(TFontPitch value);
    bool GetCircleText() const { return FCircleText; }
    void SetCircleText(bool value);
    // Radians, kept in [0, 2 pi).
    double GetCircleTextStartAngle() const { return FCircleTextStartAngle; }
    void SetCircleTextStartAngle(double value);
    double GetCircleTextStartAngleDeg() const;
    void SetCircleTextStartAngleDeg(double degrees);
    bool GetCircleTextOutward() const { return FCircleTextOutward; }
    void SetCircleTextOutward(bool value);

    // The style set, changed in place by callers; SetFontStyle copies the
    // four bits and leaves the modified flag alone.
    TFontStyles& GetFontStyle() { return FStyle; }
    void SetFontStyle(const TFontStyles& style);
    static void CopyFontStyle(const TFontStyles& source, TFontStyles& dest);

    // Font values from and to a canvas font.
    void AssignFromFont(const TFont& font);
    void AssignToFont(TFont& font) const;

    // The lines, read and changed directly by the text tools.
    TStringList& Lines() { return *FLines; }
    // Appends the lines to the list.
    void GetLines(TStringList& list) const;
    // Replaces the lines unless the text is the same.
    void SetLines(const TStringList& strings);

    // Measured right and bottom edges of straight text, mm.
    double GetMeasuredRight() const { return FMeasuredRight; }
    double GetMeasuredBottom() const { return FMeasuredBottom; }
    // Whether the edges were measured (the text drawn or its extent updated)
    // since the object was made.
    bool IsMeasured() const { return FMeasured; }

    void Draw(TCanvas& canvas, bool flag, const TMmPoint& origin, double scale) override;
    void DrawSelection(TCanvas& canvas, const TMmPoint& origin, double scale) override;
    // False without lines; else whether the outer bounds hold the point.
    bool HitTest(const TMmPoint& point) override;
    // Straight text: centred across, a quarter of its height above the
    // middle; circular text: the template's fitting cycle, or a box of at
    // least 50 mm on faces smaller than that.
    void PlaceDefault(TModel* face) override;
    // The default placement on a template (none: nothing happens).
    void PlaceOnTemplate(TTemplate* layout);
    // (Left, Top) and the measured edges turned by the rotation, normalised.
    TMmRect GetOuterBounds() override;
    // (Left, Top, measured right, measured bottom).
    TMmRect GetBounds() override;
    void DefineProperties(TFiler& filer) override;

    // Measures the lines with the canvas's font object at ten times the
    // font size (the canvas keeps that font) and sets the measured edges.
    void UpdateExtent(TCanvas& canvas, double scale);
    // Measures the lines with the font selected in the device context.
    void UpdateExtentOnDC(TDeviceContext& dc, double scale);
    // Measures the lines through the measurer (device units at scale).
    void UpdateExtentWith(TTextMeasurer& measurer, double scale);
    // Circular text is hit on the bands of its lines, straight text as HitTest.
    bool HitTestWithCanvas(TCanvas& canvas, double scale, const TMmPoint& point);
    // The device font at scale with the escapement in tenths of a degree.
    // Circular text first raises a font height above -3 to -3 (size 3).
    HFONT CreateFontHandle(double scale, double escapement);

    // Device anchors of the lines of straight text and the edges they reach.
    struct TStraightLayout {
        std::vector<TMmPoint> Anchors;  // device units, one per line
        double MeasuredRight = 0;
        double MeasuredBottom = 0;
    };
    TStraightLayout LayoutStraightText(TTextMeasurer& measurer, double scale) const;
    // Draws the lines of straight text that may show on the device context
    // (those whose band meets its visible rectangle) through out, at the
    // anchors LayoutStraightText gives, and sets the measured edges. The
    // lines' extents are kept between calls while the lines and the font
    // stay the same, so a long text costs little beyond its visible lines.
    // glyphsTurn: the glyphs turn with the lines; otherwise they stand
    // upright at the turned anchors and may reach across other lines' bands.
    void DrawStraightLines(TTextMeasurer& measurer, TDeviceContext& dc, double scale, bool glyphsTurn,
                           const std::function<void(int x, int y, const AnsiString& line)>& out);

    void DrawStraightText(TCanvas& canvas, double scale);
    void DrawStraightSelection(TCanvas& canvas, double scale);
    void DrawCircleText(TCanvas& canvas, double scale);
    void DrawCircleTextSelection(TCanvas& canvas, double scale);
    bool HitTestCircleText(TDeviceContext& dc, double scale, const TMmPoint& point);

protected:
    void SetMeasuredEdges(double right, double bottom)
    {
        FMeasuredRight = right;
        FMeasuredBottom = bottom;
        FMeasured = true;
    }
    virtual void WriteObjectList(TWriter& writer);
    virtual void ReadObjectList(TReader& reader);

private:
    // Each line's width and the height it takes (a blank's for an empty
    // line), in device units.
    const std::vector<TTextExtent>& LineExtents(TTextMeasurer& measurer) const;
    std::vector<AnsiString> LineVector() const;
    TCircleTextLayout::TParams CircleParams(double scale);

    AnsiString FFontName = "Arial";
    int FFontSize = 16;
    int FFontHeight = -21;
    TColor FFontColor = clBlack;
    TAlignment FAlignment = taLeftJustify;
    int FRotation = 0;
    uint8_t FFontCharset = 0;
    TFontPitch FFontPitch = fpDefault;
    bool FCircleText = false;
    double FCircleTextStartAngle = 0;
    bool FCircleTextOutward = false;

    std::unique_ptr<TStringList> FLines;
    TFontStyles FStyle;
    double FMeasuredRight = 0;
    double FMeasuredBottom = 0;
    bool FMeasured = false;

    // The extents of the lines measured last, with the font, the lines and
    // their revision they belong to. When the lines change, the extents of
    // the unchanged lines before and after the change are kept, so typing
    // in a long text measures only the lines typed in.
    struct TExtentCache {
        bool Valid = false;
        TLogFont Font;
        uint64_t Revision = 0;
        std::vector<AnsiString> Lines;
        std::vector<TTextExtent> Extents;
    };
    mutable TExtentCache FExtentCache;
};
