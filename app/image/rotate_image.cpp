// Rotation clockwise in picture terms. For stored source row y (0 = bottom) and column x
// the pixel goes to stored target column and row: 90: (y, W - 1 - x); 180: (W - 1 - x,
// H - 1 - y); 270: (H - 1 - y, x). Quarter turns walk the source in bands of rows and
// columns small enough to stay in cache, so that neither side is read by whole columns.
#include "transform_support.h"

#include <algorithm>

namespace varnell {

namespace {

constexpr int32_t kBand = 32; // rows and columns of one cache tile

template <int Bpp> inline void CopyPixel(uint8_t* to, const uint8_t* from) {
    if constexpr (Bpp == 3)
        transform::Copy3(to, from);
    else
        *to = *from;
}

// Quarter turn: clockwise puts row y into target column y, counter-clockwise (270) into
// target column H - 1 - y.
template <int Bpp>
bool RotateQuarter(const TDIBImage& source, TDIBImage& target, bool clockwise,
                   const TProgressFunc& progress) {
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    const uint8_t* rows[kBand];
    for (int32_t y0 = 0; y0 < height; y0 += kBand) {
        const int32_t count = std::min(kBand, height - y0);
        for (int32_t i = 0; i < count; ++i)
            rows[i] = source.StoredRow(y0 + i);
        for (int32_t x0 = 0; x0 < width; x0 += kBand) {
            const int32_t x1 = std::min(width, x0 + kBand);
            for (int32_t x = x0; x < x1; ++x) {
                const int64_t offset = int64_t(x) * Bpp;
                if (clockwise) {
                    uint8_t* to = target.StoredRow(width - 1 - x) + int64_t(y0) * Bpp;
                    for (int32_t i = 0; i < count; ++i, to += Bpp)
                        CopyPixel<Bpp>(to, rows[i] + offset);
                } else {
                    uint8_t* to = target.StoredRow(x) + int64_t(height - 1 - y0 - count + 1) * Bpp;
                    for (int32_t i = count - 1; i >= 0; --i, to += Bpp)
                        CopyPixel<Bpp>(to, rows[i] + offset);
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
        const uint8_t* from = source.StoredRow(y) + int64_t(width - 1) * Bpp;
        uint8_t* to = target.StoredRow(height - 1 - y);
        for (int32_t x = 0; x < width; ++x, from -= Bpp, to += Bpp)
            CopyPixel<Bpp>(to, from);
        if (!transform::Report(progress, y + 1, height))
            return false;
    }
    return true;
}

template <int Bpp>
bool RotatePixels(const TDIBImage& source, TDIBImage& target, TRotateMode mode,
                  const TProgressFunc& progress) {
    if (mode == TRotateMode::Cw180)
        return RotateHalf<Bpp>(source, target, progress);
    return RotateQuarter<Bpp>(source, target, mode == TRotateMode::Cw90, progress);
}

} // namespace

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
    bool done = true;
    if (source.BitCount() == 24)
        done = RotatePixels<3>(source, *result, mode, progress);
    else if (source.BitCount() == 8)
        done = RotatePixels<1>(source, *result, mode, progress);
    if (!done)
        return {nullptr, kTransformCancelled};
    return {std::move(result), kTransformDone};
}

} // namespace varnell
