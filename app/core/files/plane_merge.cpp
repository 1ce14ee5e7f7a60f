/*
 * Interleaves separate red, green and blue lines into pixels of blue, green, red. The entry point
 * picks a path by what the CPU offers: the vector path shuffles 16 pixels at a time and leaves the
 * remainder to the scalar loop, which also serves as the path for older CPUs. The shuffle table
 * and the order in which the planes are loaded belong together and must be changed together.
 */
#include "plane_merge.h"

#include "app/core/picture/cpu_features.h"
#include "app/core/picture/shuffle_table.h"

#include <array>
#include <immintrin.h>

namespace varnell::pixel {

namespace {

void mergeScalar(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* dst,
                 int32_t width) {
    for (int32_t x = 0; x < width; ++x, dst += 3) {
        dst[0] = blue[x];
        dst[1] = green[x];
        dst[2] = red[x];
    }
}

// Output byte o of 16 pixels is channel o % 3 (0 blue, 1 green, 2 red) of pixel o / 3; the
// inputs are the blue, green and red planes.
constexpr ShuffleTable kPlaces = MakeShuffleTable([](int o) { return 16 * (o % 3) + o / 3; });

__attribute__((target("ssse3"))) void mergeSsse3(const uint8_t* red, const uint8_t* green,
                                                 const uint8_t* blue, uint8_t* dst, int32_t width) {
    const ShuffleMasks masks = LoadShuffles(kPlaces);
    int32_t x = 0;
    // Each turn reads 16 bytes per plane and writes 48, all within the line. Width 20 takes one
    // turn and leaves 4 pixels to mergeScalar.
    for (; x + 16 <= width; x += 16, dst += 48) {
        // Blue, green, red is the numbering in kPlaces: output byte 4 is the green of pixel 1,
        // hence input byte 16 + 1 = 17.
        const __m128i planes[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + x)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(green + x)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(red + x))};
        __m128i out[3];
        Shuffle48(planes, masks, out);
        for (int block = 0; block < 3; ++block)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * block), out[block]);
    }
    mergeScalar(red + x, green + x, blue + x, dst, width - x);
}

} // namespace

void mergePlanes(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* dst,
                 int32_t width) {
    // mergeSsse3 is compiled for SSSE3 regardless of the build's target, so it must not be reached
    // without this test.
    if (cpu::hasSsse3())
        mergeSsse3(red, green, blue, dst, width);
    else
        mergeScalar(red, green, blue, dst, width);
}

} // namespace varnell::pixel
