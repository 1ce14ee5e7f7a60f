#pragma once
// Interleaving of three 8-bit colour planes into 24-bit pixels, as PCX files store them: one
// line of red, one of green, one of blue.

#include <cstdint>

namespace varnell::pixel {

// Writes width pixels b, g, r from the planes. Uses SSSE3 byte shuffles where the CPU has them.
void mergePlanes(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* dst,
                 int32_t width);

} // namespace varnell::pixel
