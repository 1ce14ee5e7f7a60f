/*
 * Keeps a region and a flat list of its rectangles in step: the constructor and Subtract both end
 * in Collect, which rebuilds the list read by Count and Rect, so an index holds only until the
 * next Subtract.
 */
#include "xregion.h"

namespace varnell {

TXRegion::TXRegion(const TRect& rect)
    : region_(Region::fromRect(rect.Left, rect.Top, rect.Right, rect.Bottom)) {
    Collect();
}

void TXRegion::Subtract(const TRect& rect) {
    region_.subtract(Region::fromRect(rect.Left, rect.Top, rect.Right, rect.Bottom));
    Collect();
}

TRect TXRegion::Rect(int32_t index) const {
    if (index < 0 || index >= Count())
        return {0, 0, 0, 0};
    return rects_[size_t(index)];
}

// One rectangle per span of every band.
void TXRegion::Collect() {
    rects_.clear();
    for (const Region::Band& band : region_.bands())
        for (const Region::Span& span : band.spans)
            rects_.push_back({span.x0, band.y0, span.x1, band.y1});
}

} // namespace varnell
