/*
 * Builds the look-up structures that tell whether a red/green ratio, a blue/green ratio and a
 * brightness fall together into one of many colour ranges. The constructor does all the
 * preparation: it sorts and merges the ranges, takes their bounding box, then builds either spans
 * and pixel tables for a few ranges or chunks of bit sets for many. Queries change nothing; they
 * pass the bounding box first and then take the path that was built, which an empty or filled
 * chunks_ tells apart.
 */
#include "range_matcher.h"

#include "ratio_table.h"

#include <tuple>

namespace tintcore {

namespace {

// Covers all six bounds, so equal keys mean identical ranges. The red/green bounds come first
// because the chunks rely on that sort order.
auto rangeKey(const TColorRange& r) {
    return std::tuple(r.RedGreenLow, r.RedGreenHigh, r.BlueGreenLow, r.BlueGreenHigh,
                      r.BrightnessLow, r.BrightnessHigh);
}

// Up to this many distinct ranges the plain loop and the pixel tables (one bit per range)
// serve; beyond, the interval sets of chunks of at most chunkSize ranges (the sets of a chunk
// grow with the square of its size).
constexpr size_t fewRanges = 8;
// A full chunk needs 2048 / 64 = 32 words per interval. Its ranges give at most 2 * 2048 + 1 =
// 4097 intervals on an axis, so one coverage table takes about 1 MB.
constexpr size_t chunkSize = 2048;

uint32_t extent(uint16_t low, uint16_t high) {
    return high >= low ? static_cast<uint32_t>(high - low) : 0u;
}

} // namespace

RangeMatcher::Bounds RangeMatcher::Bounds::of(const TColorRange* ranges, size_t count) {
    Bounds b;
    if (count == 0)
        return b; // holds nothing
    // Each low starts at the largest value and each high at the smallest, so the first range
    // replaces them all.
    b = {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0};
    for (size_t i = 0; i < count; ++i) {
        const TColorRange& r = ranges[i];
        b.lowRg = std::min(b.lowRg, r.RedGreenLow);
        b.highRg = std::max(b.highRg, r.RedGreenHigh);
        b.lowBg = std::min(b.lowBg, r.BlueGreenLow);
        b.highBg = std::max(b.highBg, r.BlueGreenHigh);
        b.lowBr = std::min(b.lowBr, r.BrightnessLow);
        b.highBr = std::max(b.highBr, r.BrightnessHigh);
    }
    return b;
}

// A negative count is treated as zero. With no ranges the box holds nothing, so matches() is false
// for every value and no further structure is needed.
RangeMatcher::RangeMatcher(const TColorRange* ranges, int32_t count) {
    ranges_.assign(ranges, ranges + std::max(count, 0));
    std::sort(ranges_.begin(), ranges_.end(),
              [](const TColorRange& a, const TColorRange& b) { return rangeKey(a) < rangeKey(b); });
    // std::unique removes only neighbours, so this depends on the sort above. Merging first also
    // lets a long list of repeated ranges qualify for the short path.
    ranges_.erase(std::unique(ranges_.begin(), ranges_.end(),
                              [](const TColorRange& a, const TColorRange& b) {
                                  return rangeKey(a) == rangeKey(b);
                              }),
                  ranges_.end());
    bounds_ = Bounds::of(ranges_.data(), ranges_.size());
    if (ranges_.empty())
        return;

    if (ranges_.size() <= fewRanges) {
        for (const TColorRange& r : ranges_)
            spans_.push_back(
                {{r.RedGreenLow, r.BlueGreenLow, r.BrightnessLow},
                 {extent(r.RedGreenLow, r.RedGreenHigh), extent(r.BlueGreenLow, r.BlueGreenHigh),
                  extent(r.BrightnessLow, r.BrightnessHigh)}});
        auto tables = std::make_unique<PixelTables>();
        tables->redGreen.fill(0);
        tables->blueGreen.fill(0);
        tables->brightness.fill(0);
        for (size_t k = 0; k < ranges_.size(); ++k) {
            const TColorRange& r = ranges_[k];
            // One bit per range in a byte is why fewRanges cannot exceed 8 without wider table
            // entries.
            const auto bit = static_cast<uint8_t>(1u << k);
            // The index is the first channel * 256 + green, as matchesPixel forms it, so the ratio
            // look-up is done here once and not per pixel.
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
        auto filter = std::make_unique<BrightnessFilter>(tables->brightness);
        if (filter->usable())
            brightnessFilter_ = std::move(filter);
        pixelTables_ = std::move(tables);
        vectorTest_ = VectorRangeTest::create(ranges_.data(), ranges_.size());
        return;
    }

    // The ranges are sorted by their red/green bounds, so a chunk covers a narrow stretch of
    // that axis and its bounding box rejects most pixels of other hues.
    for (size_t first = 0; first < ranges_.size(); first += chunkSize) {
        const size_t n = std::min(chunkSize, ranges_.size() - first);
        const TColorRange* part = ranges_.data() + first;
        Chunk chunk;
        chunk.bounds = Bounds::of(part, n);
        // Rounds up to whole 64-bit words: 100 ranges need (100 + 63) / 64 = 2.
        chunk.words = (n + 63) / 64;
        buildAxis(chunk.rg, maxRatio, part, n, chunk.words, &TColorRange::RedGreenLow,
                  &TColorRange::RedGreenHigh);
        buildAxis(chunk.bg, maxRatio, part, n, chunk.words, &TColorRange::BlueGreenLow,
                  &TColorRange::BlueGreenHigh);
        buildAxis(chunk.br, 255, part, n, chunk.words, &TColorRange::BrightnessLow,
                  &TColorRange::BrightnessHigh);
        chunks_.push_back(std::move(chunk));
    }
}

// Cuts one axis where the set of covering ranges can change, and stores that set once per
// interval. Ranges 10..20 and 15..30 with maxValue 255 give starts 0, 10, 15, 21, 31. The first
// covers intervals 1 and 2, the second 2 and 3, so interval 2 (values 15 to 20) has both bits set.
void RangeMatcher::buildAxis(Axis& axis, int32_t maxValue, const TColorRange* ranges, size_t count,
                             size_t words, uint16_t TColorRange::*low,
                             uint16_t TColorRange::*high) {
    // Interval starts: 0 and every low bound and every high bound + 1 inside 0..maxValue.
    std::vector<int32_t> starts{0};
    for (size_t k = 0; k < count; ++k) {
        if (ranges[k].*low <= maxValue)
            starts.push_back(ranges[k].*low);
        // The sum is computed as int, so a bound of 65535 gives 65536 and is left out instead of
        // wrapping to 0.
        if (ranges[k].*high + 1 <= maxValue)
            starts.push_back(ranges[k].*high + 1);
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
    for (size_t k = 0; k < count; ++k) {
        const int32_t lo = ranges[k].*low;
        const int32_t hi = std::min<int32_t>(ranges[k].*high, maxValue);
        // Skips a range that starts above maxValue, which would otherwise index past the end of
        // the interval table.
        if (lo > hi)
            continue;
        for (uint32_t i = axis.interval[lo]; i <= axis.interval[hi]; ++i)
            axis.coverage[i * words + k / 64] |= uint64_t{1} << (k % 64);
    }
}

// Expects that the overall bounding box was already tested, as matches() does. Chunks exist only
// for more than fewRanges ranges, so an empty list means the spans decide.
bool RangeMatcher::matchesInBounds(uint16_t rg, uint16_t bg, uint8_t brightness) const {
    if (chunks_.empty())
        return matchesLinear(rg, bg, brightness);
    for (const Chunk& chunk : chunks_)
        if (chunk.bounds.holds(rg, bg, brightness) && chunk.matches(rg, bg, brightness))
            return true;
    return false;
}

// Bit k stands for the same range in all three sets, so a bit left after the AND is one range that
// holds all three values; hits from different ranges do not combine. The ratios must not exceed
// maxRatio, because they index the interval tables directly.
bool RangeMatcher::Chunk::matches(uint16_t rgValue, uint16_t bgValue, uint8_t brValue) const {
    const uint64_t* a = &rg.coverage[rg.interval[rgValue] * words];
    const uint64_t* b = &bg.coverage[bg.interval[bgValue] * words];
    const uint64_t* c = &br.coverage[br.interval[brValue] * words];
    for (size_t w = 0; w < words; ++w)
        if (a[w] & b[w] & c[w])
            return true;
    return false;
}

} // namespace tintcore
