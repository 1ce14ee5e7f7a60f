#pragma once
// The region in which operations act, built from the hatch areas of an image window: the
// whole picture when no area of kind 1 exists (otherwise nothing), then each area in list
// order subtracted (kind 0) or added (kind 1). The engine receives a pointer to the result as
// the region handle of its processing area.

#include "hatch_area_list.h"
#include "platform/core/region.h"

#include <memory>

namespace varnell {

// None (null) when there are no areas.
std::unique_ptr<Region> AreaRegion(const THatchAreaList& areas, int32_t pictureWidth,
                                   int32_t pictureHeight);
// The pixels of one area's polygon (winding rule).
Region PolygonRegion(const THatchArea& area);

} // namespace varnell
