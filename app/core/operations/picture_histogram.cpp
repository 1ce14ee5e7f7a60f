/*
 * Counts the pixels of a picture per level, in slices of whole rows. Begin fixes the bounds and
 * the first row; a Step takes the next rows, splits them into bands, counts one band on the
 * calling thread and the others on threads of their own, and adds the bands to the running
 * histogram once they have finished. CountHistogram is the same path with a single Step that has
 * no practical pixel limit.
 */
#include "picture_histogram.h"

#include <algorithm>
#include <future>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace varnell {

namespace {

constexpr int kBytesPerPixel = 3;

using TChannelCounts = std::array<THistogramCounts, kHistogramChannels>;

// The counters of one thread, on cache lines of their own.
struct alignas(64) TBandCounts {
    TChannelCounts Counts{};
};

inline void countPixel(const uint8_t* p, TChannelCounts& counts) {
    ++counts[0][p[0]];
    ++counts[1][p[1]];
    ++counts[2][p[2]];
    ++counts[3][BrightnessOf(p[0], p[1], p[2])];
}

// One row of pixels. Neighbouring pixels go to two sets of counters, so that a run of equal
// pixels does not make every increment wait for the one before it.
void countRow(const uint8_t* row, int32_t width, TChannelCounts& even, TChannelCounts& odd) {
    int32_t x = 0;
    for (; x + 1 < width; x += 2, row += 2 * kBytesPerPixel) {
        countPixel(row, even);
        countPixel(row + kBytesPerPixel, odd);
    }
    // With width 5 the loop takes pixels 0 to 3 in pairs and the last one goes to even; both sets
    // are added up later, so the split does not show in the result.
    if (x < width)
        countPixel(row, even);
}

void addCounts(TChannelCounts& to, const TChannelCounts& from) {
    for (size_t c = 0; c < to.size(); ++c)
        for (size_t level = 0; level < to[c].size(); ++level)
            to[c][level] += from[c][level];
}

// Rows first..last - 1 (from the top) of the bounds.
void countRows(const TDIBImage& image, const TIntRect& bounds, int32_t first, int32_t last,
               TChannelCounts& counts) {
    const int32_t width = bounds.Right - bounds.Left;
    TChannelCounts odd{};
    for (int32_t y = first; y < last; ++y) {
        // Rows are stored bottom-up; row y from the top is stored row height - 1 - y.
        const uint8_t* row =
            image.StoredRow(image.Height() - 1 - y) + int64_t(bounds.Left) * kBytesPerPixel;
        countRow(row, width, counts, odd);
    }
    addCounts(counts, odd);
}

} // namespace

uint64_t TPictureHistogram::Total() const {
    uint64_t total = 0;
    // Each pixel raises exactly one brightness level, so this one channel gives the number of
    // pixels; adding up the four channels would count each pixel four times.
    for (uint32_t n : Of(THistogramChannel::Brightness))
        total += n;
    return total;
}

uint32_t TPictureHistogram::Peak() const {
    uint32_t peak = 0;
    for (const THistogramCounts& counts : Counts)
        peak = std::max(peak, *std::max_element(counts.begin(), counts.end()));
    return peak;
}

TIntRect HistogramBounds(const TDIBImage& image, const std::optional<TIntRect>& rect) {
    if (image.IsEmpty() || image.BytesPerPixel() != kBytesPerPixel)
        return {};
    TIntRect bounds{0, 0, image.Width(), image.Height()};
    if (rect) {
        bounds.Left = std::max(bounds.Left, rect->Left);
        bounds.Top = std::max(bounds.Top, rect->Top);
        bounds.Right = std::min(bounds.Right, rect->Right);
        bounds.Bottom = std::min(bounds.Bottom, rect->Bottom);
    }
    return bounds.IsEmpty() ? TIntRect{} : bounds;
}

int HistogramThreads() {
    constexpr unsigned kMostThreads = 8;
    // hardware_concurrency may answer 0 when the number is unknown; the clamp makes that 1.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
}

TPictureHistogram CountHistogram(const TDIBImage& image, const std::optional<TIntRect>& rect,
                                 int threads) {
    THistogramCounter counter(threads);
    counter.Begin(image, rect);
    counter.Step(image, std::numeric_limits<int64_t>::max());
    return counter.Histogram();
}

void THistogramCounter::Begin(const TDIBImage& image, const std::optional<TIntRect>& rect) {
    pixels_ = image.Pixels();
    width_ = image.Width();
    height_ = image.Height();
    asked_ = rect;
    bounds_ = HistogramBounds(image, rect);
    nextRow_ = bounds_.Top;
    histogram_ = {};
}

// Compares the address and the size of the pixels, not their values; after an edit in place the
// caller has to call Begin for a new count.
bool THistogramCounter::samePicture(const TDIBImage& image) const {
    return image.Pixels() == pixels_ && image.Width() == width_ && image.Height() == height_;
}

bool THistogramCounter::Step(const TDIBImage& image, int64_t maxPixels) {
    if (!samePicture(image))
        Begin(image, asked_);
    // An empty rectangle is done from the start and returns here, which keeps the division by
    // width below from dividing by zero.
    if (Done())
        return true;
    const int32_t width = bounds_.Right - bounds_.Left;
    const int64_t rows = std::max<int64_t>(1, maxPixels / width);
    const int32_t first = nextRow_;
    const int32_t last = first + int32_t(std::min<int64_t>(bounds_.Bottom - first, rows));
    const int64_t pixels = int64_t(last - first) * width;
    // A slice of 1000 x 1000 pixels makes 1000000 / 262144 = 3 bands, starting at rows 0, 333 and
    // 666 of the slice. No band is empty, because there are never more bands than rows.
    const int bands = int(
        std::clamp<int64_t>(pixels / kHistogramBandPixels, 1, std::min(threads_, last - first)));
    std::vector<TBandCounts> counts(static_cast<size_t>(bands));
    // Declared after counts so that it is destroyed first: the future of an async call waits for
    // its thread in its destructor, so no thread outlives the counters it writes, even when an
    // exception leaves Step.
    std::vector<std::future<void>> others;
    auto bandStart = [&](int band) {
        return first + int32_t(int64_t(last - first) * band / bands);
    };
    for (int band = 1; band < bands; ++band) {
        TChannelCounts& bandCounts = counts[size_t(band)].Counts;
        try {
            others.push_back(std::async(std::launch::async, countRows, std::cref(image),
                                        std::cref(bounds_), bandStart(band), bandStart(band + 1),
                                        std::ref(bandCounts)));
        } catch (const std::system_error&) { // no thread to be had: this one counts the band
            countRows(image, bounds_, bandStart(band), bandStart(band + 1), bandCounts);
        }
    }
    countRows(image, bounds_, first, bandStart(1), counts[0].Counts);
    for (std::future<void>& band : others)
        band.get();
    for (const TBandCounts& band : counts)
        addCounts(histogram_.Counts, band.Counts);
    nextRow_ = last;
    return Done();
}

} // namespace varnell
