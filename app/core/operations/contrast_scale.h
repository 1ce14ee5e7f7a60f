#pragma once
// The contrast dialog's scale: a vertical gray ramp, white at the top and black at the
// bottom, and the level a mouse press on it chooses.

#include <cstdint>

namespace varnell {

// Gray of ramp row i (0 at the top) of a ramp h rows high.
uint8_t RampGray(int row, int height);
// The level of a press at row y of the ramp rows top..bottom-1; clamped to 0..255.
uint8_t LevelAtRow(int y, int top, int bottom);
// The row that shows a level (the inverse of LevelAtRow, nearest row).
int RowOfLevel(int level, int top, int bottom);

} // namespace varnell
