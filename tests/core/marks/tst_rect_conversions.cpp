// The rectangle records (right and bottom exclusive) against Qt's QRect (right and bottom the
// last pixel inside) and the engine's TRect.
#include "app/core/marks/rect_conversions.h"

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// One row serves both directions: the record must convert to these two corner pixels and the
// corners back to the record.
struct Case {
    const char* name;
    TIntRect record;
    QPoint firstPixel, lastPixel; // the QRect's top-left and bottom-right pixels
    bool empty;
};

// In "wide" the exclusive right edge 110 becomes last pixel 109. A side without extent puts the
// last pixel one before the first, as 3 against 4 in "no width".
const Case kCases[] = {
    {"one pixel", {0, 0, 1, 1}, {0, 0}, {0, 0}, false},
    {"wide", {10, 20, 110, 70}, {10, 20}, {109, 69}, false},
    {"negative coordinates", {-5, -3, 5, 3}, {-5, -3}, {4, 2}, false},
    {"empty at a point", {7, 8, 7, 8}, {7, 8}, {6, 7}, true},
    {"no width", {4, 4, 4, 9}, {4, 4}, {3, 8}, true},
    {"no height", {4, 4, 9, 4}, {4, 4}, {8, 3}, true},
    {"the default", {}, {0, 0}, {-1, -1}, true},
};

} // namespace

TEST(RectConversions, QRectKeepsTheLastPixelInsideAndComesBack) {
    for (const Case& c : kCases) {
        const QRect q = ToQRect(c.record);
        EXPECT_EQ(q.topLeft(), c.firstPixel) << c.name;
        EXPECT_EQ(q.bottomRight(), c.lastPixel) << c.name;
        // QRect counts its width as right - left + 1, so for "wide" 109 - 10 + 1 equals the
        // record's 110 - 10. Without the shift by one in the conversion the width would be 101.
        EXPECT_EQ(q.width(), c.record.Right - c.record.Left) << c.name;
        EXPECT_EQ(q.height(), c.record.Bottom - c.record.Top) << c.name;
        EXPECT_EQ(q.isEmpty(), c.empty) << c.name;
        EXPECT_EQ(c.record.IsEmpty(), c.empty) << c.name;
        EXPECT_EQ(ToIntRect(q), c.record) << c.name;
        // This QRect is built from the table and not by ToQRect, so two opposite errors in the
        // conversions cannot cancel out.
        EXPECT_EQ(ToIntRect(QRect(c.firstPixel, c.lastPixel)), c.record) << c.name;
        // An empty rectangle has no last pixel to look for, so those rows are left out here.
        if (!c.empty) {
            // The last pixel is inside; the exclusive right and bottom are not.
            EXPECT_TRUE(q.contains(c.record.Right - 1, c.record.Bottom - 1)) << c.name;
            EXPECT_FALSE(q.contains(c.record.Right, c.record.Bottom - 1)) << c.name;
            EXPECT_FALSE(q.contains(c.record.Right - 1, c.record.Bottom)) << c.name;
        }
    }
}

TEST(RectConversions, TheNullQRectIsTheEmptyRecord) {
    // Qt's null rectangle runs from (0, 0) to (-1, -1). Adding one to the right and bottom gives
    // the all-zero record, so a default value survives the trip either way.
    EXPECT_TRUE(ToQRect(TIntRect{}).isNull());
    EXPECT_EQ(ToIntRect(QRect()), TIntRect{});
}

TEST(RectConversions, TheEngineRectHasTheSameEdges) {
    for (const Case& c : kCases) {
        // Both types have exclusive right and bottom edges, so the four values pass unchanged,
        // without the shift by one that QRect needs: 110 stays 110.
        const TRect e = ToEngineRect(c.record);
        EXPECT_EQ(e.Left, c.record.Left) << c.name;
        EXPECT_EQ(e.Top, c.record.Top) << c.name;
        EXPECT_EQ(e.Right, c.record.Right) << c.name;
        EXPECT_EQ(e.Bottom, c.record.Bottom) << c.name;
    }
}
