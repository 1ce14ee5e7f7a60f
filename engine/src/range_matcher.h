#pragma once
// Answers whether a pixel's ratios and brightness fall into any of a list of colour ranges.
// The answer depends only on the three values, so identical ranges are merged first. A few
// ranges are tested one by one or through per-pixel tables; many ranges are cut into chunks,
// and in each chunk every axis is cut into the intervals between range bounds: a pixel then
// costs three look-ups and the AND of three bit sets per chunk, and chunks whose bounding box
// misses the pixel are skipped.

#include "brightness_filter.h"
#include "tintcore.h"
#include "vector_range_test.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tintcore {

class RangeMatcher {
public:
    // Throws std::bad_alloc when out of memory.
    RangeMatcher(const TColorRange* ranges, int32_t count);

    // The bounding box of all ranges rejects most pixels here; the rest is tested out of line.
    bool matches(uint16_t rg, uint16_t bg, uint8_t brightness) const {
        return bounds_.holds(rg, bg, brightness) && matchesInBounds(rg, bg, brightness);
    }
    size_t distinctRanges() const { return ranges_.size(); }

    // For a few ranges: per-pixel tables that fold the ratio look-up in. Bit k of
    // redGreen[red * 256 + green], blueGreen[blue * 256 + green] and brightness[max] is set
    // when range k holds that value; a pixel matches when the three share a bit.
    struct PixelTables {
        std::array<uint8_t, 65536> redGreen, blueGreen;
        std::array<uint8_t, 256> brightness;
    };
    const PixelTables* pixelTables() const { return pixelTables_.get(); }
    // With the pixel tables, when the brightness values held form few intervals: the first test
    // by brightness alone, where the kernel set has one.
    const BrightnessFilter* brightnessFilter() const { return brightnessFilter_.get(); }
    // For a few ranges: the exact test of eight pixels at once, where the kernel set has one.
    const VectorRangeTest* vectorTest() const { return vectorTest_.get(); }
    bool matchesPixel(uint8_t blue, uint8_t green, uint8_t red) const {
        const PixelTables& t = *pixelTables_;
        const uint8_t largest = std::max(blue, std::max(green, red));
        return (t.redGreen[red * 256 + green] & t.blueGreen[blue * 256 + green] &
                t.brightness[largest]) != 0;
    }

    // Every rg and bg value the ratio table can give lies in 0..maxRatio.
    static constexpr int32_t maxRatio = 25500;

private:
    bool matchesInBounds(uint16_t rg, uint16_t bg, uint8_t brightness) const;

    struct Bounds {
        uint16_t lowRg = 1, highRg = 0, lowBg = 1, highBg = 0, lowBr = 1, highBr = 0;
        bool holds(uint16_t rg, uint16_t bg, uint8_t br) const {
            return rg >= lowRg && rg <= highRg && bg >= lowBg && bg <= highBg && br >= lowBr &&
                   br <= highBr;
        }
        static Bounds of(const TColorRange* ranges, size_t count);
    };

    // Without branches per range: a value lies in low..high when value - low, taken
    // unsigned, is at most high - low.
    bool matchesLinear(uint16_t rg, uint16_t bg, uint8_t brightness) const {
        bool any = false;
        for (const Span& s : spans_)
            any |= (static_cast<uint32_t>(rg - s.low[0]) <= s.extent[0]) &
                   (static_cast<uint32_t>(bg - s.low[1]) <= s.extent[1]) &
                   (static_cast<uint32_t>(brightness - s.low[2]) <= s.extent[2]);
        return any;
    }
    struct Span {
        uint32_t low[3], extent[3];
    };

    struct Axis {
        std::vector<uint32_t> interval; // value -> interval number
        std::vector<uint64_t> coverage; // interval x words: ranges covering it
    };
    struct Chunk {
        Bounds bounds;
        Axis rg, bg, br;
        size_t words = 0;
        bool matches(uint16_t rgValue, uint16_t bgValue, uint8_t brValue) const;
    };
    static void buildAxis(Axis& axis, int32_t maxValue, const TColorRange* ranges, size_t count,
                          size_t words, uint16_t TColorRange::*low, uint16_t TColorRange::*high);

    std::vector<TColorRange> ranges_;
    Bounds bounds_;
    std::vector<Span> spans_;
    std::vector<Chunk> chunks_;
    std::unique_ptr<PixelTables> pixelTables_;
    std::unique_ptr<BrightnessFilter> brightnessFilter_;
    std::unique_ptr<VectorRangeTest> vectorTest_;
};

} // namespace tintcore
