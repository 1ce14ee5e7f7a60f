/*
 * Converts between the rows of a vertical gray ramp and levels, rounding to the nearest value;
 * ramps of one row or less get fixed answers, since there is no span to divide by.
 */
#include "contrast_scale.h"

#include <algorithm>
#include <cmath>

namespace varnell {

uint8_t RampGray(int row, int height) {
    if (height <= 1)
        return 255;
    const double v = std::nearbyint((height - 1 - row) * 255.0 / (height - 1));
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

uint8_t LevelAtRow(int y, int top, int bottom) {
    const int span = bottom - top - 1;
    if (span <= 0)
        return 255;
    const double v = std::nearbyint((bottom - 1 - y) * 255.0 / span);
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

int RowOfLevel(int level, int top, int bottom) {
    const int span = bottom - top - 1;
    if (span <= 0)
        return top;
    // With top 0 and bottom 101 the span is 100, so level 128 lies 50.2 rows up, rounded to 50,
    // which is row 50.
    return bottom - 1 - static_cast<int>(std::nearbyint(level * span / 255.0));
}

} // namespace varnell
