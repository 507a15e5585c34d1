/*
 * Converts between doubles and the 10-byte extended layout by bit manipulation. DoubleToExtended
 * rebiases the exponent and shifts the 52-bit fraction under an explicit integer bit.
 * ExtendedToDouble normalises the 64-bit mantissa, finds its leading exponent, and rounds it to a
 * normal or subnormal double, ties to even.
 */
#include "platform/streams/ExtendedFloat.h"
#include "platform/Exception.h"
#include <bit>
#include <cstring>

namespace {
void PutLE(uint8_t* out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = uint8_t(v >> (8 * i));
}
}

void DoubleToExtended(double value, uint8_t out[10])
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const unsigned sign = unsigned(bits >> 63);
    const int exp = int((bits >> 52) & 0x7FF);
    const uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
    uint64_t mantissa = 0;
    unsigned biased = 0;
    if (exp == 0x7FF) {
        // Infinity or NaN: keep the payload.
        biased = 0x7FFF;
        mantissa = (uint64_t(1) << 63) | (frac << 11);
    } else if (exp != 0) {
        biased = unsigned(exp - 1023 + 16383);
        // For example, 1.0 has exp 1023, so biased becomes 16383 and mantissa becomes 2^63.
        mantissa = ((uint64_t(1) << 52) | frac) << 11;
    } else if (frac != 0) {
        // Subnormal double: normalise, the extended range holds it.
        const int lz = std::countl_zero(frac);
        mantissa = frac << lz;
        // Each unit of frac is worth 2^-1074, so the leading bit's exponent is (63-lz)-1074. For
        // example, frac 1 gives lz 63, biased 15309 and mantissa 2^63.
        biased = unsigned((63 - lz) - 1074 + 16383);
    }
    PutLE(out, mantissa, 8);
    PutLE(out + 8, (sign << 15) | biased, 2);
}

double ExtendedToDouble(const uint8_t in[10])
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | in[i];
    const unsigned se = unsigned(in[8]) | (unsigned(in[9]) << 8);
    const uint64_t sign = uint64_t(se >> 15) << 63;
    const int biased = int(se & 0x7FFF);

    if (biased == 0x7FFF)
        throw Exception("Invalid floating point value");
    if (biased != 0 && !(mantissa >> 63))
        throw Exception("Invalid floating point value");
    if (mantissa == 0)
        return std::bit_cast<double>(sign);

    // value = mantissa * 2^(e - 16383 - 63), denormals using e = 1.
    const int lz = std::countl_zero(mantissa);
    mantissa <<= lz;
    // For example, 1.0 has biased 16383 and lz 0, which gives x = 0.
    const int x = (biased == 0 ? 1 : biased) - 16383 - lz;  // exponent of the leading bit
    if (x > 1023)
        throw Exception("Floating point overflow");

    int shift = 11;
    uint64_t expField = 0;
    if (x >= -1022)
        expField = uint64_t(x + 1023);
    else
        shift = 11 + (-1022 - x);

    uint64_t q = 0;
    if (shift < 64) {
        q = mantissa >> shift;
        const uint64_t rem = mantissa & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        // Round half to even on the bits shifted out. A carry can lift q to 2^53, or from
        // subnormal to 2^52.
        if (rem > half || (rem == half && (q & 1)))
            ++q;
    } else if (shift == 64) {
        // Only the rounding decides between zero and the smallest subnormal.
        const uint64_t half = uint64_t(1) << 63;
        // Exactly half rounds to zero, the even choice.
        if (mantissa > half)
            q = 1;
    }
    // A shift beyond 64 leaves q at 0, which gives a signed zero.
    uint64_t bits;
    if (expField != 0)
        bits = (expField << 52) + (q - (uint64_t(1) << 52));  // a carry moves into the exponent
    else
        bits = q;  // subnormal; q == 2^52 is the smallest normal
    // A carry out of exponent 2046 produces the all-ones exponent, which would be infinity.
    if (((bits >> 52) & 0x7FF) == 0x7FF)
        throw Exception("Floating point overflow");
    return std::bit_cast<double>(bits | sign);
}
