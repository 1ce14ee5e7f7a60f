#pragma once
// THatchAreaList: the hatch areas that limit processing in one image window, each a polygon of
// picture points (top-down) of one of the two area kinds. Areas are never stored.

#include "app/core/storage/my_lists.h"
#include "platform/core/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace varnell {

struct THatchArea {
    int32_t AreaKind = 0; // 0 or 1: the two area tools
    std::vector<TIntPoint> Points;
    int32_t PointCount() const { return static_cast<int32_t>(Points.size()); }
};

class THatchAreaList : public TMyList<THatchArea> {
public:
    // Adds an area with the corners (left, top), (right, top), (right, bottom), (left, bottom).
    // False when the memory cannot be had (nothing added).
    bool AddRect(const TIntRect& rect, int32_t kind);
    // Adds an area with a copy of points when there are more than two; otherwise (or when the
    // memory cannot be had) nothing, false.
    bool AddPolygon(std::span<const TIntPoint> points, int32_t kind);
    bool HasKind(int32_t kind) const;
};

} // namespace varnell
