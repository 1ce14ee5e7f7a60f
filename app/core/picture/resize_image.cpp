// Nearest-neighbour resize. The scales new / old are 32-bit floats; target column x2 takes
// source column Round(x2 / scale x) and target row y2 source row Round(y2 / scale y), both
// counted from the bottom-left corner and held below the source's last column and row.
#include "transform_support.h"

#include <cmath>
#include <new>
#include <vector>

namespace varnell {

namespace {

int32_t SourceIndex(int32_t target, float scale, int32_t last) {
    const long double index = std::nearbyint(static_cast<long double>(target) / scale);
    return index > last ? last : int32_t(index);
}

template <int Bpp>
bool ResizePixels(const TDIBImage& source, TDIBImage& target, float scaleX, float scaleY,
                  const std::vector<int32_t>& columns, const TProgressFunc& progress) {
    const int32_t width = target.Width();
    const int32_t height = target.Height();
    // Target columns whose source pixel can be read as four bytes: not the source row's last.
    int32_t wide = 0;
    while (wide < width && columns[size_t(wide)] < source.Width() - 1)
        ++wide;
    for (int32_t y2 = 0; y2 < height; ++y2) {
        const uint8_t* from = source.StoredRow(SourceIndex(y2, scaleY, source.Height() - 1));
        uint8_t* to = target.StoredRow(y2);
        int32_t x2 = 0;
        if constexpr (Bpp == 3)
            for (; x2 + 4 <= wide; x2 += 4, to += 12) {
                const int32_t* c = columns.data() + x2;
                transform::Pack4(to, from + c[0] * 3, from + c[1] * 3, from + c[2] * 3,
                                 from + c[3] * 3);
            }
        for (; x2 < width; ++x2, to += Bpp) {
            const uint8_t* pixel = from + int64_t(columns[size_t(x2)]) * Bpp;
            if constexpr (Bpp == 3)
                transform::Copy3(to, pixel);
            else
                *to = *pixel;
        }
        if (!transform::Report(progress, y2 + 1, height))
            return false;
    }
    return true;
}

} // namespace

TTransformResult ResizeImage(const TDIBImage& source, int32_t newWidth, int32_t newHeight,
                             const TProgressFunc& progress) {
    auto result = transform::MakeSized(source, newWidth, newHeight);
    if (!result)
        return {nullptr, kTransformNoMemory};
    const float scaleX = float(newWidth) / float(source.Width());
    const float scaleY = float(newHeight) / float(source.Height());
    const int bpp = source.BitCount() == 24 ? 3 : source.BitCount() == 8 ? 1 : 0;
    if (bpp == 0)
        return {std::move(result), kTransformDone};

    std::vector<int32_t> columns;
    try {
        columns.resize(size_t(newWidth));
    } catch (const std::bad_alloc&) {
        return {nullptr, kTransformNoMemory};
    }
    for (int32_t x2 = 0; x2 < newWidth; ++x2)
        columns[size_t(x2)] = SourceIndex(x2, scaleX, source.Width() - 1);

    const bool done = bpp == 3
                          ? ResizePixels<3>(source, *result, scaleX, scaleY, columns, progress)
                          : ResizePixels<1>(source, *result, scaleX, scaleY, columns, progress);
    if (!done)
        return {nullptr, kTransformCancelled};
    return {std::move(result), kTransformDone};
}

} // namespace varnell
