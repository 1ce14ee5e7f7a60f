#pragma once
// The main window's placement as the configuration record keeps it.

#include "app/core/storage/config_settings.h"

class QWidget;

namespace varnell {

// Show states of the placement record.
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMinimized = 2;
inline constexpr int32_t kShowMaximized = 3;

// The window's placement: its normal rectangle (left, top, right, bottom of the window without
// its frame) and whether it is maximised or minimised.
TWindowPlacement capturePlacement(const QWidget& window);
// Places the window at its stored normal rectangle; false (window unchanged) when the record
// is not a placement, its size is none a window can have, or less than the smallest window of
// it lies on the present screens (out of the user's reach). Maximising is left to the caller.
bool restorePlacement(QWidget& window, const TWindowPlacement& placement);

} // namespace varnell
