#pragma once
// Measuring routines: the N brightest and darkest pixels of a rectangle, the dominant colour
// of a rectangle and of the colour references, and the white and black point of a reference.

#include "channel_maps.h"
#include "picture.h"

namespace tintcore {

using ChannelHistograms = std::array<Histogram, 4>;

// The N-th brightest and M-th darkest pixel of the rectangle by channel sum (the dimmest or
// brightest one found when fewer qualify; the caller's colour stays when none does).
void ExtremeScan(const Picture& pic, const Rect& rect, int32_t n, int32_t m, bool skipFull,
                 bool skipEmpty, Color& brightest, Color& darkest);

struct Extreme {
    Color color;
    bool found;
};
Extreme FindExtreme(const Picture& pic, const Rect& rect, bool bright, bool skip);

Color WhitePoint(const Picture& pic, const Rect& rect, int32_t mode);
Color BlackPoint(const Picture& pic, const Rect& rect, int32_t mode);

// The ordering of blue, green and red, 1..6.
int32_t Sector(uint8_t b0, uint8_t b1, uint8_t b2);

void DominantHistogram(const Picture& pic, const Rect& rect, bool useSector, bool clear,
                       ChannelHistograms& histograms);
Color DominantColor(const Picture& pic, const Rect& rect);
Color ColorReferencesAverage(const Picture& pic, const TReference* references, int32_t count);

// A reference's rectangle, clipped to the picture.
inline Rect referenceRect(const Picture& pic, const TReference& r) {
    return pic.clip({r.Left, r.Top, r.Right, r.Bottom});
}

} // namespace tintcore
