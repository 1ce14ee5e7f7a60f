// Hatch areas and the page filling.
#include "app/core/marks/hatch_area_list.h"
#include "app/core/print/page_filling.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace varnell;

TEST(HatchAreaList, RectanglesPolygonsAndKinds) {
    THatchAreaList list;
    ASSERT_TRUE(list.AddRect({1, 2, 10, 20}, 1));
    // A rectangle is stored as four corners going round from the top left. The exclusive 10 and 20
    // are kept as they are, not lowered to the last pixel.
    const std::vector<TIntPoint> corners = {{1, 2}, {10, 2}, {10, 20}, {1, 20}};
    EXPECT_EQ(list.Items(0)->Points, corners);
    EXPECT_TRUE(list.HasKind(1));
    EXPECT_FALSE(list.HasKind(0));

    // Two points enclose no surface, so the polygon is refused and the list keeps its count.
    const TIntPoint two[] = {{0, 0}, {5, 5}};
    EXPECT_FALSE(list.AddPolygon(two, 0));
    EXPECT_EQ(list.Count(), 1);
    std::vector<TIntPoint> triangle = {{0, 0}, {5, 0}, {0, 5}};
    ASSERT_TRUE(list.AddPolygon(triangle, 0));
    triangle[0] = {9, 9}; // the area holds its own copy
    EXPECT_EQ(list.Items(1)->Points[0], (TIntPoint{0, 0}));
    EXPECT_TRUE(list.HasKind(0));
}

TEST(PageFilling, RecordsRoundTripAndSheetsDelete) {
    TPageFilling filling;
    filling.AddArea({1, 2, 3, 4}, 0);
    filling.AddArea({-5, 6, 7, 8}, 1);
    filling.AddArea({9, 10, 11, 12}, 0);
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(filling.SaveToStream(out));
    }
    ASSERT_EQ(bytes.size(), 4 + 3 * 20);
    // Offset 24 is 4 leading bytes plus one record of 20, so this is the first field of the second
    // record: its left edge, -5, as a little-endian 32-bit number in two's complement.
    EXPECT_EQ(bytes.mid(24, 4), QByteArray("\xFB\xFF\xFF\xFF", 4));

    TPageFilling back;
    {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        ASSERT_TRUE(back.LoadFromStream(in));
    }
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Items(1)->Rect, (TIntRect{-5, 6, 7, 8}));
    EXPECT_EQ(back.Items(1)->Sheet, 1);

    // Both areas of sheet 0 go, although they are not neighbours, and the one left keeps sheet
    // number 1 instead of being renumbered.
    back.DeleteSheet(0);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->Sheet, 1);

    // The cut leaves one whole record and 19 of the 20 bytes of the next. The load fails and
    // leaves the list empty: neither the area held before nor the complete first record stays.
    QByteArray truncated = bytes.left(4 + 20 + 19);
    QBuffer in(&truncated);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(back.LoadFromStream(in));
    EXPECT_EQ(back.Count(), 0);
}
