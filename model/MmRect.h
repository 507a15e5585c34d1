#pragma once
// A rectangle on a label, in millimetres. It is not kept normalised;
// Intersects and Contains expect normalised rectangles and are closed
// (touching counts, the border is inside).
#include "model/MmPoint.h"
#include <algorithm>
#include <cmath>

// The tolerance of every comparison of bounds: strictly below 0.0001 mm.
inline bool SameMmValue(double a, double b)
{
    return std::fabs(a - b) < 0.0001;
}

struct TMmRect {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;

    TMmRect() = default;
    TMmRect(const TMmRect&) = default;
    TMmRect(double left, double top, double right, double bottom) : Left(left), Top(top), Right(right), Bottom(bottom)
    {}
    TMmRect& operator=(const TMmRect&) = default;

    // Equal within SameMmValue on all four sides; a rectangle always equals
    // itself.
    bool operator==(const TMmRect& b) const
    {
        if (&b == this)
            return true;
        return SameMmValue(Left, b.Left) && SameMmValue(Top, b.Top) && SameMmValue(Right, b.Right) &&
               SameMmValue(Bottom, b.Bottom);
    }
    TMmRect operator+(const TMmPoint& p) const { return TMmRect(Left + p.X, Top + p.Y, Right + p.X, Bottom + p.Y); }
    TMmRect operator*(double f) const { return TMmRect(Left * f, Top * f, Right * f, Bottom * f); }
    TMmRect operator/(double f) const { return TMmRect(Left / f, Top / f, Right / f, Bottom / f); }

    TMmRect Normalized() const
    {
        return TMmRect(std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom));
    }
    bool Intersects(const TMmRect& b) const
    {
        return !(b.Left > Right || b.Right < Left || b.Top > Bottom || b.Bottom < Top);
    }
    bool Contains(const TMmPoint& p) const { return Left <= p.X && p.X <= Right && Top <= p.Y && p.Y <= Bottom; }
};

inline TMmRect MmRect(double left, double top, double right, double bottom)
{
    return TMmRect(left, top, right, bottom);
}
