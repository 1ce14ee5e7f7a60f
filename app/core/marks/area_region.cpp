/*
 * Starts from the whole picture or from nothing, then replays the areas in list order on that
 * region, one polygon each.
 */
#include "area_region.h"

#include <vector>

namespace varnell {

Region PolygonRegion(const THatchArea& area) {
    std::vector<PointF> points;
    points.reserve(area.Points.size());
    for (const TIntPoint& p : area.Points)
        points.push_back({double(p.X), double(p.Y)});
    return Region::fromPolygon(points);
}

std::unique_ptr<Region> AreaRegion(const THatchAreaList& areas, int32_t pictureWidth,
                                   int32_t pictureHeight) {
    if (areas.IsEmpty())
        return nullptr;
    auto region = std::make_unique<Region>();
    if (!areas.HasKind(1))
        *region = Region::fromRect(0, 0, pictureWidth, pictureHeight);
    // Order matters: a kind 0 area cuts a hole in what came before it, but a later kind 1 area
    // over the same spot fills it again.
    for (int i = 0; i < areas.Count(); ++i) {
        const THatchArea* area = areas.Items(i);
        if (area == nullptr)
            continue;
        const Region polygon = PolygonRegion(*area);
        if (area->AreaKind == 1)
            region->unite(polygon);
        else
            region->subtract(polygon);
    }
    return region;
}

} // namespace varnell
