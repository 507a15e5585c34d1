#pragma once
// The 10-byte x87 extended-precision format of component streams, converted
// by hand (long double is not 80-bit everywhere): 64-bit mantissa with an
// explicit integer bit (bytes 0-7, little-endian), then sign and 15-bit
// exponent biased by 16383 (bytes 8-9).
#include <cstdint>

// Exact: every double, subnormals included, has an extended equal to it.
void DoubleToExtended(double value, uint8_t out[10]);

// Rounds to the nearest double, ties to even. Throws Exception for
// infinities, NaNs, unnormals (exponent not zero, integer bit clear) and
// values beyond the range of a double; values below it become (signed) zero
// or subnormals.
double ExtendedToDouble(const uint8_t in[10]);
