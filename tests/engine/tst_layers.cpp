// Layer selection, the layer operations and the colour filter through the exported interface.
#include "engine_test_support.h"
#include "platform/core/region.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace enginetest;

namespace {

// Serves as a marker: a destination pixel equal to it counts as selected, so a test picture that
// already holds this colour would give a false answer.
const Px fillColor{1, 2, 3, 0};

// Runs layer filling with one region over the top-left 2x2 block of `pic` and tells which
// pixels of the picture were selected (took the fill colour).
std::vector<bool> selectedByFill(TestPicture& pic, int32_t range, const TArea* area = nullptr) {
    // The destination takes the geometry, pixel size and row order of the source, so that both are
    // read at the same coordinates.
    TestPicture dst(pic.width(), pic.height(), pic.bpp(), pic.orientation());
    std::vector<TLayerRegion> regions{layerRegion(pic, 0, 0, 2, 2, range)};
    // One region gives one range, measured from the 2x2 block; the selection then covers the whole
    // picture by colour, limited only by the area when one is given.
    TLayerParams p = layerRequest(pic, dst, regions);
    std::memcpy(p.Parameter.Color, fillColor.data(), 4);
    // The request holds a non-const pointer, hence the cast; a null area leaves the whole picture
    // open to selection.
    p.Area = const_cast<TArea*>(area);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &p, nullptr), TNC_OK);
    std::vector<bool> selected;
    // The result is row by row from the top, so pixel (x, y) is at index y * width + x.
    for (int32_t y = 0; y < pic.height(); ++y)
        for (int32_t x = 0; x < pic.width(); ++x)
            selected.push_back(dst.get(x, y) == fillColor);
    return selected;
}

struct SelectionCase {
    Px region;
    int32_t range;
    Px probe;
    bool selected;
};
// The cases are printed by their fields: their padding bytes hold nothing.
void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << "region " << describe(c.region) << " range " << c.range << " probe "
        << describe(c.probe);
}

// Each case measures one uniform region colour, widens it by the given range and asks whether a
// single probe pixel falls inside all three bounds.
class LayerSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LayerSelection, ProbeIsSelectedByRatiosAndBrightness) {
    const SelectionCase& c = GetParam();
    TestPicture pic(4, 2);
    pic.fill({0, 0, 0, 0});
    pic.fillRect(0, 0, 2, 2, c.region);
    // The probe lies outside the measured block, so it cannot influence the range it is tested
    // against.
    pic.set(3, 1, c.probe);
    pic.set(2, 0, {50, 50, 50, 0});
    const std::vector<bool> selected = selectedByFill(pic, c.range);
    EXPECT_EQ(selected[1 * 4 + 3], c.selected);
    EXPECT_TRUE(selected[0]); // the region's own pixels
}

// Colours are written blue, green, red. Ratios are percentages of green: (40, 80, 120) has rg 120
// / 80 = 150 and bg 40 / 80 = 50. Each ratio gets 100 more at the top, brightness 1 more. The
// probes sit on a bound or just past it. With range 100 the probe (40, 80, 243) has rg 304 and bg
// 50, both inside, so only its brightness, above 2 * 121 = 242, rules it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerSelection,
    ::testing::Values(
        // Uniform (40, 80, 120) at range 0: rg 150..250, bg 50..150, brightness 120..121.
        SelectionCase{{40, 80, 120, 0}, 0, {40, 80, 121, 0}, true},
        SelectionCase{{40, 80, 120, 0}, 0, {40, 80, 122, 0}, false},
        SelectionCase{{40, 80, 120, 0}, 0, {40, 48, 120, 0}, true},  // rg 250
        SelectionCase{{40, 80, 120, 0}, 0, {40, 47, 120, 0}, false}, // rg 255
        SelectionCase{{40, 80, 120, 0}, 0, {120, 80, 120, 0}, true}, // bg 150
        SelectionCase{{40, 80, 120, 0}, 0, {121, 80, 120, 0}, false},
        SelectionCase{{40, 80, 120, 0}, 0, {20, 80, 120, 0}, false}, // bg 25
        // Range 100: low bounds 0, high bounds doubled.
        SelectionCase{{40, 80, 120, 0}, 100, {10, 80, 10, 0}, true},
        SelectionCase{{40, 80, 120, 0}, 100, {10, 80, 243, 0}, false},
        // Green 0 counts as 1.
        SelectionCase{{5, 0, 10, 0}, 0, {6, 0, 10, 0}, true},
        SelectionCase{{5, 0, 10, 0}, 0, {5, 1, 10, 0}, true},
        SelectionCase{{5, 0, 10, 0}, 0, {7, 0, 10, 0}, false},
        // Brightness 255 gives the bounds 255..256.
        SelectionCase{{255, 255, 255, 0}, 0, {255, 255, 255, 0}, true},
        SelectionCase{{255, 255, 255, 0}, 0, {254, 254, 254, 0}, false}));

TEST(LayerSelection, FourBytePixelsAndBothOrientations) {
    for (int32_t bpp : {3, 4})
        for (int32_t orientation : {0, 1}) {
            // The odd width and height make a mixed-up row order or pixel step show at the last
            // pixel of the last row.
            TestPicture pic(5, 3, bpp, orientation);
            pic.fill({200, 10, 10, 7});
            // The fourth byte is 9 here and 0 in the matching probe: it must take no part in the
            // comparison.
            pic.fillRect(0, 0, 2, 2, {40, 80, 120, 9});
            pic.set(4, 2, {40, 80, 121, 0});
            const std::vector<bool> s = selectedByFill(pic, 0);
            EXPECT_TRUE(s[2 * 5 + 4]) << bpp << orientation;
            EXPECT_FALSE(s[2 * 5 + 3]) << bpp << orientation;
            EXPECT_TRUE(s[1 * 5 + 1]) << bpp << orientation;
        }
}

TEST(LayerSelection, AreaAndRegionLimitSelection) {
    TestPicture pic(20, 10);
    pic.fill({40, 80, 120, 0});
    // Only the overlap may be selected: area x 0..5 and region x 3..8 leave 3..5, and rows 2..7
    // come from the region; right and bottom bounds are exclusive. The measured block at x 0..1
    // lies outside the region, so the area limits what is selected but not what is measured.
    const varnell::Region region = varnell::Region::fromRect(3, 2, 9, 8);
    TArea area{0, 0, 6, 10, &region};
    const std::vector<bool> s = selectedByFill(pic, 0, &area);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(s[y * 20 + x], x >= 3 && x < 6 && y >= 2 && y < 8) << x << "," << y;
}

TEST(LayerSelection, EmptyRegionSelectsPureBlackOnly) {
    TestPicture pic(4, 1);
    pic.fill({0, 0, 0, 0});
    pic.set(1, 0, {0, 1, 0, 0});
    pic.set(2, 0, {1, 1, 1, 0});
    TestPicture dst(4, 1);
    // Left equals right, so there is no pixel to measure. Layer filling accepts this and keeps a
    // range of zeros, without the usual 1 added to the upper brightness: pixel (0, 1, 0) has both
    // ratios 0 and is left out by its brightness of 1 alone.
    std::vector<TLayerRegion> regions{layerRegion(pic, 2, 0, 2, 1, 0)};
    TLayerParams p = layerRequest(pic, dst, regions);
    std::memcpy(p.Parameter.Color, fillColor.data(), 4);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(0, 0), fillColor);
    EXPECT_EQ(dst.get(1, 0), (Px{0, 1, 0, 0})); // ratios 0 but brightness 1
    EXPECT_EQ(dst.get(2, 0), (Px{1, 1, 1, 0}));
}

// The ranges an operation keeps are written to its processing file: bytes 28.. of an
// operation-3 file are the first range.
struct RangeCase {
    Px region;
    int32_t range;
    // In the order of the file: red/green low and high, blue/green low and high, brightness low
    // and high.
    std::array<uint16_t, 6> expected;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "region " << describe(c.region) << " range " << c.range;
}

class WidenedRanges : public ::testing::TestWithParam<RangeCase> {};

// Reads the range back from the saved file, because the exported calls used here return only
// pixels and status codes. The operation has to succeed first, since saving takes what that
// operation's slot last kept.
TEST_P(WidenedRanges, KeptRangeHasTheWidenedBounds) {
    TestPicture pic(2, 2);
    pic.fill(GetParam().region);
    TestPicture dst(2, 2);
    std::vector<TLayerRegion> regions{layerRegion(pic, 0, 0, 2, 2, GetParam().range)};
    TLayerParams p = layerRequest(pic, dst, regions);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &p, nullptr), TNC_OK);
    const std::string file =
        (std::filesystem::temp_directory_path() / "tst_layers_range.prs").string();
    ASSERT_EQ(TNCSaveLastProcessing(file.c_str(), TNC_OP_LAYER_FILL), TNC_OK);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    // One range of six 16-bit values takes 12 bytes, so with the 28 bytes before it the file is
    // exactly 40 bytes long.
    ASSERT_EQ(bytes.size(), 20u + 4 + 4 + 12);
    // The values are stored low byte first; the shift binds tighter than the bitwise or, so the
    // second byte becomes the high one.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[28 + 2 * i] | bytes[29 + 2 * i] << 8, GetParam().expected[i]) << i;
}

// The fixed margin is added before the percentage is applied: at range 10 the upper rg is (150 +
// 100) * 1.1 = 275, not 150 * 1.1 + 100 = 265, and the lower one is 150 * 0.9 = 135. At -99 the
// upper bounds shrink to a hundredth, 121 to 1, and the lower bounds come out equal to them. White
// gives an upper brightness of 256, which needs more than 8 bits. The last case shows rounding: 91
// / 60 is 151.67 and becomes 152.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidenedRanges,
    ::testing::Values(RangeCase{{40, 80, 120, 0}, 0, {150, 250, 50, 150, 120, 121}},
                      RangeCase{{40, 80, 120, 0}, 10, {135, 275, 45, 165, 108, 133}},
                      RangeCase{{40, 80, 120, 0}, 100, {0, 500, 0, 300, 0, 242}},
                      RangeCase{{40, 80, 120, 0}, -99, {3, 3, 2, 2, 1, 1}},
                      RangeCase{{255, 255, 255, 0}, 0, {100, 200, 100, 200, 255, 256}},
                      RangeCase{{5, 0, 10, 0}, 0, {1000, 1100, 500, 600, 10, 11}},
                      RangeCase{{30, 60, 91, 0}, 0, {152, 252, 50, 150, 91, 92}}));

TEST(WidenedRanges, RegionHandleLimitsTheMeasuredPixels) {
    TestPicture pic(2, 1);
    pic.set(0, 0, {40, 80, 120, 0});
    pic.set(1, 0, {10, 10, 10, 0});
    TestPicture dst(2, 1);
    const varnell::Region only = varnell::Region::fromRect(0, 0, 1, 1);
    // The rectangle spans both pixels, but the region handle leaves only the first to be measured.
    // The second has rg 100 and brightness 10, below the lower bounds 150 and 120 of the first.
    std::vector<TLayerRegion> regions{layerRegion(pic, 0, 0, 2, 1, 0, &only)};
    TLayerParams p = layerRequest(pic, dst, regions);
    std::memcpy(p.Parameter.Color, fillColor.data(), 4);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(0, 0), fillColor);
    EXPECT_EQ(dst.get(1, 0), (Px{10, 10, 10, 0})); // not measured, so not in the range
}

// One operation with its colour, and what a pixel of the layer and a pixel outside it must hold
// afterwards.
struct OperationCase {
    int32_t operation;
    Px color;
    Px layerAfter, otherAfter;
};
void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << "operation " << c.operation << " colour " << describe(c.color);
}

class LayerOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(LayerOperations, LayerAndSurroundingsTakeTheirColours) {
    const OperationCase& c = GetParam();
    TestPicture src(6, 4);
    src.fill({200, 20, 20, 0});
    src.fillRect(0, 0, 3, 4, {40, 80, 120, 0});
    TestPicture dst(6, 4);
    // A single pixel is measured, yet the whole left half is the layer: membership goes by colour,
    // so (2, 3) belongs to it and (5, 0), with bg 1000, does not.
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0)};
    TLayerParams p = layerRequest(src, dst, regions);
    std::memcpy(p.Parameter.Color, c.color.data(), 4);
    ASSERT_EQ(TNCDoImageOperation(c.operation, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(2, 3), c.layerAfter);
    EXPECT_EQ(dst.get(5, 0), c.otherAfter);
    // An available repeat is reported as -1, not 1; a caller that compares with 1 would miss it.
    EXPECT_EQ(TNCIsRepeatedOperationAvailable(c.operation), -1);
}

// Replacing scales the new colour to each pixel's brightness, filling writes it unchanged, and
// transferring keeps the layer and paints everything else. The transfer colour's fourth byte is
// given as 255 but reads back as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerOperations,
    ::testing::Values(
        // The new colour at the pixel's own brightness: 10 * 120 / 200 = 6.
        OperationCase{TNC_OP_LAYER_REPLACE, {10, 20, 200, 0}, {6, 12, 120, 0}, {200, 20, 20, 0}},
        OperationCase{TNC_OP_LAYER_FILL, {10, 20, 200, 0}, {10, 20, 200, 0}, {200, 20, 20, 0}},
        OperationCase{
            TNC_OP_LAYER_TRANSFER, {255, 255, 255, 255}, {40, 80, 120, 0}, {255, 255, 255, 0}}));

TEST(LayerOperations, TransferPaintsOutsideTheAreaToo) {
    TestPicture src(6, 1);
    src.fill({40, 80, 120, 0});
    TestPicture dst(6, 1);
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0)};
    TLayerParams p = layerRequest(src, dst, regions);
    std::memset(p.Parameter.Color, 255, 4);
    // Every pixel has the layer's colour, so only the area, x 0..2, separates kept from painted:
    // pixel 3 matches the range but is not selected and therefore turns white.
    TArea area{0, 0, 3, 1, nullptr};
    p.Area = &area;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_TRANSFER, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(2, 0), (Px{40, 80, 120, 0}));
    EXPECT_EQ(dst.get(3, 0), (Px{255, 255, 255, 0}));
}

TEST(LayerOperations, LayerCorrectionCorrectsTheLayerOnly) {
    TestPicture src(6, 2);
    src.fill({50, 50, 50, 0});
    src.fillRect(3, 0, 6, 2, {40, 80, 120, 0});
    // The exact factor is 255 / 127 = 2.008, which is why the layer's 80 becomes 161 and its 120
    // becomes 241 rather than 160 and 240.
    src.set(0, 0, {127, 127, 127, 0}); // white point: doubles every channel
    TestPicture dst(6, 2);
    std::vector<TReference> refs{reference(TNC_REF_WHITE, 0, 0, 1, 1)};
    std::vector<TLayerRegion> regions{layerRegion(src, 3, 0, 4, 1, 0)};
    TCorrectionParams p = correction(src, dst, &refs);
    p.LayerRegions = regions.data();
    p.LayerRegionCount = 1;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_CORRECTION, &p, nullptr), TNC_OK);
    // Grey 50 would come out near 100 if the correction reached beyond the layer.
    EXPECT_EQ(dst.get(1, 1), (Px{50, 50, 50, 0}));
    EXPECT_EQ(dst.get(5, 1), (Px{80, 161, 241, 0}));
}

// Two kinds of missing input are refused alike: a request without any region, and a region whose
// own image has no pixels.
TEST(LayerOperations, MissingRegionsAreRefused) {
    TestPicture src(4, 4), dst(4, 4);
    std::vector<TLayerRegion> none;
    TLayerParams p = layerRequest(src, dst, none);
    for (int32_t op : {TNC_OP_LAYER_REPLACE, TNC_OP_LAYER_FILL, TNC_OP_LAYER_TRANSFER})
        EXPECT_EQ(TNCDoImageOperation(op, &p, nullptr), TNC_INVALID_REQUEST) << op;
    TCorrectionParams c = correction(src, dst);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_LAYER_CORRECTION, &c, nullptr), TNC_INVALID_REQUEST);

    std::vector<TLayerRegion> blind{layerRegion(src, 0, 0, 1, 1, 0)};
    // Each region carries its own image description, so a valid source picture does not make up
    // for missing pixels here.
    blind[0].Image.Pixels = nullptr;
    TLayerParams q = layerRequest(src, dst, blind);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &q, nullptr), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &q, nullptr), TNC_INVALID_REQUEST);
}

// The spot has rg 150, bg 50 and brightness 90. Its neutral gray repeats the largest channel, 90,
// in all three. The background has both ratios at 100 and brightness 200, so a range measured from
// the spot cannot include it.
const Px spot{30, 60, 90, 0};
const Px gray{90, 90, 90, 0};
const Px background{200, 200, 200, 0};

TLayerParams filterRequest(TestPicture& src, TestPicture& dst, std::vector<TLayerRegion>& regions,
                           int32_t passes) {
    TLayerParams p = layerRequest(src, dst, regions);
    // The colour filter reads a pass count from the parameter, where the layer operations above
    // take a colour.
    p.Parameter.Passes = passes;
    return p;
}

// Runs of spot pixels lose groups of three from the left; pairs and single pixels stay and
// turn neutral gray.
TEST(ColorFilter, ThinsRunsAndGraysSmallSpots) {
    // Both counts must give the same picture: the first pass already leaves no three selected
    // pixels side by side.
    for (int32_t passes : {1, 3}) {
        TestPicture src(40, 3);
        src.fill(background);
        src.set(0, 0, spot);              // the filter region's pixel
        src.fillRect(2, 1, 9, 2, spot);   // a run of 7
        src.fillRect(12, 1, 14, 2, spot); // a pair
        src.set(20, 1, spot);
        TestPicture dst(40, 3);
        std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0)};
        TLayerParams p = filterRequest(src, dst, regions, passes);
        ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &p, nullptr), TNC_OK);
        EXPECT_EQ(dst.get(0, 0), gray);
        // Of the run 2..8, the groups 2..4 and 5..7 drop out of the selection and keep their
        // colour; pixel 8 is left over, 7 being 2 * 3 + 1, and turns gray.
        for (int32_t x = 2; x < 8; ++x)
            EXPECT_EQ(dst.get(x, 1), spot) << x;
        EXPECT_EQ(dst.get(8, 1), gray);
        EXPECT_EQ(dst.get(12, 1), gray);
        EXPECT_EQ(dst.get(13, 1), gray);
        EXPECT_EQ(dst.get(20, 1), gray);
        EXPECT_EQ(dst.get(30, 2), background);
    }
}

// The thinning window reaches past the last pixel of a row: those bits count as clear, and
// the next mask row is never read, whatever the width modulo 32.
TEST(ColorFilter, ThinningStopsAtTheRowEnd) {
    // At 32 and 64 the last pixel of a row is also the last bit of a 32-bit mask word, with the
    // next row's bits directly behind it; 31 and 33 put the row end on either side of that border.
    for (int32_t width : {31, 32, 33, 64}) {
        TestPicture src(width, 3);
        src.fill(background);
        src.set(0, 2, spot);                        // region pixel, bottom-left
        src.fillRect(width - 2, 0, width, 1, spot); // a pair at the end of row 0
        // Set bits directly after the pair: a window that ran on into this row would see three in
        // a line, drop the pair and leave it unthinned in colour, so the checks for gray would
        // fail.
        src.fillRect(0, 1, 3, 2, spot);             // a run of 3 at the start of row 1
        TestPicture dst(width, 3);
        std::vector<TLayerRegion> regions{layerRegion(src, 0, 2, 1, 3, 0)};
        TLayerParams p = filterRequest(src, dst, regions, 1);
        ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &p, nullptr), TNC_OK);
        EXPECT_EQ(dst.get(width - 2, 0), gray) << width;
        EXPECT_EQ(dst.get(width - 1, 0), gray) << width;
        // Exactly one group of three, so the whole run keeps its colour; this also fails if row 0
        // had used up some of its bits.
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(dst.get(x, 1), spot) << width << " " << x;
    }
}

TEST(ColorFilter, ThinningFollowsTheAreaRegion) {
    TestPicture src(12, 1);
    src.fill(background);
    src.fillRect(0, 0, 3, 1, spot);
    src.fillRect(6, 0, 9, 1, spot);
    TestPicture dst(12, 1);
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0)};
    TLayerParams p = filterRequest(src, dst, regions, 1);
    // Both runs are selected; only the one whose window start lies in the region is thinned.
    const varnell::Region region =
        varnell::Region::fromRect(0, 0, 12, 1).subtracted(varnell::Region::fromRect(6, 0, 7, 1));
    TArea area{0, 0, 12, 1, &region};
    p.Area = &area;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(0, 0), spot);
    EXPECT_EQ(dst.get(2, 0), spot);
    // The window starting at 7 finds 7 and 8 set but 9 clear, so neither is dropped and both turn
    // gray.
    EXPECT_EQ(dst.get(7, 0), gray);
    EXPECT_EQ(dst.get(8, 0), gray);
}

TEST(ColorFilter, NoPassesOrNoPixelsGiveTwoAndKeepTheSlot) {
    TestPicture src(8, 2);
    src.fill(background);
    src.set(0, 0, spot);
    TestPicture dst(8, 2);
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0)};
    TLayerParams good = filterRequest(src, dst, regions, 1);
    // This run has to succeed first: it fills the slot whose survival is checked below.
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &good, nullptr), TNC_OK);

    TLayerParams zero = filterRequest(src, dst, regions, 0);
    // Zero passes and a region without pixels both return this code, although memory is not the
    // matter; callers cannot tell the cases apart by it. Layer filling, in contrast, accepts an
    // empty region.
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &zero, nullptr), TNC_OUT_OF_MEMORY);
    std::vector<TLayerRegion> empty{layerRegion(src, 3, 0, 3, 2, 0)};
    TLayerParams nothing = filterRequest(src, dst, empty, 1);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &nothing, nullptr), TNC_OUT_OF_MEMORY);

    // The slot still holds the good run: repeating it grays the spot.
    EXPECT_EQ(TNCIsRepeatedOperationAvailable(TNC_OP_COLOR_FILTER), -1);
    TestPicture again(8, 2);
    // The repeat request names only the two pictures, so the gray spot proves that ranges and pass
    // count came from the slot.
    TRepeatParams r = repeatRequest(src, again);
    ASSERT_EQ(TNCDoRepeatedImageOperation(TNC_OP_COLOR_FILTER, &r, nullptr), TNC_OK);
    EXPECT_EQ(again.get(0, 0), gray);
}

// Many filter pixels of many colours select exactly what each of them would select alone.
TEST(ColorFilter, ManyRangesSelectTheirUnion) {
    TestPicture src(64, 16);
    src.randomize(11);
    TestPicture joint(64, 16);
    // The filter keeps a range for each of the 48 pixels in this region, where layer filling would
    // measure the region as a whole.
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 12, 4, 5)};
    TLayerParams p = filterRequest(src, joint, regions, 1);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &p, nullptr), TNC_OK);

    // The same selection as layer filling from the very same single-pixel regions, thinned
    // by hand: compare the selected set before thinning via layer filling.
    std::vector<TLayerRegion> pixels;
    // One region per pixel makes layer filling build the same 48 ranges, with the same widening of
    // 5.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 12; ++x)
            pixels.push_back(layerRegion(src, x, y, x + 1, y + 1, 5));
    TestPicture filled(64, 16);
    TLayerParams f = layerRequest(src, filled, pixels);
    std::memcpy(f.Parameter.Color, fillColor.data(), 4);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &f, nullptr), TNC_OK);
    for (int32_t y = 0; y < 16; ++y) {
        std::vector<bool> sel(64);
        for (int32_t x = 0; x < 64; ++x)
            sel[x] = filled.get(x, y) == fillColor;
        // The bound x + 2 < 64 keeps the window inside the row. Stepping by one is enough: once a
        // group is cleared, the next two starts find a clear bit, so the following group begins
        // three pixels on.
        for (int32_t x = 0; x + 2 < 64; ++x)
            if (sel[x] && sel[x + 1] && sel[x + 2])
                sel[x] = sel[x + 1] = sel[x + 2] = false;
        for (int32_t x = 0; x < 64; ++x) {
            const Px s = src.get(x, y);
            const uint8_t m = std::max({s[0], s[1], s[2]});
            // What is still selected after thinning takes its largest channel as neutral gray;
            // dropped and never selected pixels must equal the source.
            const Px expected = sel[x] ? Px{m, m, m, 0} : s;
            ASSERT_EQ(joint.get(x, y), expected) << x << "," << y;
        }
    }
}

} // namespace
