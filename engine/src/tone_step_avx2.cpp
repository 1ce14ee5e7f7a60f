// The AVX2 passes of the tone step. Built with the target attribute so that the library runs
// on CPUs without AVX2; the kernel set offers them only to a CPU that has it.
#include "tone_step.h"

#include <immintrin.h>

namespace tintcore {

namespace {

// Eight 3-byte pixels (24 bytes, nothing read beyond them): pixels 0-3 in the low lane at
// bytes 0-11, pixels 4-7 in the high lane at bytes 4-15.
__attribute__((target("avx2"))) inline __m256i loadEight3(const uint8_t* p) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Channel c of the eight pixels of loadEight3 as 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i channelOf3(__m256i x, int c) {
    const auto lane = [c](int at) { return static_cast<char>(at + c); };
    const char z = -1;
    const __m256i pick =
        _mm256_setr_epi8(lane(0), z, z, z, lane(3), z, z, z, lane(6), z, z, z, lane(9), z, z, z, //
                         lane(4), z, z, z, lane(7), z, z, z, lane(10), z, z, z, lane(13), z, z, z);
    return _mm256_shuffle_epi8(x, pick);
}

__attribute__((target("avx2"))) inline __m256i channelOf4(__m256i x, int c) {
    return _mm256_and_si256(_mm256_srli_epi32(x, 8 * c), _mm256_set1_epi32(0xFF));
}

// Round(v x factor) in single precision with the current rounding (to even). Every channel is
// at most its pixel's largest, so v x factor stays at about the curve's 255; the saturating
// packs that follow limit it to 255.
__attribute__((target("avx2"))) inline __m256i scaled(__m256i v, __m256 factor) {
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(v), factor));
}

} // namespace

__attribute__((target("avx2"))) void tonePixelsAvx2(uint8_t* pixels, int32_t count, int32_t bpp,
                                                    const float* factors, const ToneTable& table) {
    if (bpp == 3) {
        // After the saturating packs each lane holds its four pixels as b0-3 g0-3 r0-3 r0-3;
        // one shuffle puts them back in pixel order, one permute joins the lanes' 12 bytes.
        const char z = -1;
        const __m256i order = _mm256_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, z, z, z, z, //
                                               0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, z, z, z, z);
        const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
        for (int32_t i = 0; i < count; i += 8, pixels += 24) {
            const __m256i x = loadEight3(pixels);
            const __m256i b0 = channelOf3(x, 0), g0 = channelOf3(x, 1), r0 = channelOf3(x, 2);
            const __m256i largest = _mm256_max_epi32(b0, _mm256_max_epi32(g0, r0));
            const __m256 f = _mm256_i32gather_ps(factors, largest, 4);
            if (_mm256_movemask_ps(f) != 0) { // a row the products would miss
                tonePixelsScalar(pixels, 8, 3, table);
                continue;
            }
            const __m256i b = scaled(b0, f);
            const __m256i g = scaled(g0, f);
            const __m256i r = scaled(r0, f);
            const __m256i bytes =
                _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, r));
            const __m256i out =
                _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, order), join);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm256_castsi256_si128(out));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + 16),
                             _mm256_extracti128_si256(out, 1));
        }
        return;
    }
    // Per lane c0 of pixels 0-3, then c1, c2, c3 after the packs: back to pixel order.
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, //
                                           0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    for (int32_t i = 0; i < count; i += 8, pixels += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
        const __m256i c0 = channelOf4(x, 0), c1 = channelOf4(x, 1);
        const __m256i c2 = channelOf4(x, 2), c3 = channelOf4(x, 3);
        const __m256i largest =
            _mm256_max_epi32(_mm256_max_epi32(c0, c1), _mm256_max_epi32(c2, c3));
        const __m256 f = _mm256_i32gather_ps(factors, largest, 4);
        if (_mm256_movemask_ps(f) != 0) { // a row the products would miss
            tonePixelsScalar(pixels, 8, bpp, table);
            continue;
        }
        const __m256i bg = _mm256_packus_epi32(scaled(c0, f), scaled(c1, f));
        const __m256i ra = _mm256_packus_epi32(scaled(c2, f), scaled(c3, f));
        const __m256i out = _mm256_shuffle_epi8(_mm256_packus_epi16(bg, ra), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), out);
    }
}

} // namespace tintcore
