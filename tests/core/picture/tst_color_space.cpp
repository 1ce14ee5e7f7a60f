/*
 * Checks the conversions between 8-bit colours, normalized RGB, XYZ and Lab. Bytes are normalized,
 * taken through the colour space's matrix to XYZ, then related to a white point to give Lab, and
 * the way back ends in rounding to bytes. The fixture supplies one preview space with its matching
 * white, while the later tests use hand-made whites and gammas. Results in floating point are
 * compared with small tolerances, but bytes after a round trip must be equal.
 */
#include "app/core/picture/color_space.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace varnell;

namespace {

class PreviewSpace : public testing::Test {
protected:
    // The white must belong to the same space: greys come out with a and b at 0 only when Lab is
    // taken relative to the space's own white.
    const TColorSpace space = PreviewColorSpace();
    const TWhitePoint white = WhitePointOf(kPreviewWhite);
};

TEST_F(PreviewSpace, MatrixOfThePrimariesAndItsInverse) {
    // The published matrix of these primaries (its white, D65, written with four decimals
    // of XYZ, differs a little from the chromaticity used here).
    const double expected[3][3] = {{0.4306190, 0.3415419, 0.1783091},
                                   {0.2220379, 0.7066384, 0.0713236},
                                   {0.0201853, 0.1295504, 0.9390944}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(space.ToXYZ[r][c], expected[r][c], 5e-4) << r << "," << c;
            double product = 0;
            // Multiplies row r by column c of the inverse; the product must be the identity
            // matrix.
            for (int k = 0; k < 3; ++k)
                product += space.ToXYZ[r][k] * space.FromXYZ[k][c];
            EXPECT_NEAR(product, r == c ? 1.0 : 0.0, 1e-12);
        }
}

TEST_F(PreviewSpace, WhiteAndBlack) {
    // A chromaticity x, y scaled to Y = 1 gives X = x / y and Z = (1 - x - y) / y.
    EXPECT_NEAR(white.Xn, 0.3127 / 0.329, 1e-15);
    EXPECT_NEAR(white.Zn, (1 - 0.3127 - 0.329) / 0.329, 1e-15);
    const TXYZ xyz = RGBToXYZ(space, {1, 1, 1});
    EXPECT_NEAR(xyz.X, white.Xn, 1e-12);
    EXPECT_NEAR(xyz.Y, 1.0, 1e-12);
    EXPECT_NEAR(xyz.Z, white.Zn, 1e-12);
    const TLab lab = RGBToLab(space, {1, 1, 1}, white);
    EXPECT_NEAR(lab.L, 100, 1e-9);
    EXPECT_NEAR(lab.a, 0, 1e-9);
    EXPECT_NEAR(lab.b, 0, 1e-9);

    const TLab black = RGBToLab(space, {0, 0, 0}, white);
    EXPECT_EQ(black.L, 0);
    EXPECT_EQ(NormalizedToByte(LabToRGB(space, black, white)), (TBGR8{0, 0, 0}));
}

TEST_F(PreviewSpace, EveryGreyLevelRoundTrips) {
    // Covers the whole byte range, so both the linear part of the Lab curve near black and the
    // cube root part are crossed.
    for (int g = 0; g < 256; ++g) {
        const TBGR8 grey{uint8_t(g), uint8_t(g), uint8_t(g)};
        const TLab lab = RGBToLab(space, ByteToNormalized(grey), white);
        EXPECT_NEAR(lab.a, 0, 1e-9) << g;
        EXPECT_NEAR(lab.b, 0, 1e-9) << g;
        EXPECT_EQ(NormalizedToByte(LabToRGB(space, lab, white)), grey) << g;
    }
}

TEST_F(PreviewSpace, ColoursRoundTripThroughLab) {
    const TBGR8 colours[] = {{0, 0, 255}, {0, 255, 0},   {255, 0, 0}, {10, 200, 30},
                             {1, 2, 3},   {250, 128, 7}, {3, 0, 0}};
    for (TBGR8 c : colours)
        EXPECT_EQ(
            NormalizedToByte(LabToRGB(space, RGBToLab(space, ByteToNormalized(c), white), white)),
            c)
            << int(c.Red) << " " << int(c.Green) << " " << int(c.Blue);
}

TEST(ColorSpace, LabFormulasOnBothSidesOfTheKnee) {
    const TWhitePoint white{1, 1};
    // Above the knee: L* = 116 Y^(1/3) - 16.
    EXPECT_NEAR(XYZToLab({0.125, 0.125, 0.125}, white).L, 116 * 0.5 - 16, 1e-12);
    // Below it: L* = 903.3 Y, and back.
    EXPECT_NEAR(XYZToLab({0.005, 0.005, 0.005}, white).L, 903.3 * 0.005, 1e-12);
    // a / 500 is 0.007787, and dividing by the slope 7.787 puts X 0.001 above Y. b / 200 is the
    // same amount below zero, and as b is subtracted, Z also rises by 0.001.
    const TXYZ low = LabToXYZ({4.5, 3.8935, -1.5574}, white);
    EXPECT_NEAR(low.Y, 4.5 / 903.3, 1e-15);
    EXPECT_NEAR(low.X, 0.001 + 4.5 / 903.3, 1e-15);
    EXPECT_NEAR(low.Z, 4.5 / 903.3 + 0.001, 1e-15);
    const TXYZ high = LabToXYZ({100, 0, 0}, white);
    EXPECT_NEAR(high.Y, 1, 1e-15);
}

TEST(ColorSpace, Packing) {
    // TRGB lists red first and TBGR8 blue first, so the expected values stand in reverse.
    // Out-of-range channels are clipped to 0 and 255.
    EXPECT_EQ(NormalizedToByte({1.002, -0.01, 0.5}), (TBGR8{128, 0, 255})); // 127.5 -> 128
    // Red is 0.8 and rounds to 1. Green is 2.5 and gives 2, where 127.5 above gave 128, as
    // rounding halves to even does.
    EXPECT_EQ(NormalizedToByte({0.3 / 255 + 0.5 / 255, 2.5 / 255, 1e9}), (TBGR8{255, 2, 1}));
    EXPECT_EQ(NormalizedToByte({std::nan(""), 0, 0}), (TBGR8{0, 0, 0}));
    EXPECT_EQ(IntToByte(300, -5, 17), (TBGR8{17, 0, 255}));
    EXPECT_EQ(ByteToNormalized({0, 51, 255}).R, 1.0);
    EXPECT_EQ(ByteToNormalized({0, 51, 255}).G, 0.2);
    EXPECT_EQ(ByteToNormalized({0, 51, 255}).B, 0.0);
}

TEST(ColorSpace, GammaLinearisesEachChannel) {
    const auto space =
        BuildColorSpace(kPreviewWhite, kPreviewRed, kPreviewGreen, kPreviewBlue, {2.0, 1.0, 0.5});
    ASSERT_TRUE(space);
    const TXYZ xyz = RGBToXYZ(*space, {0.5, 0.5, 0.25});
    // Each channel raised to its own gamma: 0.5^2 = 0.25, 0.5^1 = 0.5 and 0.25^0.5 = 0.5.
    const double linear[3] = {0.25, 0.5, 0.5};
    EXPECT_NEAR(xyz.Y,
                space->ToXYZ[1][0] * linear[0] + space->ToXYZ[1][1] * linear[1] +
                    space->ToXYZ[1][2] * linear[2],
                1e-15);
    const TRGB back = XYZToRGB(*space, xyz);
    EXPECT_NEAR(back.R, 0.5, 1e-12);
    EXPECT_NEAR(back.G, 0.5, 1e-12);
    EXPECT_NEAR(back.B, 0.25, 1e-12);
}

TEST(ColorSpace, DegeneratePrimariesAreRefused) {
    // With red used twice, two matrix columns are proportional and no inverse exists. The second
    // call has a white with y = 0, which would be a division by zero.
    EXPECT_FALSE(
        BuildColorSpace(kPreviewWhite, kPreviewRed, kPreviewRed, kPreviewBlue, {1.0, 1.0, 1.0}));
    EXPECT_FALSE(
        BuildColorSpace({0.3, 0}, kPreviewRed, kPreviewGreen, kPreviewBlue, {1.0, 1.0, 1.0}));
}

} // namespace
