// The AVX2 functions are built with the target attribute so that the library runs on CPUs
// without AVX2; the kernel set offers them only to a CPU that has AVX2 and FMA.
#include "vector_range_test.h"

#include <immintrin.h>

#include <algorithm>

namespace tintcore {

namespace {

// The largest value a ratio of the table takes (100 x 255 / 1).
constexpr int32_t largestRatio = 25500;

#define TINTCORE_AVX2_FMA __attribute__((target("avx2,fma")))

// Channel c of eight 3-byte pixels (24 bytes at p) as 32-bit lanes in pixel order: pixels 0-3
// from the low 16-byte load, pixels 4-7 from the one 8 bytes further on.
TINTCORE_AVX2_FMA inline __m256i channelOf3(__m256i x, int c) {
    const auto at = [c](int byte) { return static_cast<char>(byte + c); };
    const char z = -1;
    return _mm256_shuffle_epi8(
        x, _mm256_setr_epi8(at(0), z, z, z, at(3), z, z, z, at(6), z, z, z, at(9), z, z, z, //
                            at(4), z, z, z, at(7), z, z, z, at(10), z, z, z, at(13), z, z, z));
}

struct Channels {
    __m256 blue, green, red;
};

TINTCORE_AVX2_FMA inline Channels channelsOf(const uint8_t* p, int32_t bpp) {
    if (bpp == 3) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m256i x = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        return {_mm256_cvtepi32_ps(channelOf3(x, 0)), _mm256_cvtepi32_ps(channelOf3(x, 1)),
                _mm256_cvtepi32_ps(channelOf3(x, 2))};
    }
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    return {_mm256_cvtepi32_ps(_mm256_and_si256(x, byte)),
            _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(x, 8), byte)),
            _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(x, 16), byte))};
}

TINTCORE_AVX2_FMA inline __m256 at(const std::array<float, 8>& lanes) {
    return _mm256_load_ps(lanes.data());
}

} // namespace

std::unique_ptr<VectorRangeTest> VectorRangeTest::create(const TColorRange* ranges, size_t count) {
    if (count > maxRanges)
        return nullptr;
    std::unique_ptr<VectorRangeTest> test(new VectorRangeTest);
    // A bound above every ratio keeps its meaning when limited: no ratio reaches 25501, every
    // ratio is at most 25500. Odd bounds ask for a difference of at least 1 (see the header).
    constexpr double nudge = 1.0 / 256;
    bool exact = true;
    const auto factor = [&exact](double f) {
        exact &= static_cast<double>(static_cast<float>(f)) == f;
        return static_cast<float>(f);
    };
    const auto low = [&](uint16_t lo) {
        const int32_t v = std::min<int32_t>(lo, largestRatio + 1);
        // Kept negated: the low test is then the multiply-add -factor g + 200 n, whose exact 0
        // is +0 as for the high test's factor g - 200 n.
        return factor(-(2 * v - 1 + (v & 1 ? nudge : 0.0)));
    };
    const auto high = [&](uint16_t hi) {
        const int32_t v = std::min<int32_t>(hi, largestRatio);
        return factor(2 * v + 1 - (v & 1 ? nudge : 0.0));
    };
    const auto lanes = [](float v) {
        Lanes l;
        l.fill(v);
        return l;
    };
    for (size_t k = 0; k < count; ++k) {
        const TColorRange& r = ranges[k];
        test->ranges_[k] = {lanes(low(r.RedGreenLow)),
                            lanes(high(r.RedGreenHigh)),
                            lanes(low(r.BlueGreenLow)),
                            lanes(high(r.BlueGreenHigh)),
                            lanes(static_cast<float>(r.BrightnessLow)),
                            lanes(static_cast<float>(r.BrightnessHigh))};
    }
    if (!exact)
        return nullptr;
    test->count_ = count;
    return test;
}

TINTCORE_AVX2_FMA inline uint8_t VectorRangeTest::matches8(const uint8_t* pixels,
                                                           int32_t bpp) const {
    const Channels c = channelsOf(pixels, bpp);
    const __m256 largest = _mm256_max_ps(c.blue, _mm256_max_ps(c.green, c.red));
    const __m256 green = _mm256_max_ps(c.green, _mm256_set1_ps(1.0f));
    const __m256 red200 = _mm256_mul_ps(c.red, _mm256_set1_ps(200.0f));
    const __m256 blue200 = _mm256_mul_ps(c.blue, _mm256_set1_ps(200.0f));
    // The sign bit of a lane stays set while no range has held its pixel.
    __m256 outside = _mm256_set1_ps(-0.0f);
    for (size_t k = 0; k < count_; ++k) {
        const Range& r = ranges_[k];
        const __m256 redGreen = _mm256_or_ps(_mm256_fmadd_ps(at(r.rgLow), green, red200),
                                             _mm256_fmsub_ps(at(r.rgHigh), green, red200));
        const __m256 blueGreen = _mm256_or_ps(_mm256_fmadd_ps(at(r.bgLow), green, blue200),
                                              _mm256_fmsub_ps(at(r.bgHigh), green, blue200));
        const __m256 brightness = _mm256_or_ps(_mm256_sub_ps(largest, at(r.brightnessLow)),
                                               _mm256_sub_ps(at(r.brightnessHigh), largest));
        outside =
            _mm256_and_ps(outside, _mm256_or_ps(_mm256_or_ps(redGreen, blueGreen), brightness));
    }
    // Lane i is pixel i; the mask byte wants pixel 0 in its top bit.
    const __m256 reversed =
        _mm256_permutevar8x32_ps(outside, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    return static_cast<uint8_t>(~_mm256_movemask_ps(reversed));
}

TINTCORE_AVX2_FMA void VectorRangeTest::markGroupsAvx2Fma(const VectorRangeTest& test,
                                                          const uint8_t* pixels, int32_t bpp,
                                                          int32_t bytes, uint8_t* maskBytes,
                                                          Sweep sweep) {
    const BlockWalk walk(bytes, 1, sweep);
    for (int32_t k = 0; k < walk.count; ++k) {
        const int32_t i = walk.at(k);
        maskBytes[i] = static_cast<uint8_t>(
            maskBytes[i] | test.matches8(pixels + static_cast<ptrdiff_t>(i) * 8 * bpp, bpp));
    }
}

} // namespace tintcore
