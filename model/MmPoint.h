#pragma once
// A point or vector on a label, in millimetres; y grows downwards. Angles
// are radians, counter-clockwise as seen on the page.
#include <cmath>

struct TMmPoint {
    double X = 0.0;
    double Y = 0.0;

    TMmPoint() = default;
    TMmPoint(const TMmPoint&) = default;
    TMmPoint(double x, double y) : X(x), Y(y) {}
    TMmPoint& operator=(const TMmPoint&) = default;

    TMmPoint operator+(const TMmPoint& b) const { return TMmPoint(X + b.X, Y + b.Y); }
    TMmPoint operator-(const TMmPoint& b) const { return TMmPoint(X - b.X, Y - b.Y); }
    TMmPoint operator*(double f) const { return TMmPoint(X * f, Y * f); }
    TMmPoint operator/(double f) const { return TMmPoint(X / f, Y / f); }
    // Exact comparison, without tolerance.
    bool operator!=(const TMmPoint& b) const
    {
        if (&b == this)
            return false;
        return !(X == b.X && Y == b.Y);
    }

    double Length() const { return std::sqrt(X * X + Y * Y); }
    double DistanceTo(const TMmPoint& q) const { return (q - *this).Length(); }
    // Turned by a: (1, 0) turned by pi/2 points to the top of the page.
    TMmPoint Rotate(double a) const
    {
        double s = std::sin(-a);
        double c = std::cos(-a);
        return TMmPoint(X * c - Y * s, X * s + Y * c);
    }
    TMmPoint RotateAround(const TMmPoint& centre, double a) const { return (*this - centre).Rotate(a) + centre; }
};

inline TMmPoint MmPoint(double x, double y)
{
    return TMmPoint(x, y);
}
