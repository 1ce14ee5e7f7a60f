#include "range_matcher.h"

#include "ratio_table.h"

#include <algorithm>

namespace tintcore {

namespace {

auto rangeKey(const TColorRange& r) {
    return std::tuple(r.RedGreenLow, r.RedGreenHigh, r.BlueGreenLow, r.BlueGreenHigh,
                      r.BrightnessLow, r.BrightnessHigh);
}

// Up to this many distinct ranges the plain loop is as fast as the interval sets; beyond the
// upper limit the sets would grow too large and the loop is used as well.
constexpr size_t linearLimit = 6;
constexpr size_t pixelTableLimit = 8; // bits of a table entry
constexpr size_t intervalLimit = 8192;

} // namespace

RangeMatcher::RangeMatcher(const TColorRange* ranges, int32_t count) {
    ranges_.assign(ranges, ranges + std::max(count, 0));
    std::sort(ranges_.begin(), ranges_.end(),
              [](const TColorRange& a, const TColorRange& b) { return rangeKey(a) < rangeKey(b); });
    ranges_.erase(std::unique(ranges_.begin(), ranges_.end(),
                              [](const TColorRange& a, const TColorRange& b) {
                                  return rangeKey(a) == rangeKey(b);
                              }),
                  ranges_.end());
    if (ranges_.empty()) {
        // Nothing matches: an empty bound that every value fails.
        lowRg_ = 1;
        highRg_ = 0;
        return;
    }
    lowRg_ = lowBg_ = lowBr_ = 0xFFFF;
    for (const TColorRange& r : ranges_) {
        lowRg_ = std::min(lowRg_, r.RedGreenLow);
        highRg_ = std::max(highRg_, r.RedGreenHigh);
        lowBg_ = std::min(lowBg_, r.BlueGreenLow);
        highBg_ = std::max(highBg_, r.BlueGreenHigh);
        lowBr_ = std::min(lowBr_, r.BrightnessLow);
        highBr_ = std::max(highBr_, r.BrightnessHigh);
    }
    if (ranges_.size() <= pixelTableLimit) {
        auto tables = std::make_unique<PixelTables>();
        tables->redGreen.fill(0);
        tables->blueGreen.fill(0);
        tables->brightness.fill(0);
        for (size_t k = 0; k < ranges_.size(); ++k) {
            const TColorRange& r = ranges_[k];
            const auto bit = static_cast<uint8_t>(1u << k);
            for (int32_t i = 0; i < 65536; ++i) {
                const uint16_t v = ratioTable[i];
                if (r.RedGreenLow <= v && v <= r.RedGreenHigh)
                    tables->redGreen[i] |= bit;
                if (r.BlueGreenLow <= v && v <= r.BlueGreenHigh)
                    tables->blueGreen[i] |= bit;
            }
            for (int32_t b = r.BrightnessLow; b <= std::min<int32_t>(r.BrightnessHigh, 255); ++b)
                tables->brightness[b] |= bit;
        }
        pixelTables_ = std::move(tables);
    }
    if (ranges_.size() <= linearLimit || ranges_.size() > intervalLimit) {
        for (const TColorRange& r : ranges_) {
            // Empty pairs (low > high) cannot occur after widening; keep them empty anyway.
            auto extent = [](uint16_t lo, uint16_t hi) {
                return hi >= lo ? static_cast<uint32_t>(hi - lo) : 0u;
            };
            spans_.push_back(
                {{r.RedGreenLow, r.BlueGreenLow, r.BrightnessLow},
                 {extent(r.RedGreenLow, r.RedGreenHigh), extent(r.BlueGreenLow, r.BlueGreenHigh),
                  extent(r.BrightnessLow, r.BrightnessHigh)}});
        }
        return;
    }
    auto axes = std::make_unique<Axes>();
    axes->words = (ranges_.size() + 63) / 64;
    buildAxis(axes->rg, maxRatio, ranges_, axes->words, &TColorRange::RedGreenLow,
              &TColorRange::RedGreenHigh);
    buildAxis(axes->bg, maxRatio, ranges_, axes->words, &TColorRange::BlueGreenLow,
              &TColorRange::BlueGreenHigh);
    buildAxis(axes->br, 255, ranges_, axes->words, &TColorRange::BrightnessLow,
              &TColorRange::BrightnessHigh);
    axes_ = std::move(axes);
}

void RangeMatcher::buildAxis(Axis& axis, int32_t maxValue, const std::vector<TColorRange>& ranges,
                             size_t words, uint16_t TColorRange::*low,
                             uint16_t TColorRange::*high) {
    // Interval starts: 0 and every low bound and every high bound + 1 inside 0..maxValue.
    std::vector<int32_t> starts{0};
    for (const TColorRange& r : ranges) {
        if (r.*low <= maxValue)
            starts.push_back(r.*low);
        if (r.*high + 1 <= maxValue)
            starts.push_back(r.*high + 1);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    axis.interval.resize(static_cast<size_t>(maxValue) + 1);
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t end = i + 1 < starts.size() ? starts[i + 1] : maxValue + 1;
        std::fill(axis.interval.begin() + starts[i], axis.interval.begin() + end,
                  static_cast<uint32_t>(i));
    }
    axis.coverage.assign(starts.size() * words, 0);
    for (size_t k = 0; k < ranges.size(); ++k) {
        const int32_t lo = ranges[k].*low;
        const int32_t hi = std::min<int32_t>(ranges[k].*high, maxValue);
        if (lo > hi)
            continue;
        for (uint32_t i = axis.interval[lo]; i <= axis.interval[hi]; ++i)
            axis.coverage[i * words + k / 64] |= uint64_t{1} << (k % 64);
    }
}

bool RangeMatcher::Axes::matches(uint16_t rgValue, uint16_t bgValue, uint8_t brValue) const {
    const uint64_t* a = &rg.coverage[rg.interval[rgValue] * words];
    const uint64_t* b = &bg.coverage[bg.interval[bgValue] * words];
    const uint64_t* c = &br.coverage[br.interval[brValue] * words];
    for (size_t w = 0; w < words; ++w)
        if (a[w] & b[w] & c[w])
            return true;
    return false;
}

} // namespace tintcore
