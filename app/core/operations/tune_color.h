#pragma once
// The tune dialog's colour: the base colour with its chroma scaled in CIE L*a*b* of the
// preview's colour space, lightness kept. At 100 % it is the base colour up to rounding, at
// 0 % the gray of the same lightness.

#include "app/core/picture/color_space.h"

namespace varnell {

TBGR8 TunedColor(TBGR8 base, int percent);

} // namespace varnell
