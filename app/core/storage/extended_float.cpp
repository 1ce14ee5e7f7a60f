/*
 * Builds and reads the 10-byte extended format with arithmetic on the value instead of copying its
 * memory. EncodeExtended deals with NaN, infinity and zero first, since the frexp step needs a
 * finite, nonzero value, then splits the rest into exponent and mantissa. DecodeExtended reverses
 * this by scaling the mantissa as an integer.
 */
#include "extended_float.h"

#include <cmath>
#include <limits>

namespace varnell {

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;

void put(uint8_t* bytes, uint64_t mantissa, unsigned signAndExponent) {
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    bytes[8] = static_cast<uint8_t>(signAndExponent);
    bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
}

} // namespace

void EncodeExtended(long double value, uint8_t bytes[kExtendedSize]) {
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    const unsigned sign = std::signbit(value) ? 0x8000u : 0u;
    if (std::isnan(value)) {
        put(bytes, kIntegerBit | (kIntegerBit >> 1), sign | kMaxExponent); // quiet NaN
        return;
    }
    if (std::isinf(value)) {
        put(bytes, kIntegerBit, sign | kMaxExponent);
        return;
    }
    if (value == 0) {
        put(bytes, 0, sign);
        return;
    }
    int exponent = 0;
    // |value| = fraction * 2^exponent with 0.5 <= fraction < 1.
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    // frexp's fraction starts at 0.5 but the format's mantissa at 1, hence the - 1. For 1.0, frexp
    // gives 0.5 and exponent 1, so biased is 16383 and the mantissa is 0.5 * 2^64 = 2^63, the
    // integer bit alone.
    int biased = exponent - 1 + kBias;
    int shift = 64;
    if (biased <= 0) { // too small for a normal number: a denormal with exponent field 0
        shift += biased - 1;
        biased = 0;
    }
    if (biased >= kMaxExponent) { // beyond the format's range (only where long double is wider)
        put(bytes, kIntegerBit, sign | kMaxExponent);
        return;
    }
    const long double scaled = std::ldexp(fraction, shift);
    uint64_t mantissa = 0;
    if (scaled >= std::ldexp(1.0L, 64))
        mantissa = std::numeric_limits<uint64_t>::max();
    else
        mantissa = static_cast<uint64_t>(std::nearbyint(scaled));
    put(bytes, mantissa, sign | static_cast<unsigned>(biased));
}

long double DecodeExtended(const uint8_t bytes[kExtendedSize]) {
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= uint64_t(bytes[i]) << (8 * i);
    const unsigned signAndExponent = unsigned(bytes[8]) | unsigned(bytes[9]) << 8;
    const bool negative = (signAndExponent & 0x8000u) != 0;
    const int biased = static_cast<int>(signAndExponent & kMaxExponent);
    long double value = 0;
    if (biased == kMaxExponent) {
        // The shift drops the integer bit: infinity has no other mantissa bit set, a NaN has.
        value = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // The mantissa counts units of 2^-63, hence the - 63. Exponent field 0 uses the scale of
        // field 1, matching the reduced shift in EncodeExtended.
        const int exponent = (biased == 0 ? 1 : biased) - kBias - 63;
        value = std::ldexp(static_cast<long double>(mantissa), exponent);
    }
    return negative ? -value : value;
}

} // namespace varnell
