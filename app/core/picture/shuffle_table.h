#pragma once
// Byte shuffles that build 48 bytes (three 16-byte registers) out of three 16-byte registers,
// for moving 16 pixels of 3 bytes at once: entry [j][r] of a table brings to output register
// j what input register r holds for it; the other places of each shuffle give zero.

#include <array>
#include <cstdint>
#include <immintrin.h>

namespace varnell::pixel {

using ShuffleTable = std::array<std::array<std::array<int8_t, 16>, 3>, 3>;

// sourceOf(o) is the input byte (16 x register + place) that output byte o (0 .. 47) takes.
template <typename SourceOf> constexpr ShuffleTable MakeShuffleTable(SourceOf sourceOf) {
    ShuffleTable table{};
    for (int j = 0; j < 3; ++j)
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 16; ++k) {
                const int i = sourceOf(16 * j + k);
                table[j][r][k] = i / 16 == r ? static_cast<int8_t>(i % 16) : int8_t(-128);
            }
    return table;
}

// A table's shuffles in registers, loaded once before a loop: pixel stores may alias the
// table, so masks read inside the loop would be read again for every block.
struct ShuffleMasks {
    __m128i m[3][3];
};

__attribute__((target("ssse3"))) inline ShuffleMasks LoadShuffles(const ShuffleTable& table) {
    ShuffleMasks masks;
    for (int j = 0; j < 3; ++j)
        for (int r = 0; r < 3; ++r)
            masks.m[j][r] = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(table[size_t(j)][size_t(r)].data()));
    return masks;
}

// The 48 output bytes from the three input registers.
__attribute__((target("ssse3"))) inline void
Shuffle48(const __m128i (&in)[3], const ShuffleMasks& masks, __m128i (&out)[3]) {
    for (int j = 0; j < 3; ++j)
        out[j] = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(in[0], masks.m[j][0]),
                                           _mm_shuffle_epi8(in[1], masks.m[j][1])),
                              _mm_shuffle_epi8(in[2], masks.m[j][2]));
}

} // namespace varnell::pixel
