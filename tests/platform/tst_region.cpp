/*
 * Checks Region, a set of pixels kept as bands of rows with spans in them. Small regions are drawn
 * as text through contains and compared with the expected picture, while equality, band counts and
 * row spans check the stored form. Right and bottom edges are exclusive throughout.
 */
#include "platform/core/region.h"

#include <gtest/gtest.h>

#include <vector>

using varnell::PointF;
using varnell::Region;

namespace {

// Every pixel of the box, row by row, as '#' (in the region) or '.'.
std::string picture(const Region& r, int w, int h) {
    // Pixels outside the box are not drawn, so a case that must notice a stray pixel needs a box
    // larger than its region.
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            s += r.contains(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

} // namespace

TEST(Region, RectangleHoldsExactlyItsPixels) {
    // The arguments are left, top, right, bottom: columns 1 to 3 and rows 1 to 2 are filled.
    const Region r = Region::fromRect(1, 1, 4, 3);
    EXPECT_EQ(picture(r, 5, 4), ".....\n"
                                ".###.\n"
                                ".###.\n"
                                ".....\n");
    // Equal or reversed edges give an empty region; reversed ones are not swapped.
    EXPECT_TRUE(Region::fromRect(3, 3, 3, 9).isEmpty());
    EXPECT_TRUE(Region::fromRect(5, 5, 2, 2).isEmpty());
}

TEST(Region, UnionSubtractionAndIntersection) {
    const Region a = Region::fromRect(0, 0, 4, 4);
    const Region b = Region::fromRect(2, 2, 6, 6);
    EXPECT_EQ(picture(a.united(b), 6, 6), "####..\n"
                                          "####..\n"
                                          "######\n"
                                          "######\n"
                                          "..####\n"
                                          "..####\n");
    EXPECT_EQ(picture(a.subtracted(b), 6, 6), "####..\n"
                                              "####..\n"
                                              "##....\n"
                                              "##....\n"
                                              "......\n"
                                              "......\n");
    EXPECT_EQ(a.intersected(b), Region::fromRect(2, 2, 4, 4));
    // Pieces that touch merge back into one band and one span.
    const Region joined = Region::fromRect(0, 0, 2, 2).united(Region::fromRect(2, 0, 4, 2));
    EXPECT_EQ(joined, Region::fromRect(0, 0, 4, 2));
    // A union that kept the two squares as separate spans would hold the same pixels, so the
    // stored form is checked too.
    EXPECT_EQ(joined.bands().size(), 1u);
    EXPECT_TRUE(a.subtracted(a).isEmpty());
}

TEST(Region, PolygonByWindingRule) {
    // A pentagram drawn in one stroke: the even-odd rule would leave the centre empty,
    // the winding rule fills it.
    const std::vector<PointF> star = {{5, 0}, {8, 10}, {0, 4}, {10, 4}, {2, 10}};
    const Region r = Region::fromPolygon(star);
    // Tested at its centre (5.5, 5.5). Edges cross that row to its left at x = 2 and x = 3.35,
    // both running upwards, so they count 2 by winding but cancel out by even-odd.
    EXPECT_TRUE(r.contains(5, 5));
    EXPECT_TRUE(r.contains(4, 2)); // the top point, centre (4.5, 2.5)
    EXPECT_FALSE(r.contains(0, 9));
    // A triangle with pixel centres tested exactly.
    const std::vector<PointF> tri = {{0, 0}, {4, 0}, {0, 4}};
    // Pixel (3, 0) has its centre (3.5, 0.5) exactly on the slanted edge x + y = 4 and stays out;
    // (2, 0) adds up to 3 and is in.
    EXPECT_EQ(picture(Region::fromPolygon(tri), 4, 4), "###.\n"
                                                       "##..\n"
                                                       "#...\n"
                                                       "....\n");
    EXPECT_TRUE(Region::fromPolygon(std::vector<PointF>{{0, 0}, {3, 3}}).isEmpty());
}

TEST(Region, RowSpansAndBounds) {
    const Region r = Region::fromRect(0, 0, 2, 3).united(Region::fromRect(5, 1, 7, 2));
    const auto row1 = r.rowSpans(1);
    ASSERT_EQ(row1.size(), 2u);
    EXPECT_EQ(row1[0], (Region::Span{0, 2}));
    EXPECT_EQ(row1[1], (Region::Span{5, 7}));
    EXPECT_EQ(r.rowSpans(0).size(), 1u);
    EXPECT_TRUE(r.rowSpans(3).empty());
    EXPECT_TRUE(r.rowSpans(-1).empty());
    int32_t l, t, rt, b;
    r.bounds(l, t, rt, b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(rt, 7);
    EXPECT_EQ(b, 3);
    // Row 21 is the old row 21 - 20 = 1, and its second span 5 to 7 moves by 10.
    EXPECT_EQ(r.translated(10, 20).rowSpans(21)[1], (Region::Span{15, 17}));
}
