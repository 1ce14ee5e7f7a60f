// The histogram of a picture or a rectangle of it, counted at once and in slices, and the
// reference levels it marks: measured as the correction measures them, and corrected as the
// engine's last image correction corrects them.

#include "app/core/operations/operation_requests.h"
#include "app/core/operations/picture_histogram.h"
#include "app/core/operations/reference_levels.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

using namespace varnell;
using test::Pixel;

namespace {

// Noise with long runs of one colour, so that both halves of the row loop see equal pixels.
std::unique_ptr<TDIBImage> NoisyPicture(int32_t width, int32_t height, uint32_t seed) {
    std::mt19937 random(seed);
    // The colour lives outside the lambda and is captured by reference, so a pixel that draws no
    // new colour repeats the one drawn for an earlier call.
    Pixel run{};
    return test::MakePicture(width, height, [&](int32_t, int32_t) {
        if (random() % 4 != 0)
            run = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
        return run;
    });
}

// The histogram counted pixel by pixel through the tests' own reader.
TPictureHistogram DirectCount(const TDIBImage& image, const TIntRect& r) {
    // The increments below need a histogram whose counts all start at zero.
    TPictureHistogram h;
    // Right and Bottom are exclusive, and the rectangle is clipped to the picture here. {-5, 20,
    // 50, 45} on a 40 x 30 picture visits x 0..39 and y 20..29, 400 pixels; {41, 0, 60, 10} starts
    // beyond the last column and visits none.
    for (int32_t y = std::max(0, r.Top); y < std::min(image.Height(), r.Bottom); ++y)
        for (int32_t x = std::max(0, r.Left); x < std::min(image.Width(), r.Right); ++x) {
            const uint8_t* p = test::PixelAt(image, x, y);
            for (size_t c = 0; c < 3; ++c)
                ++h.Counts[c][p[c]];
            // The fourth table takes the largest of the three bytes, so {10, 200, 30} counts at
            // 200. Each pixel adds one to each table.
            ++h.Counts[3][std::max({p[0], p[1], p[2]})];
        }
    return h;
}

// A picture size with the rectangle to count in it; no rectangle means the whole picture.
struct CountCase {
    std::string name;
    int32_t width, height;
    std::optional<TIntRect> rect;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would show as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const CountCase& c) {
    return os << c.name;
}

class HistogramCounts : public testing::TestWithParam<CountCase> {};

TEST_P(HistogramCounts, EqualADirectCountAtOnceAndInSlices) {
    const CountCase& c = GetParam();
    // The seed follows from the size, 37 x 23 giving 4870, so a failure can be repeated with the
    // same noise. The 40 x 30 cases share one picture and differ in the rectangle only.
    auto image = NoisyPicture(c.width, c.height, uint32_t(c.width * 131 + c.height));
    const TPictureHistogram expected =
        DirectCount(*image, c.rect.value_or(TIntRect{0, 0, c.width, c.height}));

    const TPictureHistogram whole = CountHistogram(*image, c.rect);
    EXPECT_EQ(whole, expected);
    // The steps are the smallest possible, one that ends in the middle of a row (75 for a width of
    // 37), and one larger than any picture here, which needs the 64-bit shift.
    for (int64_t slice : {int64_t(1), int64_t(c.width) * 2 + 1, int64_t(1) << 40}) {
        THistogramCounter counter;
        counter.Begin(*image, c.rect);
        // Step returns true once the count is complete. The loop ends only if each call makes
        // progress, even with a slice of 1.
        while (!counter.Step(*image, slice)) {
        }
        EXPECT_EQ(counter.Histogram(), expected) << "slices of " << slice;
        EXPECT_TRUE(counter.Done());
    }
    const TIntRect bounds = HistogramBounds(*image, c.rect);
    // The total is the number of pixels, not the sum over the four tables. For the rectangle
    // outside the picture it is 0, so the bounds must have a side of exactly zero length: a
    // negative width would wrap to a huge unsigned number.
    EXPECT_EQ(whole.Total(), uint64_t(bounds.Right - bounds.Left) * (bounds.Bottom - bounds.Top));
}

// The inner rectangle holds 21 x 12 = 252 pixels, and the one-pixel rectangle is the last column
// of the last row, where an end taken one too short would count nothing.
INSTANTIATE_TEST_SUITE_P(
    Pictures, HistogramCounts,
    testing::Values(CountCase{"WholeOddWidth", 37, 23, std::nullopt},
                    CountCase{"OnePixelWide", 1, 9, std::nullopt},
                    CountCase{"OneRow", 64, 1, std::nullopt},
                    CountCase{"InnerRectangle", 40, 30, TIntRect{3, 5, 24, 17}},
                    CountCase{"RectangleOverTheEdges", 40, 30, TIntRect{-5, 20, 50, 45}},
                    CountCase{"RectangleOutside", 40, 30, TIntRect{41, 0, 60, 10}},
                    CountCase{"OnePixelRectangle", 40, 30, TIntRect{39, 29, 40, 30}}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

// Large enough for several bands: every thread count gives the direct count.
TEST(HistogramCounter, ThreadsShareTheRowsOfALargePicture) {
    // 701 rows divide evenly by none of 2, 3 and 8, so with those thread counts equal shares of
    // whole rows would leave some over.
    auto image = NoisyPicture(1201, 701, 5);
    for (const std::optional<TIntRect>& rect :
         {std::optional<TIntRect>(), std::optional(TIntRect{7, 3, 1100, 690})}) {
        const TPictureHistogram expected =
            DirectCount(*image, rect.value_or(TIntRect{0, 0, 1201, 701}));
        for (int threads : {1, 2, 3, 8})
            EXPECT_EQ(CountHistogram(*image, rect, threads), expected) << threads << " threads";
        THistogramCounter counter(3);
        counter.Begin(*image, rect);
        // One less than three full bands, so that a step does not end neatly on a band's edge.
        while (!counter.Step(*image, 3 * kHistogramBandPixels - 1)) {
        }
        EXPECT_EQ(counter.Histogram(), expected);
    }
}

TEST(HistogramCounter, StartsAgainOnAnotherPicture) {
    auto first = NoisyPicture(30, 20, 1);
    auto second = NoisyPicture(30, 25, 2);
    THistogramCounter counter;
    counter.Begin(*first);
    // 120 of the 600 pixels are asked for, so the count must still be open when the picture
    // changes.
    EXPECT_FALSE(counter.Step(*first, 30 * 4));
    // There is no second Begin: Step has to notice the other picture by itself, drop the counts of
    // the first one and go on until the second is complete.
    while (!counter.Step(*second, 30 * 4)) {
    }
    EXPECT_EQ(counter.Histogram(), CountHistogram(*second));
}

TEST(HistogramCounter, BrightnessIsTheLargestChannel) {
    auto image = test::MakePicture({{Pixel{10, 200, 30}, Pixel{90, 20, 40}, Pixel{5, 5, 250}}});
    const TPictureHistogram h = CountHistogram(*image);
    const THistogramCounts& brightness = h.Of(THistogramChannel::Brightness);
    EXPECT_EQ(brightness[200], 1u);
    EXPECT_EQ(brightness[90], 1u);
    EXPECT_EQ(brightness[250], 1u);
    // The 250 is the third byte of its pixel and counts as red, the first byte as blue: pixels are
    // stored blue, green, red.
    EXPECT_EQ(h.Of(THistogramChannel::Red)[250], 1u);
    EXPECT_EQ(h.Of(THistogramChannel::Blue)[5], 1u);
    // No value occurs twice within any one table, so the highest count is 1.
    EXPECT_EQ(h.Peak(), 1u);
}

// A 12 x 4 picture of gray 128 with three marked blocks of 4 x 4 pixels:
// the white block (x 0..3) holds a saturated pixel, the brightest unsaturated one and dimmer
// ones; the black block (x 4..7) a pixel with a zero channel, the darkest one without and
// brighter ones; the gray block (x 8..11) mostly one bluish gray with a few stray pixels.
constexpr Pixel kSaturated{255, 210, 200};
// Its largest channel, 240, lies above the 200 of the block's ordinary pixels and below the
// saturated 255.
constexpr Pixel kWhitePoint{240, 235, 230};
constexpr Pixel kZeroChannel{0, 9, 9};
// Darker than the {40, 40, 50} around it, but with no channel at zero.
constexpr Pixel kBlackPoint{12, 10, 14};
constexpr Pixel kDominantGray{140, 120, 110};
const TIntRect kWhiteBlock{0, 0, 4, 4}, kBlackBlock{4, 0, 8, 4}, kGrayBlock{8, 0, 12, 4};

std::unique_ptr<TDIBImage> MarkedPicture() {
    return test::MakePicture(12, 4, [](int32_t x, int32_t y) -> Pixel {
        if (x < 4)
            return x == 1 && y == 1   ? kSaturated
                   : x == 2 && y == 3 ? kWhitePoint
                                      : Pixel{200, 200, 190};
        if (x < 8)
            return x == 5 && y == 0   ? kZeroChannel
                   : x == 6 && y == 2 ? kBlackPoint
                                      : Pixel{40, 40, 50};
        // 15 of the 16 pixels hold the dominant gray. The stray one would pull an average of the
        // green channel to (15 * 120 + 200) / 16 = 125, so a measurement by averaging would not
        // pass for the expected 120.
        return x == 9 && y == 1 ? Pixel{10, 200, 30} : kDominantGray;
    });
}

// The region is filled in before it is handed over, because the move leaves the local pointer
// null.
void Mark(TRefRegionList& regions, TRefKind kind, const TIntRect& rect) {
    auto region = std::make_unique<TRefRegion>();
    region->Kind = kind;
    region->Rect = rect;
    regions.Add(std::move(region));
}

// The kinds marked on the white and the black block, and whether the gray block is marked as gray,
// as negative or not at all.
struct LevelCase {
    std::string name;
    TRefKind whiteKind, blackKind;
    bool gray;
    bool negative;
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
    return os << c.name;
}

class ReferenceLevelMarks : public testing::TestWithParam<LevelCase> {};

TEST_P(ReferenceLevelMarks, AreTheLevelsTheCorrectionMeasures) {
    const LevelCase& c = GetParam();
    auto image = MarkedPicture();
    TRefRegionList regions;
    Mark(regions, c.whiteKind, kWhiteBlock);
    Mark(regions, c.blackKind, kBlackBlock);
    if (c.gray)
        Mark(regions, TRefKind::Gray, kGrayBlock);
    if (c.negative)
        Mark(regions, TRefKind::Negative, kGrayBlock);

    const TReferenceLevels levels = MeasureReferenceLevels(*image, regions);
    // One negative reference empties the whole result, although the white and the black block are
    // marked as well; nothing is left to compare.
    if (c.negative) {
        EXPECT_TRUE(levels.Empty());
        return;
    }
    auto level = [](const Pixel& p) { return TLevelColor{p[0], p[1], p[2]}; };
    EXPECT_EQ(levels.Of(TLevelKind::White), level(kWhitePoint));
    EXPECT_EQ(levels.Of(TLevelKind::Black), level(kBlackPoint));
    if (c.gray)
        EXPECT_EQ(levels.Of(TLevelKind::Gray), level(kDominantGray));
    else
        EXPECT_FALSE(levels.Of(TLevelKind::Gray).has_value());
}

// Light and dark references are measured just as white and black ones: the second row expects the
// same two points as the first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReferenceLevelMarks,
    testing::Values(LevelCase{"WhiteBlackGray", TRefKind::White, TRefKind::Black, true, false},
                    LevelCase{"LightAndDark", TRefKind::Light, TRefKind::Dark, false, false},
                    LevelCase{"NegativeMeansNone", TRefKind::White, TRefKind::Black, false, true}),
    [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(ReferenceLevels, NoReferencesNoLevels) {
    auto image = MarkedPicture();
    EXPECT_TRUE(MeasureReferenceLevels(*image, TRefRegionList()).Empty());
}

// The corrected levels are where the image correction put the measured ones: the pixels
// that held the white point, the black point and the dominant gray hold them after Start.
TEST(ReferenceLevels, CorrectedLevelsAreWhereTheCorrectionPutTheMeasuredOnes) {
    auto image = MarkedPicture();
    TRefRegionList regions;
    Mark(regions, TRefKind::Gray, kGrayBlock);
    Mark(regions, TRefKind::White, kWhiteBlock);
    Mark(regions, TRefKind::Black, kBlackBlock);
    const TReferenceLevels measured = MeasureReferenceLevels(*image, regions);

    auto result = test::BlankLike(*image);
    TRequestInputs inputs;
    // The inputs hold plain pointers, so both pictures and the list have to outlive the engine
    // call.
    inputs.Source = image.get();
    inputs.Result = result.get();
    inputs.Regions = &regions;
    inputs.Tone = 1.5;
    TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(inputs));
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &request.Params(), nullptr), TNC_OK);

    // Only the measured levels are passed, neither the picture nor the tone of 1.5. The correction
    // applied to them has to come from the engine's last run, so this call must follow the one
    // above.
    const std::optional<TReferenceLevels> corrected = CorrectedLevels(measured);
    ASSERT_TRUE(corrected.has_value());
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = test::PixelAt(*result, x, y);
        // Wrapped in an optional to compare directly with what Of returns.
        return std::optional(TLevelColor{p[0], p[1], p[2]});
    };
    // These are the places MarkedPicture gave the white and the black point; (8, 0) is one of the
    // many pixels of the dominant gray.
    EXPECT_EQ(corrected->Of(TLevelKind::White), at(2, 3));
    EXPECT_EQ(corrected->Of(TLevelKind::Black), at(6, 2));
    EXPECT_EQ(corrected->Of(TLevelKind::Gray), at(8, 0));
    // A correction that changed nothing would pass the three checks above, so the white point must
    // also have moved.
    EXPECT_NE(corrected->Of(TLevelKind::White), measured.Of(TLevelKind::White));
}

} // namespace
