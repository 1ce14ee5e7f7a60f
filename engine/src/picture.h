#pragma once
// The engine's view of a caller's pixel buffer, and the small colour helpers every
// operation shares.

#include "tintcore.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace varnell {
class Region;
}

namespace tintcore {

// A colour in pixel byte order: blue, green, red, fourth byte.
using Color = std::array<uint8_t, 4>;

inline Color uniformColor(uint8_t v) {
    return {v, v, v, v};
}
inline Color colorFrom(const uint8_t (&bytes)[4]) {
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}
inline void storeColor(const Color& c, uint8_t (&bytes)[4]) {
    std::copy(c.begin(), c.end(), bytes);
}

// Largest and smallest of the first bpp channels of a colour or pixel.
inline uint8_t largestChannel(const uint8_t* p, int32_t bpp) {
    uint8_t m = p[0];
    for (int32_t c = 1; c < bpp; ++c)
        m = std::max(m, p[c]);
    return m;
}
inline uint8_t smallestChannel(const uint8_t* p, int32_t bpp) {
    uint8_t m = p[0];
    for (int32_t c = 1; c < bpp; ++c)
        m = std::min(m, p[c]);
    return m;
}
inline uint8_t largestChannel(const Color& c, int32_t bpp) {
    return largestChannel(c.data(), bpp);
}
inline uint8_t smallestChannel(const Color& c, int32_t bpp) {
    return smallestChannel(c.data(), bpp);
}

// A pixel's colour: its bpp bytes, the rest 0.
inline Color pixelColor(const uint8_t* p, int32_t bpp) {
    Color c{0, 0, 0, 0};
    std::copy(p, p + bpp, c.begin());
    return c;
}

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// The pixel rows of a picture. Rows are addressed from the top whatever the storage order.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    int32_t orientation = 0;
    int32_t bpp = 3;
    uint8_t* pixels = nullptr;

    uint8_t* row(int32_t y) const {
        const int32_t stored = orientation == 0 ? height - 1 - y : y;
        return pixels + static_cast<ptrdiff_t>(stored) * stride;
    }
    Rect bounds() const { return {0, 0, width, height}; }
    // The part of a rectangle that lies inside the picture.
    Rect clip(const Rect& r) const {
        Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
               std::min(r.bottom, height)};
        if (c.isEmpty())
            c = {0, 0, 0, 0};
        return c;
    }
    // Geometry the engine can work on: 3 or 4 bytes per pixel, no negative size.
    bool hasValidFormat() const { return (bpp == 3 || bpp == 4) && width >= 0 && height >= 0; }
};

inline Picture pictureOf(const TImageDesc& d) {
    return {d.Width, d.Height, d.Stride, d.Orientation, d.BytesPerPixel, d.Pixels};
}
template <typename Request> Picture pictureOf(const Request& r, uint8_t* pixels) {
    return {r.Width, r.Height, r.Stride, r.Orientation, r.BytesPerPixel, pixels};
}

inline Rect rectOf(const TRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}
inline const varnell::Region* regionOf(TRegionHandle h) {
    return static_cast<const varnell::Region*>(h);
}

} // namespace tintcore
