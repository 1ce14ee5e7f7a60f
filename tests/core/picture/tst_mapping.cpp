/*
 * Covers the integer geometry used to place pictures: a rounding multiply and divide, a mapping
 * between two coordinate systems, and a region from which rectangles are cut. The expected map
 * results follow the same rounding of halves away from zero that the first test pins down. The
 * region test checks area and overlap, so it doesn't depend on how the remainder is divided up.
 */
#include "app/core/picture/xmapmode.h"
#include "app/core/picture/xregion.h"

#include <gtest/gtest.h>

#include <climits>

using namespace varnell;

namespace {

// Lives in this unnamed namespace, where EXPECT_EQ would not find it by argument lookup, so the
// tests compare inside EXPECT_TRUE.
bool operator==(const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int32_t a, b, c, expected;
    };
    // 7 * 1 / 2 is 3.5 and gives 4, and -3.5 gives -4. Failures return -1, which is also a proper
    // result, as for -2 * 1 / 3.
    const Case cases[] = {
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {7, -1, 2, -4},
        {7, 1, -2, -4},
        {-7, -1, -2, -4},
        {5, 3, 10, 2},
        {-5, 3, 10, -2},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {6, 1, 4, 2},
        {10, 10, 10, 10},
        {0, 5, 7, 0},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, // the 64-bit product does not overflow
        {INT32_MIN, 1, 1, INT32_MIN},
        {1 << 30, 8, 1, -1}, // quotient past 32 bits
        {-(1 << 30), 4, 1, -1},
        {5, 5, 0, -1}, // no divisor
    };
    for (const Case& k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << " " << k.b << " " << k.c;
}

TEST(MapMode, MapsRectanglesBothWays) {
    TXMapMode identity(TXPoint{3, 7});
    EXPECT_TRUE(identity.AToB({1, 2, 3, 4}) == (TRect{1, 2, 3, 4}));

    TXMapMode map;
    // The scale is 300 / 100 = 3 across and 100 / 50 = 2 down, so the point 11, 21 maps to 1 * 3 +
    // 0 = 3 and 1 * 2 + 5 = 7.
    map.SetOriginA({10, 20});
    map.SetExtentA({100, 50});
    map.SetOriginB({0, 5});
    map.SetExtentB({300, 100});
    EXPECT_TRUE(map.AToB({10, 20, 110, 70}) == (TRect{0, 5, 300, 105}));
    EXPECT_TRUE(map.AToB({11, 21, 12, 22}) == (TRect{3, 7, 6, 9}));
    EXPECT_TRUE(map.BToA({0, 5, 300, 105}) == (TRect{10, 20, 110, 70}));
    EXPECT_TRUE(map.BToA({4, 6, 5, 8}) == (TRect{11, 21, 12, 22})); // 1.33 -> 1, 0.5 -> 1
}

TEST(XRegion, SubtractingThePictureLeavesTheFrame) {
    TXRegion region({0, 0, 100, 50});
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_EQ(region.Count(), 1);
    region.Subtract({10, 10, 60, 40});
    int64_t area = 0;
    for (int32_t i = 0; i < region.Count(); ++i) {
        const TRect r = region.Rect(i);
        // Rectangles overlapping one another would push the sum above 3500, and a gap would leave
        // it below.
        area += int64_t(r.Right - r.Left) * (r.Bottom - r.Top);
        // No rectangle overlaps the picture.
        EXPECT_TRUE(r.Right <= 10 || r.Left >= 60 || r.Bottom <= 10 || r.Top >= 40);
    }
    EXPECT_EQ(area, 100 * 50 - 50 * 30);
    // An index outside 0 to Count() - 1 yields a zero rectangle.
    EXPECT_TRUE(region.Rect(region.Count()) == (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(region.Rect(-1) == (TRect{0, 0, 0, 0}));

    region.Subtract({-5, -5, 200, 200});
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.Count(), 0);
    EXPECT_TRUE(TXRegion({5, 5, 5, 9}).IsEmpty());
}

} // namespace
