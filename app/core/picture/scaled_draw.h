#pragma once
// Software resampling of pictures for screens and printers: the source rectangle of a
// packed bitmap is resampled into a 24-bit buffer of the exact output size, which the device
// then copies one to one.

#include "tintcore.h"
#include "xdib.h"

#include <cstdint>

namespace varnell {

class TDIBImage;

// Where resampled pixels go: a window, the print preview or a printer page.
class TXDevice {
public:
    virtual ~TXDevice() = default;
    // Copies the buffer one to one with its top-left corner at (x, y).
    virtual void CopyBits(int32_t x, int32_t y, const TXDIB& bits) = 0;
};

// Largest tile, in device pixels each way, that PrintScaled hands to the device.
constexpr int32_t kPrintTileSize = 1024;

// A rectangle as corner and size, in top-down picture or buffer coordinates.
struct TXSpan2D {
    int32_t left, top, width, height;
};

// Draws the source rectangle of the packed bitmap (source y counted from the bottom of the
// bitmap, as a stretch call counts it) into the destination rectangle at (x, y) by nearest
// neighbour, through one buffer of destination width x height. False when nothing could be
// drawn: empty rectangles, a depth other than 24 or 32 bits, no memory.
bool DrawScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                const uint8_t* header, const uint8_t* pixels);
bool DrawScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                const TDIBImage& image);

// The printer variant: box-averaged and handed to the device in tiles of at most
// kPrintTileSize x kPrintTileSize pixels that together cover the printed area exactly.
bool PrintScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                 int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                 const uint8_t* header, const uint8_t* pixels);
bool PrintScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                 int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                 const TDIBImage& image);

// Nearest neighbour: destination column x takes source column ((x - dl) sw div dw) + sl and
// row y source row ((y - dt) sh div dh) + st; pixels mapped outside the source buffer keep
// their value. Sources of 24 or 32 bits into destinations of 24 or 32 bits. Gives the part
// of the destination written (width 0 for none).
TXSpan2D NearestResample(const TXDIB& source, TXSpan2D from, TXDIB& dest, TXSpan2D to);
// Box average of the source part (inside the source buffer) onto the whole tile.
void BoxResample(const TXDIB& source, TXSpan2D part, TXDIB& tile);

} // namespace varnell
