#pragma once
// Layer selection's vector test: a few colour ranges tested on eight pixels at once (AVX2 with
// FMA), giving exactly the answer of the ratio table, so that no table is looked up per pixel.
//
// A range holds a pixel when Round(100 r / g) and Round(100 b / g) lie in its ratio bounds and
// the largest channel in its brightness bounds; the ratio table takes g = 0 as 1, which gives
// the same 100 r. With halves rounded to even,
//   Round(100 r / g) >= lo  exactly when  D = 200 r - (2 lo - 1) g >= (lo odd ? 1 : 0),
//   Round(100 r / g) <= hi  exactly when  E = (2 hi + 1) g - 200 r >= (hi odd ? 1 : 0),
// since 100 r / g lies on a half exactly when 200 r = (2 k + 1) g. With the bounds limited to
// what a ratio can be (at most 25500), every term is an integer below 2^24, exact in single
// precision. Each test is made a sign: D >= 0 is the sign of D itself (an exact 0 is +0), and
// D >= 1 the sign of D - g / 256, which the factor 2 lo - 1 + 1 / 256 gives in the same fused
// multiply-add (0 < g / 256 < 1, and the factor is exact in single precision); likewise for E.
// A pixel is then in a range when none of its six values has the sign bit set.

#include "kernel_set.h"
#include "tintcore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tintcore {

class VectorRangeTest {
public:
    static constexpr size_t maxRanges = 8;

    // Null for more than maxRanges ranges, or bounds whose factors single precision cannot
    // hold.
    static std::unique_ptr<VectorRangeTest> create(const TColorRange* ranges, size_t count);

    // The mask bytes of `bytes` groups of eight pixels (pixel 0 in bit 7 of the first byte),
    // ORed into maskBytes; reads 24 bytes a group of 3-byte pixels or 32 of 4-byte ones and
    // nothing beyond. Backward takes the groups from the last (see Sweep). A RangeGroupsKernel,
    // only for a CPU with AVX2 and FMA.
    static void markGroupsAvx2Fma(const VectorRangeTest& test, const uint8_t* pixels, int32_t bpp,
                                  int32_t bytes, uint8_t* maskBytes, Sweep sweep);

private:
    uint8_t matches8(const uint8_t* pixels, int32_t bpp) const;

    // The factors of g of the ratio bounds (the low ones negated), and the brightness bounds, each
    // in all eight lanes so that the vector instructions take them straight from memory.
    using Lanes = std::array<float, 8>;
    struct alignas(32) Range {
        Lanes rgLow, rgHigh, bgLow, bgHigh;
        Lanes brightnessLow, brightnessHigh;
    };
    std::array<Range, maxRanges> ranges_{};
    size_t count_ = 0;
};

} // namespace tintcore
