/*
 * Measures the red/green ratio, blue/green ratio and brightness of the pixels in each layer region
 * and turns the bounds into widened integer ranges. BuildRanges runs RegionStats and then
 * WidenRange for each region. Both the statistics and ExpandToPixels go through
 * forEachRegionPixel, which clips the rectangle and applies the optional region test, so they
 * agree on which pixels belong to a region.
 */
#include "color_range.h"

#include "platform/core/region.h"

#include <cmath>

namespace tintcore {

namespace {

Rect regionRect(const TLayerRegion& region) {
    return pictureOf(region.Image).clip({region.Left, region.Top, region.Right, region.Bottom});
}

uint16_t roundToWord(double v) {
    if (!(v > 0.0))
        return 0;
    if (v >= 65535.0)
        return 65535;
    return static_cast<uint16_t>(std::nearbyint(v));
}

// Visits row by row, left to right, passing the address of the pixel's first byte. A null region
// test accepts the whole clipped rectangle, and a picture without pixels visits nothing.
template <typename Visit> void forEachRegionPixel(const TLayerRegion& region, Visit&& visit) {
    const Picture pic = pictureOf(region.Image);
    if (!pic.pixels)
        return;
    const Rect r = regionRect(region);
    const varnell::Region* test = regionOf(region.Region);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = pic.row(y);
        for (int32_t x = r.left; x < r.right; ++x)
            if (!test || test->contains(x, y))
                visit(x, y, row + static_cast<ptrdiff_t>(x) * pic.bpp);
    }
}

} // namespace

RegionStatistics RegionStats(const TLayerRegion& region) {
    if (region.Image.BytesPerPixel < 3)
        return {0, 0, 0, 0, 0, 0};
    // Bounds start reversed so that the first pixel replaces them; no ratio exceeds 255, as the
    // divisor is at least 1. If no pixel is visited they stay reversed, and WidenRange turns them
    // into 0..0.
    RegionStatistics s{255.0f, 0.0f, 255.0f, 0.0f, 255, 0};
    forEachRegionPixel(region, [&s](int32_t, int32_t, const uint8_t* p) {
        const int32_t brightness = std::max({p[0], p[1], p[2]});
        // A green of 0 counts as 1 to avoid dividing by zero, so the ratio becomes the red or blue
        // value itself.
        const double green = p[1] == 0 ? 1.0 : p[1];
        const float rg = static_cast<float>(p[2] / green);
        const float bg = static_cast<float>(p[0] / green);
        s.rgLow = std::min(s.rgLow, rg);
        s.rgHigh = std::max(s.rgHigh, rg);
        s.bgLow = std::min(s.bgLow, bg);
        s.bgHigh = std::max(s.bgHigh, bg);
        s.brightnessLow = std::min(s.brightnessLow, brightness);
        s.brightnessHigh = std::max(s.brightnessHigh, brightness);
    });
    // Equal bounds are spread by raising the high one: a region of uniform ratio 1.0 gives
    // 1.0..2.0.
    if (s.rgLow == s.rgHigh)
        s.rgHigh = s.rgHigh + 1.0f;
    if (s.bgLow == s.bgHigh)
        s.bgHigh = s.bgHigh + 1.0f;
    if (s.brightnessLow == s.brightnessHigh)
        s.brightnessHigh += 1;
    return s;
}

TColorRange WidenRange(const RegionStatistics& s, int32_t rangePercent) {
    const double f = rangePercent / 100.0;
    TColorRange r;
    // Ratios are stored in hundredths, brightness as it is. At 10 percent, ratios 0.8..1.2 become
    // 72..132 and brightness 100..200 becomes 90..220.
    r.RedGreenLow = roundToWord((1.0 - f) * s.rgLow * 100.0);
    r.RedGreenHigh = roundToWord((1.0 + f) * s.rgHigh * 100.0);
    r.BlueGreenLow = roundToWord((1.0 - f) * s.bgLow * 100.0);
    r.BlueGreenHigh = roundToWord((1.0 + f) * s.bgHigh * 100.0);
    r.BrightnessLow = roundToWord((1.0 - f) * s.brightnessLow);
    r.BrightnessHigh = roundToWord((1.0 + f) * s.brightnessHigh);
    // The low bound can exceed the high one after an empty region or with a negative percent; it
    // is then pulled down to the high one.
    r.RedGreenLow = std::min(r.RedGreenLow, r.RedGreenHigh);
    r.BlueGreenLow = std::min(r.BlueGreenLow, r.BlueGreenHigh);
    r.BrightnessLow = std::min(r.BrightnessLow, r.BrightnessHigh);
    return r;
}

std::vector<TColorRange> BuildRanges(const TLayerRegion* regions, int32_t count) {
    std::vector<TColorRange> ranges;
    ranges.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
        ranges.push_back(WidenRange(RegionStats(regions[i]), regions[i].Range));
    return ranges;
}

bool regionsHavePixels(const TLayerRegion* regions, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!regions[i].Image.Pixels)
            return false;
    return true;
}

std::vector<TLayerRegion> ExpandToPixels(const TLayerRegion* regions, int32_t count) {
    // A first pass only counts, so that the list is allocated once at its final size.
    size_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        forEachRegionPixel(regions[i], [&total](int32_t, int32_t, const uint8_t*) { ++total; });
    std::vector<TLayerRegion> pixels;
    pixels.reserve(total);
    for (int32_t i = 0; i < count; ++i) {
        const TLayerRegion& region = regions[i];
        forEachRegionPixel(region, [&](int32_t x, int32_t y, const uint8_t*) {
            // The region test is null because this pixel has already passed it. The range percent
            // is inherited, so each pixel is later widened like its region.
            pixels.push_back({x, y, x + 1, y + 1, nullptr, region.Image, region.Range});
        });
    }
    return pixels;
}

} // namespace tintcore
