/*
 * Allocates selection masks and sets or clears bits in them. SetMaskArea clips the rectangle to
 * the mask, splits each row into spans by the region and passes every span to fillMaskBits.
 */
#include "selection_mask.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tintcore {

std::unique_ptr<TSelectionMask> TSelectionMask::create(int32_t width, int32_t height) noexcept {
    if (width < 0 || height < 0)
        return nullptr;
    std::unique_ptr<TSelectionMask> mask(new (std::nothrow) TSelectionMask);
    if (!mask)
        return nullptr;
    mask->width_ = width;
    mask->height_ = height;
    mask->stride_ = strideFor(width);
    const size_t size = static_cast<size_t>(mask->stride_) * static_cast<size_t>(height);
    // calloc may return null for zero bytes, which would look like a failure, so an empty mask
    // still gets one byte.
    mask->bits_.reset(static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1)));
    if (!mask->bits_)
        return nullptr;
    return mask;
}

void fillMaskBits(uint8_t* maskRow, int32_t x0, int32_t x1, bool set) {
    if (x0 >= x1)
        return;
    // Head bits up to a byte boundary, whole bytes, tail bits.
    while (x0 < x1 && (x0 & 7) != 0) {
        set ? setMaskBit(maskRow, x0) : clearMaskBit(maskRow, x0);
        ++x0;
    }
    // For bits 3 to 20 the head loop does 3 to 7, memset fills byte 1 (bits 8 to 15) and the tail
    // loop does 16 to 20.
    const int32_t wholeEnd = x1 & ~7;
    if (x0 < wholeEnd) {
        std::memset(maskRow + (x0 >> 3), set ? 0xFF : 0x00,
                    static_cast<size_t>(wholeEnd - x0) >> 3);
        x0 = wholeEnd;
    }
    for (; x0 < x1; ++x0)
        set ? setMaskBit(maskRow, x0) : clearMaskBit(maskRow, x0);
}

void SetMaskArea(TSelectionMask& mask, const Rect* rect, const varnell::Region* region, bool set) {
    Rect r{0, 0, mask.width(), mask.height()};
    if (rect) {
        // A rectangle wholly outside ends up with crossed edges, and then no span is visited.
        r = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, mask.width()),
             std::min(rect->bottom, mask.height())};
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* row = mask.row(y);
        forEachRowSpan(region, y, r.left, r.right,
                       [&](int32_t x0, int32_t x1) { fillMaskBits(row, x0, x1, set); });
    }
}

} // namespace tintcore
