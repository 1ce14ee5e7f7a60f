/*
 * Builds hatch areas as polygons on the heap and tells whether a kind is present; rectangles take
 * the polygon path too.
 */
#include "hatch_area_list.h"

#include <memory>
#include <new>

namespace varnell {

bool THatchAreaList::AddRect(const TIntRect& rect, int32_t kind) {
    const TIntPoint corners[] = {
        {rect.Left, rect.Top},
        {rect.Right, rect.Top},
        {rect.Right, rect.Bottom},
        {rect.Left, rect.Bottom},
    };
    return AddPolygon(corners, kind);
}

bool THatchAreaList::AddPolygon(std::span<const TIntPoint> points, int32_t kind) {
    if (points.size() <= 2)
        return false;
    // Covers the allocation of the area and the copy of its points; if the copy throws, the
    // unique_ptr frees the area and the list is unchanged.
    try {
        auto area = std::make_unique<THatchArea>();
        area->AreaKind = kind;
        area->Points.assign(points.begin(), points.end());
        Add(std::move(area));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool THatchAreaList::HasKind(int32_t kind) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i) && Items(i)->AreaKind == kind)
            return true;
    return false;
}

} // namespace varnell
