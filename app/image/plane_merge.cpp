/*
 * Interleaves three separate 8-bit colour planes into one row of 3-byte pixels stored blue, green,
 * red. mergePlanes chooses on each call between a plain loop and an SSSE3 loop that writes the
 * same bytes 16 pixels at a time. The vector loop reads its shuffle masks from a table built at
 * compile time and leaves the rest of the row to the plain loop.
 */
#include "app/image/plane_merge.h"

#include "app/image/cpu_features.h"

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

// The shuffle that brings plane `channel` (0 blue, 1 green, 2 red) of 16 pixels to its places
// in output block `block` of the 48 bytes; the other places get zero.
constexpr std::array<int8_t, 16> placesOf(int block, int channel) {
    std::array<int8_t, 16> m{};
    for (int j = 0; j < 16; ++j) {
        const int at = 16 * block + j;
        // Output byte `at` belongs to pixel at / 3; an index with its top bit set, such as -128,
        // makes the shuffle write zero. Block 1, channel 0, j = 2 gives at = 18, so that byte
        // comes from blue[6].
        m[j] = at % 3 == channel ? static_cast<int8_t>(at / 3) : static_cast<int8_t>(-128);
    }
    return m;
}

constexpr std::array<std::array<std::array<int8_t, 16>, 3>, 3> kPlaces = [] {
    std::array<std::array<std::array<int8_t, 16>, 3>, 3> all{};
    for (int block = 0; block < 3; ++block)
        for (int channel = 0; channel < 3; ++channel)
            all[block][channel] = placesOf(block, channel);
    return all;
}();

// The attribute lets this one function use SSSE3 whatever the build flags, so it may run only
// after cpu::hasSsse3() has returned true.
__attribute__((target("ssse3"))) void mergeSsse3(const uint8_t* red, const uint8_t* green,
                                                 const uint8_t* blue, uint8_t* dst, int32_t width) {
    auto mask = [](int block, int channel) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPlaces[block][channel].data()));
    };
    const __m128i m[3][3] = {{mask(0, 0), mask(0, 1), mask(0, 2)},
                             {mask(1, 0), mask(1, 1), mask(1, 2)},
                             {mask(2, 0), mask(2, 1), mask(2, 2)}};
    int32_t x = 0;
    // Only whole groups of 16 are taken, so no load or store passes the row's end: width 37 runs
    // twice and leaves 5 pixels.
    for (; x + 16 <= width; x += 16, dst += 48) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + x));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(green + x));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(red + x));
        for (int block = 0; block < 3; ++block) {
            // In each output byte one channel is set and the other two are zero, so OR joins them
            // without loss.
            const __m128i out = _mm_or_si128(
                _mm_shuffle_epi8(b, m[block][0]),
                _mm_or_si128(_mm_shuffle_epi8(g, m[block][1]), _mm_shuffle_epi8(r, m[block][2])));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * block), out);
        }
    }
    // Takes the 0 to 15 remaining pixels, which is the whole row when width is below 16.
    mergeScalar(red + x, green + x, blue + x, dst, width - x);
}

} // namespace

void mergePlanes(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* dst,
                 int32_t width) {
    if (cpu::hasSsse3())
        mergeSsse3(red, green, blue, dst, width);
    else
        mergeScalar(red, green, blue, dst, width);
}

} // namespace varnell::pixel
