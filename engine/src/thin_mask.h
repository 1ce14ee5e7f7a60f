#pragma once
// ThinMask: clears runs of selected pixels three at a time from the left, so that only small
// spots stay selected.

#include "selection_mask.h"

namespace tintcore {

// The window covers n + 1 neighbouring pixels. Bits beyond the mask's width count as clear;
// nothing past a row's last byte is read.
void ThinMask(TSelectionMask& mask, const Rect* rect, const varnell::Region* region, int32_t n);

} // namespace tintcore
