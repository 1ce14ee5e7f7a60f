#pragma once
// The colour-from-picture tool (the average colour of a dragged rectangle goes to the palette)
// and the pixel read-out of the status bar.

#include "tool_context.h"

#include <QString>

#include <array>

namespace varnell {

// Red, green and blue of the picture pixel (x, y from the top): 4-bit pictures take the high
// nibble for even x and the low one for odd x, 4- and 8-bit pictures look the index up in the
// colour table, 24- and 32-bit pictures read blue, green, red. Zero outside the picture.
std::array<uint8_t, 3> PixelRgb(const TDIBImage& image, int32_t x, int32_t y);
// "(%d,%d)   R:%d,G:%d,B:%d".
QString PixelReadout(const TDIBImage& image, int32_t x, int32_t y);

// The average colour of the rectangle of a finished drag goes to the palette.
void FinishColorPick(ToolContext& context, const TIntRect& client);

} // namespace varnell
