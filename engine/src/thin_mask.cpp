#include "thin_mask.h"

namespace tintcore {

namespace {

// The row function over x = left .. right - 1 of one mask row.
void thinRow(uint8_t* maskRow, int32_t width, int32_t y, int32_t left, int32_t right,
             const varnell::Region* region, int32_t window) {
    auto isSet = [&](int32_t x) { return x < width && maskBit(maskRow, x); };
    for (int32_t x = left; x < right; ++x) {
        // A clear byte holds no window start: skip it whole.
        if ((x & 7) == 0 && maskRow[x >> 3] == 0) {
            x += 7;
            continue;
        }
        bool all = true;
        for (int32_t k = 0; k < window && all; ++k)
            all = isSet(x + k);
        if (!all || (region && !region->contains(x, y)))
            continue;
        for (int32_t k = 0; k < window; ++k)
            clearMaskBit(maskRow, x + k);
    }
}

} // namespace

void ThinMask(TSelectionMask& mask, const Rect* rect, const varnell::Region* region, int32_t n) {
    if (n < 0)
        return;
    Rect r{0, 0, mask.width(), mask.height()};
    if (rect)
        r = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, mask.width()),
             std::min(rect->bottom, mask.height())};
    for (int32_t y = r.top; y < r.bottom; ++y)
        thinRow(mask.row(y), mask.width(), y, r.left, r.right, region, n + 1);
}

} // namespace tintcore
