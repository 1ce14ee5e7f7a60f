#pragma once
// Moves of 24-bit pixels shared by the transforms and the resamplers.

#include <bit>
#include <cstdint>
#include <cstring>

namespace varnell::pixel {

static_assert(std::endian::native == std::endian::little, "pixels are packed little-endian");

inline void Copy3(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// Moves a pixel as four bytes, reading and writing the byte after it: only for pixels whose
// next byte exists and is written again afterwards.
inline void Copy4(uint8_t* to, const uint8_t* from) {
    uint32_t v;
    std::memcpy(&v, from, 4);
    std::memcpy(to, &v, 4);
}

// Four pixels, each read as four bytes (the fourth belonging to whatever follows it, which
// must exist), written as exactly the 12 bytes of a run.
inline void Pack4(uint8_t* to, const uint8_t* p0, const uint8_t* p1, const uint8_t* p2,
                  const uint8_t* p3) {
    uint32_t a, b, c, d;
    std::memcpy(&a, p0, 4);
    std::memcpy(&b, p1, 4);
    std::memcpy(&c, p2, 4);
    std::memcpy(&d, p3, 4);
    const uint32_t w0 = (a & 0xFFFFFF) | b << 24;
    const uint32_t w1 = (b >> 8 & 0xFFFF) | c << 16;
    const uint32_t w2 = (c >> 16 & 0xFF) | d << 8;
    std::memcpy(to, &w0, 4);
    std::memcpy(to + 4, &w1, 4);
    std::memcpy(to + 8, &w2, 4);
}

} // namespace varnell::pixel
