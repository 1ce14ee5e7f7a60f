#pragma once
// Colour ranges of layer regions: the measured ratio and brightness bounds of each region,
// widened by its range percent.

#include "picture.h"

#include <vector>

namespace tintcore {

struct RegionStatistics {
    float rgLow, rgHigh, bgLow, bgHigh;
    int32_t brightnessLow, brightnessHigh;
};

RegionStatistics RegionStats(const TLayerRegion& region);
TColorRange WidenRange(const RegionStatistics& stats, int32_t rangePercent);

// One range per region, in list order. Throws std::bad_alloc when out of memory.
std::vector<TColorRange> BuildRanges(const TLayerRegion* regions, int32_t count);

// True when every region's picture has a pixel pointer (a region without one is refused).
bool regionsHavePixels(const TLayerRegion* regions, int32_t count);

// One 1x1 region per pixel of the regions that passes its region test, region by region, row
// by row. Throws std::bad_alloc when out of memory.
std::vector<TLayerRegion> ExpandToPixels(const TLayerRegion* regions, int32_t count);

} // namespace tintcore
