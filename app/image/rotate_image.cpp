// Rotation clockwise in picture terms. For stored source row y (0 = bottom) and column x
// the pixel goes to stored target column and row: 90: (y, W - 1 - x); 180: (W - 1 - x,
// H - 1 - y); 270: (H - 1 - y, x). Quarter turns walk the source in bands of rows and
// columns small enough to stay in cache, so that neither side is walked by whole columns.
#include "transform_support.h"

#include <algorithm>

namespace varnell {

namespace {

constexpr int32_t kBand = 64;    // source rows of one tile
constexpr int32_t kColumns = 64; // source columns of one tile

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
                for (; i + 4 <= count; i += 4) {
                    const uint8_t* r0 = rows[i] + offset;
                    const uint8_t* r1 = rows[i + 1] + offset;
                    const uint8_t* r2 = rows[i + 2] + offset;
                    const uint8_t* r3 = rows[i + 3] + offset;
                    const int64_t at = int64_t(i) * 3;
                    int32_t k = 0;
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
