/*
 * Condenses a 256-entry table of held brightness values into at most four intervals and tests
 * sixteen 3-byte pixels against them at once. The constructor collects the intervals and sets the
 * usable flag last. The kernel splits the pixels into channels, takes the largest of each pixel
 * and compares it with the stored intervals. It does not look at the flag, so callers have to ask
 * usable() first: after a fifth interval the stored four are incomplete and would miss pixels.
 */
#include "brightness_filter.h"

#include <immintrin.h>

namespace tintcore {

namespace {

// A shuffle index of -1 has its top bit set and yields a zero byte, so each mask fills only its
// own positions and the ORs merge the three parts without overlap.
__attribute__((target("sse4.1"))) inline __m128i pick(const __m128i* v, __m128i m0, __m128i m1,
                                                      __m128i m2) {
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(v[0], m0), _mm_shuffle_epi8(v[1], m1)),
                        _mm_shuffle_epi8(v[2], m2));
}

} // namespace

BrightnessFilter::BrightnessFilter(const std::array<uint8_t, 256>& held) {
    for (int32_t v = 0; v < 256;) {
        if (!held[v]) {
            ++v;
            continue;
        }
        int32_t end = v;
        while (end + 1 < 256 && held[end + 1])
            ++end;
        // Returning here leaves usable_ false, although four intervals are already stored.
        if (count_ == 4)
            return; // too many intervals: not worth it
        low_[count_] = static_cast<uint8_t>(v);
        width_[count_] = static_cast<uint8_t>(end - v);
        ++count_;
        v = end + 1;
    }
    usable_ = true;
}

__attribute__((target("sse4.1"))) uint32_t
BrightnessFilter::candidates16Sse41(const BrightnessFilter& filter, const uint8_t* pixels) {
    __m128i in[3];
    for (int i = 0; i < 3; ++i)
        in[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * i));
    // Channel c of the 16 pixels: bytes c, c + 3, ... of the three loads.
    const __m128i c0 =
        pick(in, _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
             _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1),
             _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13));
    const __m128i c1 =
        pick(in, _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
             _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1),
             _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14));
    const __m128i c2 =
        pick(in, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
             _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1),
             _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15));
    const __m128i largest = _mm_max_epu8(c0, _mm_max_epu8(c1, c2));
    __m128i held = _mm_setzero_si128();
    for (int32_t k = 0; k < filter.count_; ++k) {
        // The subtraction wraps modulo 256, so one unsigned test covers both bounds. With low 10
        // and width 10, v = 15 gives 5 and min(5, 10) = 5 is inside; v = 5 gives 251 and min(251,
        // 10) = 10 differs, so it is outside.
        const __m128i offset =
            _mm_sub_epi8(largest, _mm_set1_epi8(static_cast<char>(filter.low_[k])));
        const __m128i inside = _mm_cmpeq_epi8(
            _mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(filter.width_[k]))), offset);
        held = _mm_or_si128(held, inside);
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(held));
}

} // namespace tintcore
