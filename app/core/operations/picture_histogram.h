#pragma once
// The histogram of a picture or of a rectangle of it: per level 0..255 the number of pixels
// of each of the three channels and of the brightness, which is the largest channel as
// everywhere in the program (the contrast levels, the engine's brightness range, the tone).
// THistogramCounter counts a limited number of rows at a time, so that a window can count a
// large picture in slices between its paint events and start again when the picture changes;
// the rows of a slice are shared among threads, each with counters of its own.

#include "app/core/picture/dib_image.h"
#include "platform/core/brightness.h"
#include "platform/core/geometry.h"

#include <array>
#include <cstdint>
#include <optional>

namespace varnell {

enum class THistogramChannel : uint8_t { Blue = 0, Green = 1, Red = 2, Brightness = 3 };
inline constexpr int kHistogramChannels = 4;
inline constexpr int kHistogramLevels = 256;

using THistogramCounts = std::array<uint32_t, kHistogramLevels>;

struct TPictureHistogram {
    std::array<THistogramCounts, kHistogramChannels> Counts{};

    const THistogramCounts& Of(THistogramChannel channel) const {
        return Counts[static_cast<size_t>(channel)];
    }
    // The number of pixels counted.
    uint64_t Total() const;
    // The largest count of any channel and level; 0 for an empty histogram.
    uint32_t Peak() const;
    bool operator==(const TPictureHistogram&) const = default;
};

// The part of the picture a histogram counts: the rectangle cut to the picture, or the whole
// picture without one. Empty for an empty picture or a rectangle outside it.
TIntRect HistogramBounds(const TDIBImage& image, const std::optional<TIntRect>& rect);

// The threads a count shares its rows among: those of the machine, at most eight. A count
// of fewer than kHistogramBandPixels pixels a thread uses fewer.
int HistogramThreads();
inline constexpr int64_t kHistogramBandPixels = int64_t(1) << 18;

// Counts every pixel at once.
TPictureHistogram CountHistogram(const TDIBImage& image,
                                 const std::optional<TIntRect>& rect = std::nullopt,
                                 int threads = HistogramThreads());

class THistogramCounter {
public:
    explicit THistogramCounter(int threads = HistogramThreads())
        : threads_(threads > 1 ? threads : 1) {}
    // Starts a count of the picture (or the rectangle of it) from its top row.
    void Begin(const TDIBImage& image, const std::optional<TIntRect>& rect = std::nullopt);
    // Counts whole rows, at least one, up to about maxPixels pixels. A picture other than the
    // one Begin was given (other pixels or another size) starts the count again. True once
    // every row is counted.
    bool Step(const TDIBImage& image, int64_t maxPixels);
    bool Done() const { return nextRow_ >= bounds_.Bottom; }
    // The counts so far; complete once Done.
    const TPictureHistogram& Histogram() const { return histogram_; }

private:
    bool samePicture(const TDIBImage& image) const;

    const uint8_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::optional<TIntRect> asked_;
    TIntRect bounds_;
    int32_t nextRow_ = 0;
    TPictureHistogram histogram_;
    int threads_ = 1;
};

} // namespace varnell
