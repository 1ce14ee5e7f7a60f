#pragma once
// The 80-bit extended floating-point format as stored in records and settings: a 64-bit
// mantissa with an explicit integer bit in bytes 0..7, then the 15-bit biased exponent and the
// sign in bytes 8..9, little-endian. The bytes are built from the value's parts, so the result
// does not depend on how the compiler lays out long double in memory.

#include <cstdint>

namespace varnell {

constexpr int kExtendedSize = 10;

void EncodeExtended(long double value, uint8_t bytes[kExtendedSize]);
long double DecodeExtended(const uint8_t bytes[kExtendedSize]);

} // namespace varnell
