// The processing area built from hatch areas, the layer list of the colour regions and the
// brightness levels of light and dark regions.

#include "app/core/marks/area_region.h"
#include "app/core/marks/layer_list.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace varnell;
using namespace varnell::test;

// An empty list gives a null pointer, not an empty region, so a caller has to test the pointer
// before asking for contains.
TEST(AreaRegion, NoAreasGiveNoRegion) {
    THatchAreaList areas;
    EXPECT_EQ(AreaRegion(areas, 10, 10), nullptr);
}

TEST(AreaRegion, KindZeroCutsHolesIntoThePicture) {
    THatchAreaList areas;
    // With just a kind 0 area the region starts as the whole 10 x 8 picture and the rectangle is
    // taken out. Its right and bottom are exclusive: (4, 4) is the last pixel of the hole and (5,
    // 5) is in the region again.
    ASSERT_TRUE(areas.AddRect({2, 2, 5, 5}, 0));
    const auto region = AreaRegion(areas, 10, 8);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->contains(0, 0));
    EXPECT_TRUE(region->contains(9, 7));
    EXPECT_FALSE(region->contains(2, 2));
    EXPECT_FALSE(region->contains(4, 4));
    EXPECT_TRUE(region->contains(5, 5));
    EXPECT_FALSE(region->contains(10, 0)); // outside the picture
}

TEST(AreaRegion, KindOneStartsEmptyAndAreasApplyInListOrder) {
    THatchAreaList areas;
    ASSERT_TRUE(areas.AddRect({0, 0, 6, 6}, 1));
    ASSERT_TRUE(areas.AddRect({2, 2, 4, 4}, 0));
    ASSERT_TRUE(areas.AddRect({3, 3, 4, 4}, 1)); // put back after the hole
    const auto region = AreaRegion(areas, 10, 10);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->contains(0, 0));
    // (7, 7) lies in none of the three areas. It would be inside if the start were the whole
    // picture, as it is with a lone kind 0 area.
    EXPECT_FALSE(region->contains(7, 7));
    EXPECT_FALSE(region->contains(2, 2));
    // The three areas overlap at (3, 3): added, cut out, added again, so the last one decides. (2,
    // 2) is touched by the first two and stays out.
    EXPECT_TRUE(region->contains(3, 3));
}

TEST(AreaRegion, PolygonsUseTheWindingRule) {
    THatchAreaList areas;
    const TIntPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    ASSERT_TRUE(areas.AddPolygon(triangle, 1));
    const auto region = AreaRegion(areas, 20, 20);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->contains(1, 1));
    // The slanted edge runs along x + y = 10. (8, 8) is within the triangle's bounding box but
    // beyond that edge, so filling the box instead of the polygon would fail here.
    EXPECT_FALSE(region->contains(8, 8));
}

TEST(LayerList, OneDescriptorPerColourRegionInListOrder) {
    auto image = SolidPicture(8, 6, Gray(10));
    TRefRegionList regions;
    EXPECT_TRUE(LayerList(regions, *image, 20).empty());
    regions.Insert({0, 0, 2, 2}, TRefKind::White);
    regions.Insert({1, 1, 3, 3}, TRefKind::Color, 0x112233);
    regions.Insert({4, 2, 6, 5}, TRefKind::Color, 0x445566);
    const auto list = LayerList(regions, *image, -30);
    // The white region is skipped, so list indices are not region indices: descriptor 0 comes from
    // the second region inserted.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Left, 1);
    EXPECT_EQ(list[1].Left, 4);
    EXPECT_EQ(list[1].Bottom, 5);
    EXPECT_EQ(list[1].Range, -30);
    EXPECT_EQ(list[1].Region, nullptr);
    EXPECT_EQ(list[0].Image.Width, 8);
    EXPECT_EQ(list[0].Image.Stride, image->RowSize());
    // The descriptor holds the picture's own pixel pointer, not a copy, so the picture must
    // outlive the list.
    EXPECT_EQ(list[0].Image.Pixels, image->Pixels());
    EXPECT_EQ(list[0].Image.BytesPerPixel, 3);
}

TEST(LayerList, ReferenceLevelIsTheLargestChannelOrMinusOne) {
    auto image = SolidPicture(8, 8, Gray(0));
    // Picture row 1, pixels 1..2: blue 30, green 200, red 90.
    for (int x = 1; x < 3; ++x)
        std::memcpy(PixelAt(*image, x, 1), Pixel{30, 200, 90}.data(), 3);
    TRefRegionList regions;
    // -1 means there is no region of the kind asked for. Zero could not say that, because it is
    // the true level of a black region.
    EXPECT_EQ(ReferenceLevel(regions, *image, TRefKind::Light), -1);
    regions.Insert({1, 1, 3, 2}, TRefKind::Light);
    // The rectangle {1, 1, 3, 2} covers exactly the two pixels written above, and the largest of
    // 30, 200 and 90 is the level.
    EXPECT_EQ(ReferenceLevel(regions, *image, TRefKind::Light), 200);
    EXPECT_EQ(ReferenceLevel(regions, *image, TRefKind::Dark), -1);
    EXPECT_EQ(ReferenceLevel(regions, *image, TRefKind::White), -1);
}
