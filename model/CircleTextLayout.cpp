#include "model/CircleTextLayout.h"
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;

bool IsFinite(const TMmPoint& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// An empty line is measured as one blank, for its height.
TTextExtent MeasureLine(TTextMeasurer& measurer, const AnsiString& line)
{
    return measurer.TextExtent(line.empty() ? AnsiString(" ") : line);
}

}  // namespace

TMmPoint TCircleTextLayout::Centre(const TMmRect& box)
{
    return TMmPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
}

double TCircleTextLayout::OuterRadius(const TMmRect& box)
{
    return Centre(box).X - box.Left;
}

double TCircleTextLayout::LineStartAngle(TAlignment alignment, double a0, double span0, double width,
                                         double innerRadius)
{
    switch (alignment) {
    case taCenter:
        return a0 + span0 / 2 - (width / 2) / innerRadius;
    case taRightJustify:
        return a0 + span0 - width / innerRadius;
    default:
        return a0;
    }
}

std::vector<TCircleLine> TCircleTextLayout::Layout(TTextMeasurer& measurer, const std::vector<AnsiString>& lines,
                                                   const TParams& params, TPass pass)
{
    std::vector<TCircleLine> result;
    const double s = params.Scale;
    const TMmPoint c = Centre(params.Box);
    const double r0 = OuterRadius(params.Box);
    double heightSum = 0;   // heights of the lines laid out so far
    double leadingSum = 0;  // their leadings (drawing only)
    double span0 = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TTextExtent ext = MeasureLine(measurer, lines[i]);
        const double w = ext.cx / s;
        const double h = ext.cy / s;
        if (pass == TPass::Draw) {
            if (i == 0)
                span0 = w / (r0 - h);
            if (!(r0 - (h + leadingSum) > 0))
                break;
        } else {
            if (!(r0 - h > 0))
                break;
            if (i == 0)
                span0 = w / (r0 - h);
        }
        TCircleLine line;
        line.Text = lines[i];
        line.Width = w;
        line.Height = h;
        line.Radius = r0 - heightSum;
        line.StartAngle = LineStartAngle(params.Alignment, params.StartAngle, span0, w, line.Radius - h);
        const double lead = measurer.Leading() / s;
        if (pass == TPass::Draw)
            leadingSum += lead;
        line.Chars = LayoutLine(measurer, lines[i], line.StartAngle, c, line.Radius, lead, s, params.Outward, pass);
        result.push_back(std::move(line));
        heightSum += h;
    }
    return result;
}

// The cell of character k, before turning, lies on the horizontal through
// the centre, from r - lead - h to r - lead, half its width above and below:
//   A (inner, below), B (inner, above), E (outer, above), F (outer, below).
// Drawing turns the cells about the exact centre, the outline about the
// centre truncated to whole millimetres; the cells themselves are always
// built on the truncated centre.
std::vector<TCircleChar> TCircleTextLayout::LayoutLine(TTextMeasurer& measurer, const AnsiString& line, double a,
                                                       const TMmPoint& centre, double r, double lead, double scale,
                                                       bool outward, TPass pass)
{
    std::vector<TCircleChar> chars;
    const double s = scale;
    const TTextExtent ext = MeasureLine(measurer, line);
    const double w = ext.cx / s;
    const double h = ext.cy / s;
    const double q = r - h;
    const double sign = outward ? -1.0 : 1.0;
    const double extra = outward ? Pi : 0.0;
    if (outward)
        a += w / q;
    const double cx = std::trunc(centre.X);
    const double cy = std::trunc(centre.Y);
    const TMmPoint turnCentre = pass == TPass::Draw ? centre : TMmPoint(cx, cy);
    const double inner = cx + r - h - lead;
    const double outer = cx + r - lead;
    chars.reserve(line.size());
    for (size_t k = 0; k < line.size(); ++k) {
        const double half = measurer.TextExtent(line.substr(k, 1)).cx / s / 2;
        const double m = measurer.TextExtent(line.substr(0, k + 1)).cx / s - half;
        if ((m + half) / q > TwoPi)
            break;  // the line would overlap its own start
        TCircleChar ch;
        ch.Ch = static_cast<unsigned char>(line[k]);
        ch.Angle = a + sign * m / q;
        ch.A = TMmPoint(inner, cy + half).RotateAround(turnCentre, ch.Angle) * s;
        ch.B = TMmPoint(inner, cy - half).RotateAround(turnCentre, ch.Angle) * s;
        ch.E = TMmPoint(outer, cy - half).RotateAround(turnCentre, ch.Angle) * s;
        ch.F = TMmPoint(outer, cy + half).RotateAround(turnCentre, ch.Angle) * s;
        // A circle through the centre (inner radius 0) has no defined angles.
        if (!std::isfinite(ch.Angle) || !IsFinite(ch.A) || !IsFinite(ch.B) || !IsFinite(ch.E) || !IsFinite(ch.F))
            continue;
        const TMmPoint d = ch.B - ch.A;
        // A character without width has no direction of its own: it takes
        // the direction of its circle.
        const double phi = (d.X != 0 || d.Y != 0) ? std::atan2(-d.Y, d.X) + extra : ch.Angle + Pi / 2 + extra;
        ch.Escapement = phi * 180.0 / Pi * 10;
        ch.Anchor = outward ? ch.E : ch.A;
        chars.push_back(ch);
    }
    return chars;
}

bool TCircleTextLayout::HitTest(TTextMeasurer& measurer, const std::vector<AnsiString>& lines, const TParams& params,
                                const TMmPoint& p)
{
    const double s = params.Scale;
    const TMmPoint c = Centre(params.Box);
    const double r0 = OuterRadius(params.Box);
    double heightSum = 0;
    double span0 = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TTextExtent ext = MeasureLine(measurer, lines[i]);
        const double w = ext.cx / s;
        const double h = ext.cy / s;
        if (!(r0 - h > 0))
            return false;
        if (i == 0)
            span0 = w / (r0 - h);
        const double r = r0 - heightSum;
        const double a = LineStartAngle(params.Alignment, params.StartAngle, span0, w, r - h);
        if (HitTestLine(p, c, r, a, w, h))
            return true;
        heightSum += h;
    }
    return false;
}

bool TCircleTextLayout::HitTestLine(const TMmPoint& p, const TMmPoint& c, double r, double a, double w, double h)
{
    if (SameMmValue(r, 0))
        return false;
    const double d = c.DistanceTo(p);
    if (d > r || d < r - h)
        return false;
    const double span = w / (r - h);
    if (span >= TwoPi)
        return true;
    // The start angle is brought into [0, 2 pi) first: centred and
    // right-aligned inner lines start below 0, and their arc must still be
    // found where it wraps past 2 pi.
    double start = std::fmod(a, TwoPi);
    if (start < 0)
        start += TwoPi;
    double end = std::fmod(start + span, TwoPi);
    if (end < 0 || end < start)
        end += TwoPi;
    const TMmPoint v = p - c;
    double theta = std::fmod(std::atan2(-v.Y, v.X), TwoPi);
    if (theta < 0)
        theta += TwoPi;
    if (start <= theta && theta <= end)
        return true;
    return start <= theta + TwoPi && theta + TwoPi <= end;
}
