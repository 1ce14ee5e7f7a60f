// Crop: picture row y of the source (top <= y < bottom) becomes picture row y - top of the
// result, columns left .. right - 1 become 0 .. width - 1. The rectangle is first cut to the
// picture, so that no caller can make the crop read outside it.
#include "transform_support.h"

#include <algorithm>

namespace varnell {

TTransformResult CropImage(const TDIBImage& source, const TRect& rect,
                           const TProgressFunc& progress) {
    const int32_t left = std::max(rect.Left, 0);
    const int32_t top = std::max(rect.Top, 0);
    const int32_t right = std::min(rect.Right, source.Width());
    const int32_t bottom = std::min(rect.Bottom, source.Height());
    if (left >= right || top >= bottom)
        return {nullptr, kTransformNoMemory};
    auto result = transform::MakeSized(source, right - left, bottom - top);
    if (!result)
        return {nullptr, kTransformNoMemory};
    const int bpp = source.BitCount() == 24 ? 3 : source.BitCount() == 8 ? 1 : 0;
    if (bpp == 0)
        return {std::move(result), kTransformDone};

    const int32_t height = source.Height();
    const int32_t rows = bottom - top;
    const size_t bytes = size_t(right - left) * size_t(bpp);
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* from = source.StoredRow(height - 1 - y) + int64_t(left) * bpp;
        std::memcpy(result->StoredRow(rows - 1 - (y - top)), from, bytes);
        if (!transform::Report(progress, y - top + 1, rows))
            return {nullptr, kTransformCancelled};
    }
    return {std::move(result), kTransformDone};
}

} // namespace varnell
