#pragma once
// Layout of text set along concentric circles: the first line on the outer
// circle of a box, each further line inside the previous one, every
// character turned to follow its circle. The layout only measures through a
// TTextMeasurer, so drawing, outlining and hit-testing share it and tests can
// run it with fixed metrics.
#include "model/MmRect.h"
#include "model/TextMeasurer.h"
#include "platform/text/AnsiString.h"
#include <vector>

enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// One laid-out character; corners and anchor in device units.
struct TCircleChar {
    unsigned char Ch = 0;
    double Angle = 0;       // angle of the character's middle, radians
    TMmPoint A, B, E, F;    // turned cell corners (inner/outer, see CircleTextLayout.cpp)
    TMmPoint Anchor;        // reference point for drawing: A (inward) or E (outward)
    double Escapement = 0;  // tenths of a degree, the character's baseline angle
};

// One laid-out line.
struct TCircleLine {
    AnsiString Text;
    double Width = 0;       // mm
    double Height = 0;      // mm
    double Radius = 0;      // outer radius of the line's band, mm
    double StartAngle = 0;  // start of the line's arc, radians
    std::vector<TCircleChar> Chars;
};

class TCircleTextLayout {
public:
    // Which pass lays out: drawing stops on height plus accumulated leading
    // and turns cells about the exact centre; the outline stops on the
    // height alone and turns cells about the centre truncated to whole mm.
    enum class TPass { Draw, Outline };

    struct TParams {
        TMmRect Box;            // the object's stored bounds, mm
        double Scale = 1;       // device units per mm
        double StartAngle = 0;  // radians
        TAlignment Alignment = taLeftJustify;
        bool Outward = false;
    };

    // Centre and outer radius of the box.
    static TMmPoint Centre(const TMmRect& box);
    static double OuterRadius(const TMmRect& box);

    // Start angle of a line from the first line's span, the line's width and
    // its inner radius.
    static double LineStartAngle(TAlignment alignment, double a0, double span0, double width, double innerRadius);

    // Lays out every line that the pass reaches.
    static std::vector<TCircleLine> Layout(TTextMeasurer& measurer, const std::vector<AnsiString>& lines,
                                           const TParams& params, TPass pass);

    // Lays out the characters of one line starting at angle a on the circle
    // of radius r (mm) about centre, with lead (mm) between cell and radius.
    static std::vector<TCircleChar> LayoutLine(TTextMeasurer& measurer, const AnsiString& line, double a,
                                               const TMmPoint& centre, double r, double lead, double scale,
                                               bool outward, TPass pass);

    // Whether point p (mm) lies on the band of any line.
    static bool HitTest(TTextMeasurer& measurer, const std::vector<AnsiString>& lines, const TParams& params,
                        const TMmPoint& p);

    // Whether p lies on the band from r - h to r about c within the arc that
    // starts at angle a and covers w / (r - h).
    static bool HitTestLine(const TMmPoint& p, const TMmPoint& c, double r, double a, double w, double h);
};
