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

// The same for a 64-bit integer.
inline long long TruncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; LLONG_MAX is not.
    if (value >= 9223372036854775808.0)
        return LLONG_MAX;
    if (value <= double(LLONG_MIN))
        return LLONG_MIN;
    return static_cast<long long>(value);
}
