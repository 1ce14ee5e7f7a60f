#pragma once
// TSelectionMask: one bit per picture pixel, rows from the top, bit 7 of byte 0 for x = 0.

#include "picture.h"

#include <cstdlib>
#include <memory>

namespace tintcore {

class TSelectionMask {
public:
    // A zero-filled mask of the size, or null when the memory cannot be had.
    static std::unique_ptr<TSelectionMask> create(int32_t width, int32_t height) noexcept;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t stride() const { return stride_; }
    uint8_t* bits() { return bits_.get(); }
    const uint8_t* bits() const { return bits_.get(); }
    uint8_t* row(int32_t y) { return bits_.get() + static_cast<ptrdiff_t>(y) * stride_; }
    const uint8_t* row(int32_t y) const {
        return bits_.get() + static_cast<ptrdiff_t>(y) * stride_;
    }

    static int32_t strideFor(int32_t width) { return ((width + 31) / 32) * 4; }

private:
    int32_t width_ = 0, height_ = 0, stride_ = 0;
    struct Free {
        void operator()(uint8_t* bits) const { std::free(bits); }
    };
    // From calloc: a large mask comes as fresh zero pages, without a pass that clears it.
    std::unique_ptr<uint8_t[], Free> bits_;
};

inline bool maskBit(const uint8_t* maskRow, int32_t x) {
    return (maskRow[x >> 3] & (0x80u >> (x & 7))) != 0;
}
inline void setMaskBit(uint8_t* maskRow, int32_t x) {
    maskRow[x >> 3] = static_cast<uint8_t>(maskRow[x >> 3] | (0x80u >> (x & 7)));
}
inline void clearMaskBit(uint8_t* maskRow, int32_t x) {
    maskRow[x >> 3] = static_cast<uint8_t>(maskRow[x >> 3] & ~(0x80u >> (x & 7)));
}
// Sets (set) or clears the bits x0 .. x1 - 1 of a mask row.
void fillMaskBits(uint8_t* maskRow, int32_t x0, int32_t x1, bool set);

// Sets or clears the bits of every pixel of the rectangle (the whole mask when null) that
// lies in the region (every pixel when the region is null). Fills whole row spans at once.
void SetMaskArea(TSelectionMask& mask, const Rect* rect, const varnell::Region* region, bool set);

// The span [x0, x1) of a row clipped to the rectangle, visited for each region span of row y
// (or once for the whole rectangle row without a region).
template <typename Visit>
void forEachRowSpan(const varnell::Region* region, int32_t y, int32_t left, int32_t right,
                    Visit&& visit);

} // namespace tintcore

#include "platform/core/region.h"

namespace tintcore {
template <typename Visit>
void forEachRowSpan(const varnell::Region* region, int32_t y, int32_t left, int32_t right,
                    Visit&& visit) {
    if (!region) {
        if (left < right)
            visit(left, right);
        return;
    }
    for (const auto& s : region->rowSpans(y)) {
        const int32_t x0 = std::max(s.x0, left);
        const int32_t x1 = std::min(s.x1, right);
        if (x0 < x1)
            visit(x0, x1);
    }
}
} // namespace tintcore
