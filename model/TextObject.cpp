/*
 * Implements a label face's text object, either a block of straight lines turned about its
 * top-left corner or text laid around a circle. Property setters change fields through ChangeField
 * and mark the object modified. Measuring goes through a TTextMeasurer, and LineExtents caches
 * each line's extent, keyed by the measurer's font and the list's revision. Straight drawing
 * measures, lays out and emits only the lines near the visible area, and stores the measured right
 * and bottom that bounds, hit tests, selection and placement read. Circle text hands its layout
 * and hit testing to TCircleTextLayout. Streaming writes the lines and four style flags as one
 * custom property.
 */
#include "model/TextObject.h"
#include "model/Model.h"
#include "model/Template.h"
#include "platform/drawing/Canvas.h"
#include "platform/ChangeField.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/streams/Filer.h"
#include "platform/streams/PropertyTable.h"
#include "platform/streams/Reader.h"
#include "platform/drawing/TruncToInt.h"
#include "platform/streams/Writer.h"
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 2 * Pi;

// Selects a font into a device context for the guard's lifetime.
class TFontSelection {
public:
    // The previous font is recorded as the new one is selected, and the destructor reselects it,
    // so the device context's font is restored on every exit from the scope.
    TFontSelection(TDeviceContext& dc, HFONT font) : FDC(dc), FPrevious(dc.SelectObject(std::move(font))) {}
    ~TFontSelection() { FDC.SelectObject(FPrevious); }
    // A copy would put the previous font back a second time.
    TFontSelection(const TFontSelection&) = delete;
    TFontSelection& operator=(const TFontSelection&) = delete;

private:
    TDeviceContext& FDC;
    HFONT FPrevious;
};

TComponent* CreateTextObject(TComponent* owner)
{
    return new TTextObject(owner);
}

}  // namespace

double DegToRad(double degrees)
{
    return degrees * Pi / 180;
}
double RadToDeg(double radians)
{
    return radians * 180 / Pi;
}

TTextObject::TTextObject(TComponent* owner) : TGraphicObject(owner), FLines(std::make_unique<TStringList>()) {}

TTextObject::~TTextObject() = default;

const TPropertyTable& TTextObject::ClassTable()
{
    // These are the table-driven streamed properties. Font styles and lines are not among them and
    // are streamed through DefineProperties instead.
    static const TPropertyTable table =
        TPropertyTable("TTextObject", &TGraphicObject::ClassTable())
            .String("FontName", &TTextObject::GetFontName, &TTextObject::SetFontName)
            .Integer("FontSize", &TTextObject::GetFontSize, &TTextObject::SetFontSize)
            .Integer("FontHeight", &TTextObject::GetFontHeight, &TTextObject::SetFontHeight)
            .Color("FontColor", &TTextObject::GetFontColor, &TTextObject::SetFontColor)
            .Enum("Alignment", &TTextObject::GetAlignment, &TTextObject::SetAlignment,
                  {"taLeftJustify", "taRightJustify", "taCenter"})
            .Integer("Rotation", &TTextObject::GetRotation, &TTextObject::SetRotation)
            .Char("FontCharset", &TTextObject::GetFontCharset, &TTextObject::SetFontCharset)
            .Enum("FontPitch", &TTextObject::GetFontPitch, &TTextObject::SetFontPitch,
                  {"fpDefault", "fpVariable", "fpFixed"})
            .Boolean("CircleText", &TTextObject::GetCircleText, &TTextObject::SetCircleText)
            .Float("CircleTextStartAngle", &TTextObject::GetCircleTextStartAngle, &TTextObject::SetCircleTextStartAngle)
            .Boolean("CircleTextOutward", &TTextObject::GetCircleTextOutward, &TTextObject::SetCircleTextOutward);
    return table;
}

const TComponentClass& TTextObject::StreamClass()
{
    static const TComponentClass cls{"TTextObject", &CreateTextObject, &TGraphicObject::StreamClass()};
    return cls;
}

// ---- Properties ---------------------------------------------------------------

void TTextObject::SetFontName(const AnsiString& value)
{
    // The object is marked modified only when ChangeField reports a change, so setting the same
    // value again leaves the flag alone.
    if (ChangeField(FFontName, value))
        SetModified(true);
}

void TTextObject::SetFontSize(int value)
{
    if (ChangeField(FFontSize, value))
        SetModified(true);
}

void TTextObject::SetFontHeight(int value)
{
    if (ChangeField(FFontHeight, value))
        SetModified(true);
}

void TTextObject::SetFontColor(TColor value)
{
    if (ChangeField(FFontColor, value))
        SetModified(true);
}

void TTextObject::SetAlignment(TAlignment value)
{
    if (ChangeField(FAlignment, value))
        SetModified(true);
}

void TTextObject::SetRotation(int value)
{
    if (ChangeField(FRotation, value))
        SetModified(true);
}

void TTextObject::SetFontCharset(uint8_t value)
{
    if (ChangeField(FFontCharset, value))
        SetModified(true);
}

void TTextObject::SetFontPitch(TFontPitch value)
{
    if (ChangeField(FFontPitch, value))
        SetModified(true);
}

void TTextObject::SetCircleText(bool value)
{
    // The circle flags change without marking the object modified.
    ChangeField(FCircleText, value);
}

void TTextObject::SetCircleTextOutward(bool value)
{
    ChangeField(FCircleTextOutward, value);
}

void TTextObject::SetCircleTextStartAngle(double value)
{
    // An unchanged angle returns early. Any other value is reduced modulo a full turn: 7 rad
    // becomes 0.717 rad.
    if (value == FCircleTextStartAngle)
        return;
    FCircleTextStartAngle = std::fmod(value, TwoPi);
    // fmod keeps the sign, so -1 rad stays -1, and the recursive call lifts it to 5.283.
    if (FCircleTextStartAngle < 0)
        SetCircleTextStartAngle(FCircleTextStartAngle + TwoPi);
}

double TTextObject::GetCircleTextStartAngleDeg() const
{
    return RadToDeg(FCircleTextStartAngle);
}

void TTextObject::SetCircleTextStartAngleDeg(double degrees)
{
    const double radians = DegToRad(degrees);
    // The comparison is made after converting to radians: 90 degrees becomes pi/2.
    if (radians != FCircleTextStartAngle)
        SetCircleTextStartAngle(radians);
}

void TTextObject::SetFontStyle(const TFontStyles& style)
{
    CopyFontStyle(style, FStyle);
}

void TTextObject::CopyFontStyle(const TFontStyles& source, TFontStyles& dest)
{
    // Each of the four styles is set or cleared in dest to match source. Any other bit of dest is
    // left as it was.
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        if (source.Contains(s))
            dest.Include(s);
        else
            dest.Exclude(s);
    }
}

void TTextObject::AssignFromFont(const TFont& font)
{
    SetFontName(font.Name());
    SetFontColor(font.Color());
    // This is the pixel height, negative as the character-height convention requires: size 12 at
    // 96 ppi gives -1152 / 72 = -16.
    SetFontHeight((-font.Size() * font.PixelsPerInch()) / 72);
    SetFontSize(font.Size());
    SetFontCharset(font.Charset());
    SetFontPitch(font.Pitch());
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        // A style is written, and the object marked modified, only where it differs from the
        // font's.
        if (font.Style().Contains(s) == FStyle.Contains(s))
            continue;
        if (font.Style().Contains(s))
            FStyle.Include(s);
        else
            FStyle.Exclude(s);
        SetModified(true);
    }
}

void TTextObject::AssignToFont(TFont& font) const
{
    font.SetName(FFontName);
    font.SetColor(FFontColor);
    // Only the name, colour, size and styles go to the font; its charset, pitch and height stay as
    // they were.
    font.SetSize(FFontSize);
    // Starting from the font's own styles keeps any bits beyond the four copied ones.
    TFontStyles style = font.Style();
    CopyFontStyle(FStyle, style);
    font.SetStyle(style);
}

void TTextObject::GetLines(TStringList& list) const
{
    // The lines are appended, and the list is not cleared first.
    list.BeginUpdate();
    for (int i = 0; i < FLines->Count(); ++i)
        list.Add(FLines->Strings(i));
    list.EndUpdate();
}

void TTextObject::SetLines(const TStringList& strings)
{
    // Equal text means no change and no modified mark.
    if (strings.Text() == FLines->Text())
        return;
    FLines->BeginUpdate();
    FLines->Clear();
    for (int i = 0; i < strings.Count(); ++i)
        FLines->Add(strings.Strings(i));
    FLines->EndUpdate();
    SetModified(true);
}

std::vector<AnsiString> TTextObject::LineVector() const
{
    std::vector<AnsiString> lines;
    lines.reserve(size_t(FLines->Count()));
    for (int i = 0; i < FLines->Count(); ++i)
        lines.push_back(FLines->Strings(i));
    return lines;
}

// ---- Fonts and measuring ---------------------------------------------------------

HFONT TTextObject::CreateFontHandle(double scale, double escapement)
{
    // Builds a font for the given scale and escapement from the object's style, pitch, height and
    // name.
    const int weight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    uint8_t pitch = DEFAULT_PITCH;
    if (FFontPitch == fpFixed)
        pitch = FIXED_PITCH;
    else if (FFontPitch == fpVariable)
        pitch = VARIABLE_PITCH;
    // Circle text forces at least a 3-point font. A height above -3 is reset to -3 and the size to
    // 3, which marks the object modified.
    if (FCircleText && FFontHeight > -3) {
        SetFontHeight(-3);
        SetFontSize(3);
    }
    // The height is in logical units: FFontHeight x scale x 25.1 / 72. A height of -16 at scale 10
    // gives TruncToInt(-55.8) = -55.
    const int height = TruncToInt(FFontHeight * (scale * 25.1 * (1.0 / 72)));
    // Escapement and orientation get the same value, so each glyph turns with the baseline.
    const int esc = TruncToInt(escapement);
    return CreateFont(height, 0, esc, esc, weight, FStyle.Contains(fsItalic), FStyle.Contains(fsUnderline),
                      FStyle.Contains(fsStrikeOut), DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, pitch, FFontName);
}

const std::vector<TTextExtent>& TTextObject::LineExtents(TTextMeasurer& measurer) const
{
    TLogFont font;
    // Without a font key the cache is never reused, because Valid is stored as false further down.
    const bool named = measurer.FontKey(font);
    TExtentCache& cache = FExtentCache;
    // The whole list is reused only when both the font and the list's revision match.
    if (named && cache.Valid && cache.Revision == FLines->Revision() && cache.Font == font)
        return cache.Extents;
    const int count = FLines->Count();
    // Lines at the start and at the end that are as they were measured.
    size_t head = 0, tail = 0;
    // With the same font, unchanged lines at both ends are kept. Old lines A B C against new A X C
    // give head 1 and tail 1, so only X is measured.
    if (named && cache.Valid && cache.Font == font) {
        const size_t before = cache.Lines.size(), now = size_t(count);
        while (head < before && head < now && cache.Lines[head] == FLines->Strings(int(head)))
            ++head;
        // The tail is bounded by what the head left over, so the two never overlap: old A A
        // against new A gives head 1 and tail 0.
        while (tail < before - head && tail < now - head &&
               cache.Lines[before - 1 - tail] == FLines->Strings(int(now - 1 - tail)))
            ++tail;
    }
    std::vector<TTextExtent> extents;
    extents.reserve(size_t(count));
    // The unchanged head's extents are copied first, the middle lines are measured next, and the
    // tail's extents are copied last.
    extents.insert(extents.end(), cache.Extents.begin(), cache.Extents.begin() + ptrdiff_t(head));
    std::optional<int> blankHeight;
    for (size_t i = head; i < size_t(count) - tail; ++i) {
        const AnsiString& line = FLines->Strings(int(i));
        TTextExtent ext = measurer.TextExtent(line);
        // An empty line is as high as a blank.
        if (line.empty()) {
            // The blank is measured at most once per call, and only when an empty line occurs.
            if (!blankHeight)
                blankHeight = measurer.TextExtent(" ").cy;
            ext.cy = *blankHeight;
        }
        extents.push_back(ext);
    }
    extents.insert(extents.end(), cache.Extents.end() - ptrdiff_t(tail), cache.Extents.end());
    cache.Extents = std::move(extents);
    // The cache is valid only with a named font, and only then is the snapshot of the lines kept.
    cache.Valid = named;
    cache.Font = font;
    cache.Revision = FLines->Revision();
    cache.Lines.clear();
    if (named) {
        cache.Lines.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            cache.Lines.push_back(FLines->Strings(i));
    }
    return cache.Extents;
}

namespace {
// The left end of a line of width w (mm) in a block starting at left.
double LineLeft(TAlignment alignment, double left, double blockWidth, double w)
{
    // A centred line splits the spare width: a 30 mm line in a 40 mm block starting at left 10
    // starts at 15.
    if (alignment == taCenter)
        return left + (blockWidth - w) * 0.5;
    if (alignment == taRightJustify)
        return left + (blockWidth - w);
    return left;
}
}  // namespace

TTextObject::TStraightLayout TTextObject::LayoutStraightText(TTextMeasurer& measurer, double scale) const
{
    TStraightLayout layout;
    const double s = scale;
    const double left = GetLeft(), top = GetTop();
    // The block width is the last measured extent, so alignment depends on an earlier measurement.
    const double blockWidth = FMeasuredRight - left;
    // FRotation is in tenths of a degree: 900 becomes 90 degrees.
    const double angle = DegToRad(FRotation * 0.1);
    double maxW = 0, y = 0;
    for (const TTextExtent& ext : LineExtents(measurer)) {
        const double w = ext.cx / s;
        maxW = std::max(maxW, w);
        const double x = LineLeft(FAlignment, left, blockWidth, w);
        // Each line's top-left corner is turned about the block's top-left corner in mm, then
        // multiplied by the scale into device units.
        layout.Anchors.push_back(MmPoint(x, top + y).RotateAround(MmPoint(left, top), angle) * s);
        // Device extents become mm when divided by the scale.
        y += ext.cy / s;
    }
    layout.MeasuredRight = left + maxW;
    layout.MeasuredBottom = top + y;
    return layout;
}

void TTextObject::UpdateExtentWith(TTextMeasurer& measurer, double scale)
{
    double maxW = 0, y = 0;
    for (const TTextExtent& ext : LineExtents(measurer)) {
        maxW = std::max(maxW, ext.cx / scale);
        y += ext.cy / scale;
    }
    FMeasuredRight = GetLeft() + maxW;
    FMeasuredBottom = GetTop() + y;
    FMeasured = true;
}

void TTextObject::DrawStraightLines(TTextMeasurer& measurer, TDeviceContext& dc, double scale, bool glyphsTurn,
                                    const std::function<void(int x, int y, const AnsiString& line)>& out)
{
    const double s = scale;
    const double left = GetLeft(), top = GetTop();
    const double blockWidth = FMeasuredRight - left;
    const double angle = DegToRad(FRotation * 0.1);
    const std::vector<TTextExtent>& extents = LineExtents(measurer);
    // Where each line starts below the top (mm), summed as the layout does.
    std::vector<double> tops(extents.size() + 1);
    double maxW = 0, y = 0;
    int tallest = 0, widest = 0;
    for (size_t i = 0; i < extents.size(); ++i) {
        tops[i] = y;
        maxW = std::max(maxW, extents[i].cx / s);
        widest = std::max(widest, extents[i].cx);
        tallest = std::max(tallest, extents[i].cy);
        y += extents[i].cy / s;
    }
    // The extra entry is the block's bottom, so line i spans tops[i] to tops[i + 1].
    tops[extents.size()] = y;

    // The band of the text's own (unturned) vertical axis that the visible
    // device pixels cover, in mm below the top, widened by the tallest line
    // for glyphs that reach beyond their line, and for upright glyphs on
    // turned lines by how far the widest line reaches across that axis.
    size_t first = 0, last = extents.size();
    const QRect visible = dc.VisibleRect();
    bool invertible = false;
    // The visible device pixels are mapped back to logical units. A mapping that cannot be
    // inverted skips culling, so every line is drawn.
    const QTransform toLogical = dc.MappingTransform().inverted(&invertible);
    // An empty visible area draws no line, but the measured extent is still updated below.
    if (visible.isEmpty()) {
        last = 0;
    } else if (invertible && s > 0) {
        // Two pixels of slack are added on every side of the visible area.
        const QRectF area = QRectF(visible).adjusted(-2, -2, 2, 2);
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (const QPointF& corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            const QPointF logical = toLogical.map(corner);
            // Each corner is taken to mm, made relative to the top-left, and turned back by the
            // rotation, so its Y is a distance along the text's own vertical axis.
            const TMmPoint local = (MmPoint(logical.x() / s, logical.y() / s) - MmPoint(left, top)).Rotate(-angle);
            low = std::min(low, local.Y);
            high = std::max(high, local.Y);
        }
        // The margin is twice the tallest line plus two pixels, converted to mm.
        double margin = 2.0 * (tallest + 2) / s;
        if (!glyphsTurn)
            margin += std::abs(std::sin(angle)) * widest / s;
        low -= margin;
        high += margin;
        // Lines whose band [tops[i], tops[i + 1]] meets [low, high].
        first = size_t(std::upper_bound(tops.begin() + 1, tops.end(), low) - (tops.begin() + 1));
        last = size_t(std::upper_bound(tops.begin(), tops.end() - 1, high) - tops.begin());
        // The clamp turns a band lying beyond the text into an empty range.
        first = std::min(first, last);
    }
    for (size_t i = first; i < last; ++i) {
        const double x = LineLeft(FAlignment, left, blockWidth, extents[i].cx / s);
        const TMmPoint anchor = MmPoint(x, top + tops[i]).RotateAround(MmPoint(left, top), angle) * s;
        // Each anchor is truncated and handed with its line to out, which does the actual drawing.
        out(TruncToInt(anchor.X), TruncToInt(anchor.Y), FLines->Strings(int(i)));
    }
    // The measured extent is stored here as well, just as UpdateExtentWith stores it.
    FMeasuredRight = left + maxW;
    FMeasuredBottom = top + y;
    FMeasured = true;
}

void TTextObject::UpdateExtentOnDC(TDeviceContext& dc, double scale)
{
    // Circle text has no straight extent, so its measured fields keep their values.
    if (FCircleText)
        return;
    TDCMeasurer measurer(dc);
    UpdateExtentWith(measurer, scale);
}

void TTextObject::UpdateExtent(TCanvas& canvas, double scale)
{
    if (FCircleText)
        return;
    // The object's font replaces the canvas's own, and its size is set to ten times the object's
    // size before measuring.
    AssignToFont(canvas.Font);
    canvas.Font.SetSize(10 * FFontSize);
    TCanvasFontMeasurer measurer(canvas);
    UpdateExtentWith(measurer, scale);
}

// ---- Bounds, hit test and placement -----------------------------------------------

TMmRect TTextObject::GetBounds()
{
    // This is the unturned box from the corner to the last measured extent.
    return MmRect(GetLeft(), GetTop(), FMeasuredRight, FMeasuredBottom);
}

TMmRect TTextObject::GetOuterBounds()
{
    const TMmPoint corner = MmPoint(GetLeft(), GetTop());
    // Only the far corner is turned, so the box spans the corner and the turned far corner rather
    // than the whole turned rectangle.
    const TMmPoint q = MmPoint(FMeasuredRight, FMeasuredBottom).RotateAround(corner, DegToRad(FRotation * 0.1));
    return MmRect(corner.X, corner.Y, q.X, q.Y).Normalized();
}

bool TTextObject::HitTest(const TMmPoint& point)
{
    // An object without lines can never be hit.
    if (FLines->Count() == 0)
        return false;
    return GetOuterBounds().Contains(point);
}

bool TTextObject::HitTestWithCanvas(TCanvas& canvas, double scale, const TMmPoint& point)
{
    // Circle text is tested against its laid-out glyphs on the canvas's device context. Straight
    // text needs only its measured bounds.
    if (FCircleText)
        return HitTestCircleText(*canvas.Handle(), scale, point);
    return HitTest(point);
}

void TTextObject::PlaceDefault(TModel* face)
{
    if (face)
        PlaceOnTemplate(face->GetTemplate());
}

void TTextObject::PlaceOnTemplate(TTemplate* layout)
{
    if (!layout)
        return;
    const double w = layout->GetWidth(), h = layout->GetHeight();
    // Straight text is centred across the face. Vertically its top lands at (h - height / 2) / 2:
    // with h 118 and a height of 20 the top is 54.
    if (!FCircleText) {
        SetLeft((w - (FMeasuredRight - GetLeft())) * 0.5);
        SetTop((h - (FMeasuredBottom - GetTop()) * 0.5) * 0.5);
    } else if (w >= 50 && h >= 50) {
        layout->FitObject(*this);
    } else {
        SetLeft(0);
        SetTop(0);
        SetRight(std::max(w, 50.0));
        SetBottom(std::max(h, 50.0));
    }
}

// ---- Drawing ------------------------------------------------------------------------

void TTextObject::Draw(TCanvas& canvas, bool, const TMmPoint&, double scale)
{
    // The boolean and origin arguments are unused; the position comes from the object's own bounds
    // and the scale.
    if (FCircleText)
        DrawCircleText(canvas, scale);
    else
        DrawStraightText(canvas, scale);
}

void TTextObject::DrawSelection(TCanvas& canvas, const TMmPoint&, double scale)
{
    if (FCircleText)
        DrawCircleTextSelection(canvas, scale);
    else
        DrawStraightSelection(canvas, scale);
}

void TTextObject::DrawStraightText(TCanvas& canvas, double scale)
{
    TDeviceContext& dc = *canvas.Handle();
    // FRotation is passed as the escapement, in tenths of a degree, the same unit the anchors are
    // turned by.
    TFontSelection selection(dc, CreateFontHandle(scale, FRotation));
    const TColor oldColor = dc.SetTextColor(FFontColor);
    dc.SetBkMode(TRANSPARENT);
    TDCMeasurer measurer(dc);
    // Centred and right-aligned lines need the block's current width.
    if (FAlignment != taLeftJustify)
        UpdateExtentWith(measurer, scale);
    DrawStraightLines(measurer, dc, scale, true, [&dc](int x, int y, const AnsiString& line) {
        // The transparent background is set again before each line is written.
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(x, y, line);
    });
    // The guard restores the font at the end of the scope; the colour is restored here.
    dc.SetTextColor(oldColor);
}

void TTextObject::DrawStraightSelection(TCanvas& canvas, double scale)
{
    const TMmPoint p = MmPoint(GetLeft(), GetTop()) * scale;
    // This is the same turned far corner as in GetOuterBounds, but in device units.
    const TMmPoint q = (MmPoint(FMeasuredRight, FMeasuredBottom) * scale).RotateAround(p, DegToRad(FRotation * 0.1));
    DrawNotXorFrame(canvas, TruncToInt(p.X), TruncToInt(p.Y), TruncToInt(q.X), TruncToInt(q.Y), !FCurrent);
}

// ---- Circular text ----------------------------------------------------------------------

TCircleTextLayout::TParams TTextObject::CircleParams(double scale)
{
    TCircleTextLayout::TParams params;
    // The circle layout uses the object's stored Right and Bottom rather than the measured extent.
    params.Box = MmRect(GetLeft(), GetTop(), GetRight(), GetBottom());
    params.Scale = scale;
    params.StartAngle = FCircleTextStartAngle;
    params.Alignment = FAlignment;
    params.Outward = FCircleTextOutward;
    return params;
}

void TTextObject::DrawCircleText(TCanvas& canvas, double scale)
{
    if (FLines->Count() == 0)
        return;
    TDeviceContext& dc = *canvas.Handle();
    const TColor oldColor = dc.SetTextColor(FFontColor);
    {
        // The base font is selected for measuring. Each character then gets its own font, turned
        // by its escapement.
        TFontSelection selection(dc, CreateFontHandle(scale, FRotation));
        TDCMeasurer measurer(dc);
        const std::vector<TCircleLine> lines =
            TCircleTextLayout::Layout(measurer, LineVector(), CircleParams(scale), TCircleTextLayout::TPass::Draw);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        for (const TCircleLine& line : lines)
            for (const TCircleChar& ch : line.Chars) {
                // A new font is selected for each glyph and released within the same iteration.
                TFontSelection charFont(dc, CreateFontHandle(scale, ch.Escapement));
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextAlign(TA_LEFT | TA_TOP);
                dc.TextOut(TruncToInt(ch.Anchor.X), TruncToInt(ch.Anchor.Y), AnsiString(1, char(ch.Ch)));
            }
    }
    dc.SetTextColor(oldColor);
}

void TTextObject::DrawCircleTextSelection(TCanvas& canvas, double scale)
{
    if (FLines->Count() == 0)
        return;
    const TPenMode mode = canvas.Pen.Mode;
    const TPenStyle style = canvas.Pen.Style;
    const TColor color = canvas.Pen.Color;
    canvas.Pen.Mode = pmNotXor;
    // The pen is solid for the current object and dotted otherwise, and its colour, mode and style
    // are restored after the outlines.
    canvas.Pen.Style = FCurrent ? psSolid : psDot;
    {
        TDeviceContext& dc = *canvas.Handle();
        TFontSelection selection(dc, CreateFontHandle(scale, FRotation));
        TDCMeasurer measurer(dc);
        const std::vector<TCircleLine> lines =
            TCircleTextLayout::Layout(measurer, LineVector(), CircleParams(scale), TCircleTextLayout::TPass::Outline);
        auto to = [&](const TMmPoint& p, bool move) {
            if (move)
                canvas.MoveTo(TruncToInt(p.X), TruncToInt(p.Y));
            else
                canvas.LineTo(TruncToInt(p.X), TruncToInt(p.Y));
        };
        for (const TCircleLine& line : lines)
            for (const TCircleChar& ch : line.Chars) {
                // Each glyph's outline is the closed quadrilateral A, B, E, F.
                to(ch.A, true);
                to(ch.B, false);
                to(ch.E, false);
                to(ch.F, false);
                to(ch.A, false);
            }
    }
    canvas.Pen.Color = color;
    canvas.Pen.Mode = mode;
    canvas.Pen.Style = style;
}

bool TTextObject::HitTestCircleText(TDeviceContext& dc, double scale, const TMmPoint& point)
{
    if (FLines->Count() == 0)
        return false;
    // The hit test measures with the same base font as drawing, so it matches the drawn layout.
    TFontSelection selection(dc, CreateFontHandle(scale, FRotation));
    TDCMeasurer measurer(dc);
    return TCircleTextLayout::HitTest(measurer, LineVector(), CircleParams(scale), point);
}

// ---- Streaming --------------------------------------------------------------------------

void TTextObject::DefineProperties(TFiler& filer)
{
    TGraphicObject::DefineProperties(filer);
    // The lines and font styles are not in the property table, so they stream here under one
    // property name.
    filer.DefineProperty(
        "ObjectList", [this](TReader& r) { ReadObjectList(r); }, [this](TWriter& w) { WriteObjectList(w); }, true);
}

void TTextObject::WriteObjectList(TWriter& writer)
{
    // The format is a list of strings followed by four booleans in the order bold, italic,
    // underline, strike-out. ReadObjectList reads them in the same order.
    writer.WriteListBegin();
    for (int i = 0; i < FLines->Count(); ++i)
        writer.WriteString(FLines->Strings(i));
    writer.WriteListEnd();
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        writer.WriteBoolean(FStyle.Contains(s));
}

void TTextObject::ReadObjectList(TReader& reader)
{
    reader.ReadListBegin();
    // Read lines are appended, so any lines already present are kept ahead of them.
    while (!reader.EndOfList())
        FLines->Add(reader.ReadString());
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        TFontStyles style = FStyle;
        if (reader.ReadBoolean())
            style.Include(s);
        else
            style.Exclude(s);
        // The style is applied after each flag is read, through SetFontStyle, which does not mark
        // the object modified.
        SetFontStyle(style);
    }
}
