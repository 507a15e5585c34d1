#pragma once
// Conversion of a double to a device integer (coordinate, font height,
// escapement): truncation toward zero. Values beyond the int range saturate
// and NaN becomes 0, so a value read from a file never reaches undefined
// behaviour.
#include <climits>
#include <cmath>

inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}
