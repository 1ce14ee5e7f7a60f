// Rotation clockwise in picture terms. For stored source row y (0 = bottom) and column x
// the pixel goes to stored target column and row: 90: (y, W - 1 - x); 180: (W - 1 - x,
// H - 1 - y); 270: (H - 1 - y, x). Quarter turns walk the source in bands of rows and
// columns small enough to stay in cache, so that neither side is walked by whole columns.
#include "transform_support.h"

#include "cpu_features.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>

namespace varnell {

namespace {

constexpr int32_t kBand = 64;    // source rows of one tile
constexpr int32_t kColumns = 64; // source columns of one tile

// Four source rows by four columns of 3-byte pixels at a time: each row's 16 bytes are spread
// to one pixel per 32-bit lane, the 4 x 4 lanes transposed, and each target row's four pixels
// packed back to 12 bytes. `from` are the four source rows at the first column, `to` the four
// target rows at the group's place; the 16 bytes read from each row reach 4 bytes past its
// fourth pixel, and whole stores write 4 bytes past the 12 when `spill` allows it. Returns
// the columns done.
__attribute__((target("ssse3"))) int32_t TransposeBlocks3(const uint8_t* const from[4],
                                                          uint8_t* const* to, int64_t at,
                                                          int32_t columns, bool spill) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int32_t k = 0;
    for (; k + 4 <= columns; k += 4) {
        __m128i r[4];
        for (int j = 0; j < 4; ++j)
            r[j] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(from[j] + int64_t(k) * 3)),
                spread);
        const __m128i a = _mm_unpacklo_epi32(r[0], r[1]), b = _mm_unpackhi_epi32(r[0], r[1]);
        const __m128i c = _mm_unpacklo_epi32(r[2], r[3]), d = _mm_unpackhi_epi32(r[2], r[3]);
        const __m128i column[4] = {_mm_unpacklo_epi64(a, c), _mm_unpackhi_epi64(a, c),
                                   _mm_unpacklo_epi64(b, d), _mm_unpackhi_epi64(b, d)};
        for (int j = 0; j < 4; ++j) {
            const __m128i out = _mm_shuffle_epi8(column[j], pack);
            uint8_t* dst = to[k + j] + at;
            if (spill) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), out);
                const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(out, 8));
                std::memcpy(dst + 8, &last, 4);
            }
        }
    }
    return k;
}

// Quarter turn in tiles of kBand source rows by kColumns source columns, small enough for
// the tile's rows of both pictures to stay in cache. For every source column of the tile
// its pixels form one run of a target row, written four pixels at a time. Clockwise puts
// source row y into target column y, counter-clockwise (270) into target column H - 1 - y;
// the rows are taken in the order in which the target columns increase.
template <int Bpp>
bool RotateQuarter(const TDIBImage& source, TDIBImage& target, bool clockwise,
                   const TProgressFunc& progress) {
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    const uint8_t* rows[kBand];
    uint8_t* to[kColumns];
    for (int32_t y0 = 0; y0 < height; y0 += kBand) {
        const int32_t count = std::min(kBand, height - y0);
        for (int32_t i = 0; i < count; ++i)
            rows[i] = source.StoredRow(clockwise ? y0 + i : y0 + count - 1 - i);
        const int64_t firstColumn = clockwise ? y0 : height - y0 - count;
        for (int32_t x0 = 0; x0 < width; x0 += kColumns) {
            const int32_t columns = std::min(kColumns, width - x0);
            for (int32_t k = 0; k < columns; ++k)
                to[k] =
                    target.StoredRow(clockwise ? width - 1 - x0 - k : x0 + k) + firstColumn * Bpp;
            const int64_t offset = int64_t(x0) * Bpp;
            int32_t i = 0;
            if constexpr (Bpp == 3) {
                // Four source rows at a time give four pixels to each target row. The
                // source's last column may end the buffer: no four-byte reads there.
                const int32_t wide = x0 + columns == width ? columns - 1 : columns;
                // The block reads reach the first byte of the sixth pixel from a group's first.
                const int32_t blockColumns = std::min(columns, width - x0 - 2);
                for (; i + 4 <= count; i += 4) {
                    const uint8_t* r0 = rows[i] + offset;
                    const uint8_t* r1 = rows[i + 1] + offset;
                    const uint8_t* r2 = rows[i + 2] + offset;
                    const uint8_t* r3 = rows[i + 3] + offset;
                    const int64_t at = int64_t(i) * 3;
                    int32_t k = 0;
                    if (cpu::hasSsse3()) {
                        // Bytes past a group's 12 belong to the next group of the same tile.
                        const uint8_t* const from[4] = {r0, r1, r2, r3};
                        k = TransposeBlocks3(from, to, at, blockColumns, i + 4 < count);
                    }
                    for (; k < wide; ++k)
                        transform::Pack4(to[k] + at, r0 + k * 3, r1 + k * 3, r2 + k * 3,
                                         r3 + k * 3);
                    for (; k < columns; ++k)
                        for (int32_t j = 0; j < 4; ++j)
                            transform::Copy3(to[k] + at + j * 3, rows[i + j] + offset + k * 3);
                }
            }
            for (; i < count; ++i) {
                const uint8_t* from = rows[i] + offset;
                for (int32_t k = 0; k < columns; ++k) {
                    if constexpr (Bpp == 3)
                        transform::Copy3(to[k] + int64_t(i) * 3, from + k * 3);
                    else
                        to[k][i] = from[k];
                }
            }
        }
        for (int32_t i = 0; i < count; ++i)
            if (!transform::Report(progress, y0 + i + 1, height))
                return false;
    }
    return true;
}

template <int Bpp>
bool RotateHalf(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = source.StoredRow(y);
        uint8_t* to = target.StoredRow(height - 1 - y);
        if constexpr (Bpp == 3)
            transform::ReverseRow3(from, to, width);
        else
            std::reverse_copy(from, from + width, to);
        if (!transform::Report(progress, y + 1, height))
            return false;
    }
    return true;
}

} // namespace

namespace transform {

bool RotatePixels(const TDIBImage& source, TDIBImage& target, TRotateMode mode,
                  const TProgressFunc& progress) {
    if (source.BitCount() != 24 && source.BitCount() != 8)
        return true;
    if (source.BitCount() == 24) {
        if (mode == TRotateMode::Cw180)
            return RotateHalf<3>(source, target, progress);
        return RotateQuarter<3>(source, target, mode == TRotateMode::Cw90, progress);
    }
    if (mode == TRotateMode::Cw180)
        return RotateHalf<1>(source, target, progress);
    return RotateQuarter<1>(source, target, mode == TRotateMode::Cw90, progress);
}

} // namespace transform

TTransformResult RotateImage(const TDIBImage& source, TRotateMode mode,
                             const TProgressFunc& progress) {
    if (mode != TRotateMode::Cw90 && mode != TRotateMode::Cw180 && mode != TRotateMode::Cw270)
        return {nullptr, kTransformNoMemory};
    const bool quarter = mode != TRotateMode::Cw180;
    const int32_t width = quarter ? source.Height() : source.Width();
    const int32_t height = quarter ? source.Width() : source.Height();
    auto result = transform::MakeSized(source, width, height, quarter);
    if (!result)
        return {nullptr, kTransformNoMemory};
    if (!transform::RotatePixels(source, *result, mode, progress))
        return {nullptr, kTransformCancelled};
    return {std::move(result), kTransformDone};
}

} // namespace varnell
