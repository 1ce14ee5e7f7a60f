#pragma once
// Integer rectangles and points in picture or printer coordinates, as the lists store them.

#include <cstdint>

namespace varnell {

// left, top inclusive; right, bottom exclusive (top-down coordinates).
struct TIntRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TIntRect&) const = default;
};

struct TIntPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TIntPoint&) const = default;
};

} // namespace varnell
