// The AVX2 table kernel: pairs of bytes are mapped at once by gathering 16-bit entries of the
// pair tables, eight pairs per gather. Built with the target attribute so that the library
// runs on CPUs without AVX2; it is only called after the CPU was asked.
#include "lut_kernels.h"

#include <immintrin.h>

namespace tintcore {

namespace {

__attribute__((target("avx2"))) inline __m256i gatherPairs(const int* base, __m128i bytes,
                                                           __m256i phaseOffsets) {
    const __m256i index = _mm256_add_epi32(_mm256_cvtepu16_epi32(bytes), phaseOffsets);
    const __m256i words = _mm256_i32gather_epi32(base, index, 2);
    return _mm256_and_si256(words, _mm256_set1_epi32(0xFFFF));
}

// Packs the low 16 bits of the lanes of a and b into 32 bytes, a first.
__attribute__((target("avx2"))) inline __m256i packPairs(__m256i a, __m256i b) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
}

} // namespace

__attribute__((target("avx2"))) void lutPixelsAvx2(const uint8_t* src, uint8_t* dst, int32_t pixels,
                                                   int32_t bpp, const TCorrectionTable& t,
                                                   const PairTables& pairs, Sweep sweep) {
    const int* base = reinterpret_cast<const int*>(pairs.entries.get());
    if (bpp == 3) {
        // 16 pixels = 48 bytes = 24 pairs whose phases run 0, 1, 2, 0, ...
        const __m256i off0 =
            _mm256_setr_epi32(0, 1 << 16, 2 << 16, 0, 1 << 16, 2 << 16, 0, 1 << 16);
        const __m256i off1 =
            _mm256_setr_epi32(2 << 16, 0, 1 << 16, 2 << 16, 0, 1 << 16, 2 << 16, 0);
        const __m256i off2 =
            _mm256_setr_epi32(1 << 16, 2 << 16, 0, 1 << 16, 2 << 16, 0, 1 << 16, 2 << 16);
        const BlockWalk walk(pixels, 16, sweep);
        for (int32_t k = 0; k < walk.count; ++k) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(walk.at(k)) * 3;
            const uint8_t* s = src + at;
            uint8_t* d = dst + at;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
            const __m256i ga = gatherPairs(base, a, off0);
            const __m256i gb = gatherPairs(base, b, off1);
            const __m256i gc = gatherPairs(base, c, off2);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), packPairs(ga, gb));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32),
                             _mm256_castsi256_si128(packPairs(gc, gc)));
        }
        const ptrdiff_t rest = static_cast<ptrdiff_t>(walk.restBegin) * 3;
        lutPixelsScalar(src + rest, dst + rest, walk.rest, 3, t);
        return;
    }
    // 8 pixels = 32 bytes = 16 pairs, phases 0, 1, 0, 1, ...
    const __m256i off = _mm256_setr_epi32(0, 1 << 16, 0, 1 << 16, 0, 1 << 16, 0, 1 << 16);
    const BlockWalk walk(pixels, 8, sweep);
    for (int32_t k = 0; k < walk.count; ++k) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(walk.at(k)) * bpp;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at + 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + at),
                            packPairs(gatherPairs(base, a, off), gatherPairs(base, b, off)));
    }
    const ptrdiff_t rest = static_cast<ptrdiff_t>(walk.restBegin) * bpp;
    lutPixelsScalar(src + rest, dst + rest, walk.rest, bpp, t);
}

} // namespace tintcore
