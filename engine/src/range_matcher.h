#pragma once
// Answers whether a pixel's ratios and brightness fall into any of a list of colour ranges.
// The answer depends only on the three values, so identical ranges are merged and, for many
// ranges, each axis is cut into the intervals between range bounds: a pixel then costs three
// look-ups and the AND of three bit sets, whatever the number of ranges.

#include "tintcore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tintcore {

class RangeMatcher {
public:
    // Throws std::bad_alloc when out of memory.
    RangeMatcher(const TColorRange* ranges, int32_t count);

    bool matches(uint16_t rg, uint16_t bg, uint8_t brightness) const {
        if (rg < lowRg_ || rg > highRg_ || bg < lowBg_ || bg > highBg_ || brightness < lowBr_ ||
            brightness > highBr_)
            return false;
        if (!axes_)
            return matchesLinear(rg, bg, brightness);
        return axes_->matches(rg, bg, brightness);
    }
    size_t distinctRanges() const { return ranges_.size(); }

    // Every rg and bg value the ratio table can give lies in 0..maxRatio.
    static constexpr int32_t maxRatio = 25500;

private:
    bool matchesLinear(uint16_t rg, uint16_t bg, uint8_t brightness) const {
        for (const TColorRange& r : ranges_)
            if (r.RedGreenLow <= rg && rg <= r.RedGreenHigh && r.BlueGreenLow <= bg &&
                bg <= r.BlueGreenHigh && r.BrightnessLow <= brightness &&
                brightness <= r.BrightnessHigh)
                return true;
        return false;
    }

    struct Axis {
        std::vector<uint32_t> interval; // value -> interval number
        std::vector<uint64_t> coverage; // interval x words: ranges covering it
    };
    struct Axes {
        Axis rg, bg, br;
        size_t words = 0;
        bool matches(uint16_t rgValue, uint16_t bgValue, uint8_t brValue) const;
    };
    static void buildAxis(Axis& axis, int32_t maxValue, const std::vector<TColorRange>& ranges,
                          size_t words, uint16_t TColorRange::*low, uint16_t TColorRange::*high);

    std::vector<TColorRange> ranges_;
    uint16_t lowRg_ = 0, highRg_ = 0, lowBg_ = 0, highBg_ = 0, lowBr_ = 0, highBr_ = 0;
    std::unique_ptr<Axes> axes_;
};

} // namespace tintcore
