/*
 * Converts coordinates between two systems by shifting to the source origin, scaling by the ratio
 * of the extents and adding the target origin. Rectangles go through the same conversion edge by
 * edge, and all scaling runs through MulDiv, so rounding is the same in both directions.
 */
#include "xmapmode.h"

#include <cstdlib>
#include <limits>

namespace varnell {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    const bool negative = (product < 0) != (c < 0);
    const uint64_t magnitude = product < 0 ? uint64_t(0) - uint64_t(product) : uint64_t(product);
    const uint64_t divisor = c < 0 ? uint64_t(0) - uint64_t(int64_t(c)) : uint64_t(c);
    // Round half away from zero on the magnitudes, the sign applied afterwards.
    const uint64_t quotient = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
    if (negative) {
        // The negative side reaches one further than the positive, so a quotient of 2^31 is
        // accepted here as INT32_MIN.
        if (quotient > uint64_t(std::numeric_limits<int32_t>::max()) + 1)
            return -1;
        return int32_t(-int64_t(quotient));
    }
    if (quotient > uint64_t(std::numeric_limits<int32_t>::max()))
        return -1;
    return int32_t(quotient);
}

TXMapMode::TXMapMode(TXPoint extent)
    : extentA_(extent), extentB_(extent), spareExtentA_(extent), spareExtentB_(extent) {}

int32_t TXMapMode::XAToB(int32_t x) const {
    // With origin A 10, extent A 4 and extent B 10, x = 13 gives 3 * 10 / 4 = 7.5, rounded to 8,
    // plus origin B.
    return MulDiv(x - originA_.x, extentB_.x, extentA_.x) + originB_.x;
}
int32_t TXMapMode::YAToB(int32_t y) const {
    return MulDiv(y - originA_.y, extentB_.y, extentA_.y) + originB_.y;
}
int32_t TXMapMode::XBToA(int32_t x) const {
    return MulDiv(x - originB_.x, extentA_.x, extentB_.x) + originA_.x;
}
int32_t TXMapMode::YBToA(int32_t y) const {
    return MulDiv(y - originB_.y, extentA_.y, extentB_.y) + originA_.y;
}

TRect TXMapMode::AToB(const TRect& r) const {
    return {XAToB(r.Left), YAToB(r.Top), XAToB(r.Right), YAToB(r.Bottom)};
}

TRect TXMapMode::BToA(const TRect& r) const {
    return {XBToA(r.Left), YBToA(r.Top), XBToA(r.Right), YBToA(r.Bottom)};
}

} // namespace varnell
