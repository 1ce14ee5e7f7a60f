// Image correction through the exported interface: references, Auto, targets, tone, areas,
// pixel formats, and the measuring exports.
#include "engine_test_support.h"
#include "platform/core/region.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Bytes per pixel and the row order that TestPicture understands: 0 for the bottom row first, 1
// for the top row first.
struct Format {
    int32_t bpp;
    int32_t orientation;
};

class CorrectionFormats : public ::testing::TestWithParam<Format> {};

// At width 13 and 3 bytes a row takes 39 bytes and is padded to 40, so code that confused row
// length with stride would shift the rows. Only pixels are compared, which leaves the padding of
// the destination free. With 4 bytes per pixel the fourth channel has to be copied as well.
TEST_P(CorrectionFormats, IdentityWithoutReferencesCopiesThePicture) {
    TestPicture src(13, 7, GetParam().bpp, GetParam().orientation);
    src.randomize(1);
    TestPicture dst(13, 7, GetParam().bpp, GetParam().orientation);
    TCorrectionParams p = correction(src, dst);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 13; ++x)
            ASSERT_EQ(dst.get(x, y), src.get(x, y)) << x << "," << y;
}

// The white point (200, 220, 240) goes to white with single-precision slopes: 100 * 1.275
// is 127.4999..., so blue 100 becomes 127, not 128.
TEST_P(CorrectionFormats, WhiteReferenceScalesEveryChannel) {
    const Format f = GetParam();
    TestPicture src(6, 5, f.bpp, f.orientation);
    src.fill({100, 150, 200, 100});
    src.set(4, 0, {200, 220, 240, 200}); // brightest unsaturated pixel of the reference
    src.set(5, 0, {255, 255, 255, 255}); // saturated: skipped in mode 2
    TestPicture dst(6, 5, f.bpp, f.orientation);
    // The rectangle covers columns 3 to 5 of rows 0 and 1, so the fill colour, the (200, 220, 240)
    // pixel and the saturated one all compete for the white point.
    std::vector<TReference> refs{reference(TNC_REF_WHITE, 3, 0, 6, 2)};
    TCorrectionParams p = correction(src, dst, &refs);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    // This pixel holds the fill colour and lies outside the reference, so it shows that the
    // mapping applies to the whole picture. Green gives 150 * 255 / 220 = 173.9, stored as 174,
    // and red gives 200 * 255 / 240 = 212.5, stored as 212.
    const Px out = dst.get(0, 4);
    EXPECT_EQ(out[0], 127);
    EXPECT_EQ(out[1], 174);
    EXPECT_EQ(out[2], 212);
    // The fourth channel is mapped like a colour: its white point is 200, so 100 becomes 127 just
    // as in blue.
    if (f.bpp == 4) {
        EXPECT_EQ(out[3], 127);
    }
    EXPECT_EQ(dst.get(4, 0)[2], 255);
}

INSTANTIATE_TEST_SUITE_P(Formats, CorrectionFormats,
                         ::testing::Values(Format{3, 0}, Format{3, 1}, Format{4, 0}, Format{4, 1}));

// One reference pixel, the values its white or black point should reach, and a probe with its
// result. In target mode 1 the point goes to the light or dark value channel by channel. In mode 2
// it keeps its hue and its largest channel goes to the given level: (100, 150, 200) with level 220
// is scaled by 220 / 200 = 1.1.
struct ReferenceCase {
    const char* name;
    Px referencePixel;
    int32_t kind;
    Px light, dark;
    int32_t whiteTarget, blackTarget;
    Px probe, expected;
};

class ReferenceCases : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceCases, ProbePixelIsMapped) {
    const ReferenceCase& c = GetParam();
    TestPicture src(4, 4);
    src.fill({128, 128, 128, 0});
    // The reference rectangle is just this pixel, so its colour alone sets the point. The probe
    // sits in the opposite corner and takes no part in the measurement. Both must be set after the
    // fill.
    src.set(0, 0, c.referencePixel);
    src.set(3, 3, c.probe);
    TestPicture dst(4, 4);
    std::vector<TReference> refs{reference(c.kind, 0, 0, 1, 1)};
    TCorrectionParams p = correction(src, dst, &refs);
    // These replace defaults that correction() wrote, so they have to follow that call.
    std::memcpy(p.LightValue, c.light.data(), 4);
    std::memcpy(p.DarkValue, c.dark.data(), 4);
    p.WhiteTargetMode = c.whiteTarget;
    p.BlackTargetMode = c.blackTarget;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(3, 3), c.expected);
}

// Equal to the defaults of correction(), for cases that do not move that end of the range.
const Px white4{255, 255, 255, 255};
const Px black4{0, 0, 0, 0};

// The expected values of "black" follow (value - black) * 255 / (255 - black): blue is 80 * 255 /
// 235 = 86.8, stored as 87, green is 120 * 255 / 225 = 136, and red is 160 * 255 / 215 = 189.8,
// stored as 190. The function at the end names the cases, and GoogleTest needs those names to be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceCases,
    ::testing::Values(
        // Black point (20, 30, 40) goes to black.
        ReferenceCase{"black",
                      {20, 30, 40, 0},
                      TNC_REF_BLACK,
                      white4,
                      black4,
                      1,
                      1,
                      {100, 150, 200, 0},
                      {87, 136, 190, 0}},
        // A light level of 220 keeps the white point's hue: (100, 150, 200) -> (110, 165, 220).
        ReferenceCase{"light",
                      {100, 150, 200, 0},
                      TNC_REF_WHITE,
                      {220, 220, 220, 220},
                      black4,
                      2,
                      1,
                      {50, 50, 50, 0},
                      {55, 55, 55, 0}},
        ReferenceCase{"lightWhitePoint",
                      {100, 150, 200, 0},
                      TNC_REF_WHITE,
                      {220, 220, 220, 220},
                      black4,
                      2,
                      1,
                      {100, 150, 200, 0},
                      {110, 165, 220, 0}},
        // A dark level of 10 maps (20, 30, 40) to (5, 7.5 -> 8, 10).
        ReferenceCase{"dark",
                      {20, 30, 40, 0},
                      TNC_REF_BLACK,
                      white4,
                      {10, 10, 10, 10},
                      1,
                      2,
                      {20, 30, 40, 0},
                      {5, 8, 10, 0}},
        // A light value taken as is (target mode 1): white point (100, 150, 200) -> 200.
        ReferenceCase{"lightColour",
                      {100, 150, 200, 0},
                      TNC_REF_WHITE,
                      {200, 200, 200, 200},
                      black4,
                      1,
                      1,
                      {100, 150, 200, 0},
                      {200, 200, 200, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With both points at 100 there is no distance to divide by, and the mapping turns into a step. At
// slope 255 the value 99 would give -255 and is clamped to 0, 100 stays at the black target 0, and
// 101 reaches 255.
TEST(Correction, WhiteAndBlackOfOneValueGiveSlope255) {
    TestPicture src(5, 1);
    src.fill({100, 100, 100, 0});
    src.set(2, 0, {99, 99, 99, 0});
    src.set(3, 0, {101, 101, 101, 0});
    TestPicture dst(5, 1);
    // Columns 0 and 1 both keep the fill value 100; one serves as the white reference and the
    // other as the black one.
    std::vector<TReference> refs{reference(TNC_REF_WHITE, 0, 0, 1, 1),
                                 reference(TNC_REF_BLACK, 1, 0, 2, 1)};
    TCorrectionParams p = correction(src, dst, &refs);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(0, 0)[0], 0);   // entry s is t
    EXPECT_EQ(dst.get(2, 0)[0], 0);   // below s
    EXPECT_EQ(dst.get(3, 0)[0], 255); // above s
}

TEST(Correction, SaturatedWhiteReferenceFallsBackToBrightestPixel) {
    TestPicture src(4, 1);
    src.fill({255, 255, 255, 0});
    src.set(3, 0, {100, 100, 100, 0});
    TestPicture dst(4, 1);
    // The rectangle takes in columns 0 to 2, all saturated, so mode 2 finds no usable pixel in it.
    // The gray 100 in column 3 stays outside; were it taken as the white point, it would come out
    // as 255.
    std::vector<TReference> refs{reference(TNC_REF_WHITE, 0, 0, 3, 1)};
    TCorrectionParams p = correction(src, dst, &refs);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(3, 0), (Px{100, 100, 100, 0})); // white point 255: identity
}

// Auto takes the 5th brightest and 5th darkest pixel without a channel at 255 or 0.
TEST(Correction, AutoFindsFifthExtremes) {
    // Without 255 and 0 eleven values remain. Counting 100, 90, 80, 70, 60 from the bright end
    // gives the white point 60, and 10 to 50 from the dark end gives the black point 50. The slope
    // is 255 / 10 = 25.5, and 55 is the one value strictly between the two.
    const std::vector<int> grays{10, 20, 30, 40, 50, 55, 60, 70, 80, 90, 100, 255, 0};
    TestPicture src(static_cast<int32_t>(grays.size()), 1);
    for (size_t i = 0; i < grays.size(); ++i) {
        const auto v = static_cast<uint8_t>(grays[i]);
        src.set(static_cast<int32_t>(i), 0, {v, v, v, 0});
    }
    TestPicture dst(src.width(), 1);
    TCorrectionParams p = correction(src, dst);
    p.Auto = 1;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(4, 0)[0], 0);   // 50, the black point
    EXPECT_EQ(dst.get(5, 0)[1], 128); // 55: 127.5 rounds to even
    EXPECT_EQ(dst.get(6, 0)[2], 255); // 60, the white point
    // 40 lies below the black point, so its negative result is clamped to 0.
    EXPECT_EQ(dst.get(3, 0)[0], 0);
}

TEST(Correction, GrayReferenceBecomesNeutral) {
    TestPicture src(8, 8);
    // The noise has to come first, because randomize() overwrites the whole buffer. All channels
    // of the patch (90, 100, 110) should end near 110, its largest one: the correction raises blue
    // and green and leaves red about where it was.
    src.randomize(3);
    src.fillRect(0, 0, 4, 4, {90, 100, 110, 0});
    TestPicture dst(8, 8);
    std::vector<TReference> refs{reference(TNC_REF_GRAY, 0, 0, 4, 4)};
    TCorrectionParams p = correction(src, dst, &refs);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    const Px out = dst.get(1, 1);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[c], 110, 1) << c;
}

// The patch is (60, 100, 140) and the target colour (100, 100, 100). Mode 1 moves the patch to the
// target itself. Mode 0 takes the target's hue at the patch's own level, here 140 in each channel.
// Mode 2 keeps the patch's hue at the target's level: 60 * 100 / 140 = 42.9, 100 * 100 / 140 =
// 71.4, and 100.
struct ColorModeCase {
    int32_t mode;
    Px expected; // the colour reference's target, within 1
};

class ColorReferenceModes : public ::testing::TestWithParam<ColorModeCase> {};

TEST_P(ColorReferenceModes, ColourReferenceMovesToTarget) {
    TestPicture src(8, 8);
    src.fill({30, 60, 90, 0});
    src.fillRect(0, 0, 4, 4, {60, 100, 140, 0});
    TestPicture dst(8, 8);
    std::vector<TReference> refs{reference(TNC_REF_COLOR, 0, 0, 4, 4)};
    TCorrectionParams p = correction(src, dst, &refs);
    const uint8_t target[4] = {100, 100, 100, 0};
    std::memcpy(p.ReferenceColor, target, 4);
    p.ColorMode = GetParam().mode;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    const Px out = dst.get(2, 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[c], GetParam().expected[c], 1) << c;
}

INSTANTIATE_TEST_SUITE_P(Modes, ColorReferenceModes,
                         ::testing::Values(ColorModeCase{0, {140, 140, 140, 0}},
                                           ColorModeCase{1, {100, 100, 100, 0}},
                                           ColorModeCase{2, {43, 71, 100, 0}}));

struct ToneCase {
    double tone;
    Px in, out;
};

class ToneCases : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneCases, ToneScalesByLargestChannel) {
    TestPicture src(2, 2);
    src.fill(GetParam().in);
    TestPicture dst(2, 2);
    // Without references the picture would be copied unchanged, so the differences come from the
    // tone alone.
    TCorrectionParams p = correction(src, dst);
    p.Tone = GetParam().tone;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    EXPECT_EQ(dst.get(1, 1), GetParam().out);
}

// The largest channel gets the tone curve and the others follow in proportion, which keeps the
// hue. Tone 2.0 brightens 128 to 181, and 64, half of it, becomes 90; tone 0.5 darkens them to 75
// and 38. Black needs its own case because a factor taken from a largest channel of 0 would mean
// dividing by 0.
INSTANTIATE_TEST_SUITE_P(Tones, ToneCases,
                         ::testing::Values(ToneCase{2.0, {64, 128, 64, 0}, {90, 181, 90, 0}},
                                           ToneCase{2.0, {128, 128, 128, 0}, {181, 181, 181, 0}},
                                           ToneCase{2.0, {255, 255, 255, 0}, {255, 255, 255, 0}},
                                           ToneCase{0.5, {64, 128, 64, 0}, {38, 75, 38, 0}},
                                           ToneCase{0.5, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                           ToneCase{1.0, {64, 128, 64, 0}, {64, 128, 64, 0}}));

// A white reference that doubles every channel, so processed pixels are easy to tell.
TCorrectionParams doubling(TestPicture& src, TestPicture& dst, std::vector<TReference>& refs) {
    // Call this after filling src, since a later fill would wipe out the white point. The factor
    // is 255 / 127 = 2.008, so 50 gives 100.4, stored as 100. The request points into refs, which
    // is why the caller owns that vector.
    src.set(0, 0, {127, 127, 127, 0}); // the white point: 127 -> 255
    refs = {reference(TNC_REF_WHITE, 0, 0, 1, 1)};
    return correction(src, dst, &refs);
}

TEST(CorrectionArea, OnlyTheAreaIsProcessed) {
    TestPicture src(10, 6);
    src.fill({50, 50, 50, 0});
    TestPicture dst(10, 6);
    // Neither copying nor doubling yields 9, so a pixel the operation did not write would show up.
    // Outside the area the source values are expected, not the old contents.
    dst.fill({9, 9, 9, 0});
    std::vector<TReference> refs;
    TCorrectionParams p = doubling(src, dst, refs);
    TArea area{2, 1, 7, 4, nullptr};
    p.Area = &area;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // The right and bottom edges are exclusive: the area covers columns 2 to 6 and rows 1
            // to 3. The white point at (0, 0) lies outside it, so it is still measured but copied
            // as 127.
            const bool in = x >= 2 && x < 7 && y >= 1 && y < 4;
            const Px expected = x == 0 && y == 0 ? Px{127, 127, 127, 0}
                                : in             ? Px{100, 100, 100, 0}
                                                 : Px{50, 50, 50, 0};
            ASSERT_EQ(dst.get(x, y), expected) << x << "," << y;
        }
}

TEST(CorrectionArea, RegionLimitsTheArea) {
    // Region coordinates count from the top in both row orders; otherwise the triangle would
    // appear upside down in one of the two runs.
    for (int32_t orientation : {0, 1}) {
        TestPicture src(40, 30, 3, orientation);
        src.fill({50, 50, 50, 0});
        TestPicture dst(40, 30, 3, orientation);
        std::vector<TReference> refs;
        TCorrectionParams p = doubling(src, dst, refs);
        // The shape gives several kinds of rows: rows 0 and 1 lie above the triangle, rows 8 to 11
        // are split in two by the hole, and the corner at column 38 reaches past the area.
        const std::vector<varnell::PointF> triangle{{5, 2}, {38, 10}, {12, 28}};
        const varnell::Region region = varnell::Region::fromPolygon(triangle).subtracted(
            varnell::Region::fromRect(10, 8, 14, 12));
        // Rectangle and region apply together, so a pixel of the region at column 30 or beyond is
        // only copied.
        TArea area{0, 0, 30, 30, &region};
        p.Area = &area;
        ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
        // The inner loop starts at column 1 to pass over the white point at (0, 0), which is 127
        // and not 50.
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 1; x < 40; ++x) {
                const bool in = x < 30 && region.contains(x, y);
                ASSERT_EQ(dst.get(x, y)[1], in ? 100 : 50) << x << "," << y;
            }
    }
}

TEST(Correction, SourceAndDestinationMayBeOneBuffer) {
    TestPicture pic(5, 3);
    pic.fill({50, 60, 70, 0});
    std::vector<TReference> refs;
    // Both pointers of the request now lead to the same pixels. The white point must be measured
    // before (0, 0) is overwritten with 255, or the factor would become 1. Blue 50 gives 100.4 and
    // green 60 gives 120.5 (120.47), stored as 100 and 120.
    TCorrectionParams p = doubling(pic, pic, refs);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    EXPECT_EQ(pic.get(4, 2), (Px{100, 120, 141, 0})); // 70 * 255 / 127 = 140.55
}

// The white flag asks for a white point at 1 and a black point at 0. Mode 1 takes the brightest or
// darkest pixel of all. Mode 2 passes over pixels with a channel at 255 for white, or at 0 for
// black. Mode 4 answers with the pixel that mode 2 gives for the opposite flag. The modes 0 and 9
// pick no pixel: white then answers 255 in all four bytes and black answers 0.
struct PointCase {
    int32_t mode;
    int32_t white;
    Px expected;
};

class PointColor : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointColor, ModeChoosesThePixel) {
    TestPicture pic(5, 1);
    pic.set(0, 0, {255, 200, 100, 0}); // brightest, saturated
    pic.set(1, 0, {150, 160, 170, 0}); // brightest unsaturated, no zero
    pic.set(2, 0, {40, 50, 60, 0});    // darkest without a zero channel
    pic.set(3, 0, {0, 10, 20, 0});     // darkest
    pic.set(4, 0, {90, 90, 90, 0});
    // Filled by position: size, width, height, stride, orientation, bytes per pixel, pixels,
    // rectangle, mode, white flag and answer. A field added to the record must be added here in
    // the same place.
    TPointColorParams p{static_cast<int32_t>(sizeof p),
                        5,
                        1,
                        pic.stride(),
                        0,
                        3,
                        pic.pixels(),
                        nullptr,
                        GetParam().mode,
                        GetParam().white,
                        {}};
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_POINT_COLOR, &p, nullptr), TNC_OK);
    EXPECT_EQ((Px{p.Answer[0], p.Answer[1], p.Answer[2], p.Answer[3]}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PointColor,
    ::testing::Values(PointCase{1, 1, {255, 200, 100, 0}}, PointCase{2, 1, {150, 160, 170, 0}},
                      PointCase{4, 1, {40, 50, 60, 0}}, PointCase{0, 1, {255, 255, 255, 255}},
                      PointCase{1, 0, {0, 10, 20, 0}}, PointCase{2, 0, {40, 50, 60, 0}},
                      PointCase{4, 0, {150, 160, 170, 0}}, PointCase{9, 0, {0, 0, 0, 0}}));

TEST(PointColor, RectangleLimitsTheSearch) {
    TestPicture pic(3, 1);
    pic.set(0, 0, {200, 200, 200, 0});
    pic.set(1, 0, {100, 100, 100, 0});
    pic.set(2, 0, {50, 50, 50, 0});
    // Leaves out column 0 with the brighter 200, so mode 1 has to answer 100, the brightest of the
    // other two.
    TRect rect{1, 0, 3, 1};
    TPointColorParams p{
        static_cast<int32_t>(sizeof p), 3, 1, pic.stride(), 0, 3, pic.pixels(), &rect, 1, 1, {}};
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_POINT_COLOR, &p, nullptr), TNC_OK);
    EXPECT_EQ(p.Answer[0], 100);
}

// The dominant colour ignores pixels of another channel order; the mean rounds halves to even.
TEST(ExtractColor, DominantColourOfRectangle) {
    TestPicture pic(3, 3);
    // Six pixels keep this colour and one is (101, 51, 21); both have blue above green above red.
    // The two (10, 200, 30) pixels have another order and are left out. Blue then averages 701 / 7
    // = 100.1, while all nine pixels would give 721 / 9 = 80.1.
    pic.fill({100, 50, 20, 0});
    pic.set(0, 0, {101, 51, 21, 0});
    pic.set(1, 0, {10, 200, 30, 0});
    pic.set(2, 0, {10, 200, 30, 0});
    TImageColorParams p{
        static_cast<int32_t>(sizeof p), 3, 3, pic.stride(), 0, 3, pic.pixels(), nullptr, {}};
    ASSERT_EQ(TNCExtractImageColor(&p), TNC_OK);
    EXPECT_EQ((Px{p.Answer[0], p.Answer[1], p.Answer[2], p.Answer[3]}), (Px{100, 50, 20, 0}));

    TRect two{0, 0, 2, 3}; // (101,51,21), five of (100,50,20): mean 100.17
    // Columns 0 and 1 hold six pixels. Without the (10, 200, 30) one, the blue values of the other
    // five add up to 501, a mean of 100.2.
    p.Rect = &two;
    ASSERT_EQ(TNCExtractImageColor(&p), TNC_OK);
    EXPECT_EQ(p.Answer[0], 100);
}

TEST(ExtractColor, RegionsColourJoinsColourReferences) {
    TestPicture pic(4, 1);
    pic.set(0, 0, {100, 50, 20, 0});
    pic.set(1, 0, {103, 53, 23, 0});
    pic.set(2, 0, {250, 250, 250, 0});
    // Only the two colour references count: blue is (100 + 103) / 2 = 101.5, stored as 102. The
    // white reference between them lies on the 250 pixel and would pull the mean far up if it were
    // included.
    std::vector<TReference> refs{reference(TNC_REF_COLOR, 0, 0, 1, 1),
                                 reference(TNC_REF_WHITE, 2, 0, 3, 1),
                                 reference(TNC_REF_COLOR, 1, 0, 2, 1)};
    TRegionsColorParams p{
        static_cast<int32_t>(sizeof p), 4, 1, pic.stride(), 0, 3, pic.pixels(), refs.data(), 3, {}};
    ASSERT_EQ(TNCExtractImageRegionsColor(&p), TNC_OK);
    EXPECT_EQ((Px{p.Answer[0], p.Answer[1], p.Answer[2], p.Answer[3]}), (Px{102, 52, 22, 0}));
    // The count stays at 3, yet a null list is treated as having no references: the call succeeds
    // and clears the earlier answer to zeros.
    p.References = nullptr;
    ASSERT_EQ(TNCExtractImageRegionsColor(&p), TNC_OK);
    EXPECT_EQ((Px{p.Answer[0], p.Answer[1], p.Answer[2], p.Answer[3]}), (Px{0, 0, 0, 0}));
}

TEST(ExtractColor, NullRequestOrPixelsGiveInvalid) {
    EXPECT_EQ(TNCExtractImageColor(nullptr), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCExtractImageRegionsColor(nullptr), TNC_INVALID_REQUEST);
    // The other values are usable, with 3 pixels of 3 bytes padded to a stride of 12, so the null
    // pixel pointer is what gets refused. The null rectangle is accepted, as the dominant colour
    // test shows, and so is the null reference list in q.
    TImageColorParams p{static_cast<int32_t>(sizeof p), 3, 3, 12, 0, 3, nullptr, nullptr, {}};
    EXPECT_EQ(TNCExtractImageColor(&p), TNC_INVALID_REQUEST);
    TRegionsColorParams q{static_cast<int32_t>(sizeof q), 3, 3, 12, 0, 3, nullptr, nullptr, 0, {}};
    EXPECT_EQ(TNCExtractImageRegionsColor(&q), TNC_INVALID_REQUEST);
}

} // namespace
