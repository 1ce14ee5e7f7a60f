// Flip: mode Vertical puts stored row (height - 1 - r) of the source into stored row r of
// the target; mode Horizontal reverses the pixels of every row.
#include "transform_support.h"

#include <algorithm>

namespace varnell {

namespace {

// Swaps 3-byte pixels from both ends until the pointers meet or cross. With width 5, pixels 0 and
// 4 and then 1 and 3 change places, and pixel 2 stays.
void ReverseRowInPlace(uint8_t* row, int32_t width) {
    uint8_t* left = row;
    uint8_t* right = row + int64_t(width - 1) * 3;
    for (; left < right; left += 3, right -= 3)
        std::swap_ranges(left, left + 3, right);
}

bool FlipVertical(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    const int32_t height = source.Height();
    // Pixel bytes only, so the row padding of the target is left as it is.
    const size_t bytes = size_t(source.Width()) * 3;
    if (&source == &target) {
        for (int32_t r = 0; r < height; ++r) {
            // Each pair is swapped just once, since a second swap would undo the first. With
            // height 5, r = 0 and 1 swap while r = 2 to 4 only report, so progress still runs to
            // the full height.
            if (r < height - 1 - r)
                std::swap_ranges(target.StoredRow(r), target.StoredRow(r) + bytes,
                                 target.StoredRow(height - 1 - r));
            if (!transform::Report(progress, r + 1, height))
                return false;
        }
        return true;
    }
    for (int32_t r = 0; r < height; ++r) {
        std::memcpy(target.StoredRow(r), source.StoredRow(height - 1 - r), bytes);
        if (!transform::Report(progress, r + 1, height))
            return false;
    }
    return true;
}

bool FlipHorizontal(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    const int32_t height = source.Height();
    const int32_t width = source.Width();
    for (int32_t r = 0; r < height; ++r) {
        if (&source == &target)
            ReverseRowInPlace(target.StoredRow(r), width);
        else
            transform::ReverseRow3(source.StoredRow(r), target.StoredRow(r), width);
        // A false from Report ends the flip at once; the rows handled so far stay changed in the
        // target.
        if (!transform::Report(progress, r + 1, height))
            return false;
    }
    return true;
}

} // namespace

bool FlipImage(const TDIBImage& source, TDIBImage& target, TFlipMode mode,
               const TProgressFunc& progress) {
    if (!transform::SameGeometry(source, target))
        return false;
    target.SetStateFlag(source.StateFlag());
    // The row code works on 3-byte pixels, so other bit counts return success with only the
    // StateFlag copied.
    if (source.BitCount() != 24)
        return true;
    return mode == TFlipMode::Horizontal ? FlipHorizontal(source, target, progress)
                                         : FlipVertical(source, target, progress);
}

} // namespace varnell
