// The palette strip's arithmetic: where its buttons sit, which entry a click hits, how the
// selection and the first visible entry stay within the collection, where a picture goes.

#include "app/core/collections/palette_layout.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace varnell;

// Rectangles in failure messages.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

TPaletteGeometry geometry(int buttons, int width, int height, bool moveVisible, bool moveLeft) {
    return {buttons, width, height, moveVisible, moveLeft};
}

} // namespace

struct LayoutCase {
    const char* name;
    TPaletteGeometry geometry;
    QRect scrollLeft, strip, scrollRight, moveLeft, moveRight;
    QSize size;
};

class PaletteLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(PaletteLayoutTable, ButtonsAndStripSitWhereTheyShould) {
    const LayoutCase& c = GetParam();
    const TPaletteLayout l = LayoutPalette(c.geometry);
    EXPECT_EQ(l.ScrollLeft, c.scrollLeft);
    EXPECT_EQ(l.Strip, c.strip);
    EXPECT_EQ(l.ScrollRight, c.scrollRight);
    EXPECT_EQ(l.MoveLeft, c.moveLeft);
    EXPECT_EQ(l.MoveRight, c.moveRight);
    EXPECT_EQ(l.Size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PaletteLayoutTable,
    testing::Values(
        // The main window's strip: 5 buttons of 45 x 40, move buttons at the left.
        LayoutCase{"FormMoveLeft", geometry(5, 45, 40, true, true), QRect(45, 0, 22, 40),
                   QRect(67, 0, 227, 40), QRect(294, 0, 22, 40), QRect(0, 0, 22, 40),
                   QRect(22, 0, 22, 40), QSize(316, 40)},
        // Move buttons at the right end, after the scroll-right button.
        LayoutCase{"MoveRight", geometry(5, 32, 32, true, false), QRect(0, 0, 16, 32),
                   QRect(16, 0, 162, 32), QRect(178, 0, 16, 32), QRect(194, 0, 16, 32),
                   QRect(210, 0, 16, 32), QSize(226, 32)},
        // Hidden move buttons: the scroll-left button at 0 even with MoveLeft.
        LayoutCase{"MoveHidden", geometry(3, 20, 12, false, true), QRect(0, 0, 10, 12),
                   QRect(10, 0, 62, 12), QRect(72, 0, 10, 12), QRect(), QRect(), QSize(82, 12)}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(PaletteLayout, ButtonSizesBelowElevenBecomeTen) {
    const std::pair<int, int> cases[] = {{-3, 10}, {0, 10}, {10, 10}, {11, 11}, {45, 45}};
    for (auto [given, kept] : cases)
        EXPECT_EQ(ClampButtonSize(given), kept) << given;
}

TEST(PaletteLayout, CellsInnerRectanglesAndPictureBox) {
    const TPaletteGeometry g = geometry(5, 45, 40, true, true);
    EXPECT_EQ(PictureBox(g), QSize(37, 30));
    EXPECT_EQ(CellRect(0, g), QRect(1, 1, 45, 38));
    EXPECT_EQ(CellRect(2, g), QRect(91, 1, 45, 38));
    // The inner rectangle is the picture box; the selected one is shifted by (1, 1).
    EXPECT_EQ(InnerRect(CellRect(2, g), false), QRect(95, 5, 37, 30));
    EXPECT_EQ(InnerRect(CellRect(2, g), true), QRect(96, 6, 37, 30));
}

struct PlacementCase {
    QSize picture;
    QPoint target;
    QSize drawn;
};

TEST(PaletteLayout, PicturesAreCutToTheBoxAndCentred) {
    const QRect inner(95, 5, 37, 30);
    const QSize box(37, 30);
    const PlacementCase cases[] = {
        {QSize(37, 30), QPoint(95, 5), QSize(37, 30)},  // fills the box
        {QSize(10, 6), QPoint(108, 17), QSize(10, 6)},  // (27 div 2, 24 div 2)
        {QSize(11, 7), QPoint(108, 16), QSize(11, 7)},  // odd rests round down
        {QSize(80, 50), QPoint(95, 5), QSize(37, 30)},  // larger: cut to the box
        {QSize(37, 100), QPoint(95, 5), QSize(37, 30)}, // one side larger
        {QSize(0, 0), QPoint(113, 20), QSize(0, 0)},    // nothing to draw
    };
    for (const PlacementCase& c : cases) {
        const TPicturePlacement at = PlacePicture(inner, box, c.picture);
        EXPECT_EQ(at.Target, c.target) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(at.Size, c.drawn) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(PaletteLayout, VisibleEntriesStopAtTheEndOfTheCollection) {
    struct Case {
        int position, buttons, count, first, last;
    };
    const Case cases[] = {{0, 5, 12, 0, 4}, {7, 5, 12, 7, 11}, {0, 5, 3, 0, 2}, {0, 5, 0, 0, -1}};
    for (const Case& c : cases) {
        const TVisibleRange r = VisibleEntries(c.position, c.buttons, c.count);
        EXPECT_EQ(r.First, c.first);
        EXPECT_EQ(r.Last, c.last);
    }
}

struct HitCase {
    int x, position, count, expected;
};

TEST(PaletteLayout, APressHitsTheEntryUnderIt) {
    const TPaletteGeometry g = geometry(5, 45, 40, true, true);
    const HitCase cases[] = {
        {0, 0, 12, 0},   {44, 0, 12, 0}, {45, 0, 12, 1},
        {224, 0, 12, 4}, {0, 7, 12, 7},  {200, 7, 12, 11}, // scrolled: x div width + position
        {100, 0, 2, -1},                                   // beyond the last entry
        {10, 0, 0, -1},                                    // empty collection
        {-1, 0, 12, -1},                                   // left of the strip
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(HitEntry(c.x, c.position, c.count, g), c.expected)
            << "x " << c.x << " position " << c.position << " count " << c.count;
}

struct ClampCase {
    int index, count, buttons, selected, position;
};

TEST(PaletteLayout, SelectionAndPositionStayWithinTheCollection) {
    const ClampCase cases[] = {
        // index, count, buttons -> selected, position
        {3, 10, 5, 3, 3}, {9, 10, 5, 9, 5}, {12, 10, 5, 9, 5}, {-4, 10, 5, 0, 0},
        {2, 3, 5, 2, 0},  {0, 0, 5, -1, 0}, {5, 0, 5, -1, 0},  {6, 6, 5, 5, 1},
    };
    for (const ClampCase& c : cases) {
        EXPECT_EQ(ClampSelected(c.index, c.count), c.selected) << c.index << " of " << c.count;
        EXPECT_EQ(ClampPosition(c.index, c.count, c.buttons), c.position)
            << c.index << " of " << c.count;
    }
}

TEST(PaletteLayout, AMovedSelectionIsKeptInView) {
    struct Case {
        int selected, position, buttons, expected;
    };
    const Case cases[] = {
        {3, 2, 5, 2}, // visible: the position stays
        {1, 2, 5, 1}, // before the first visible entry
        {7, 2, 5, 3}, // after the last visible one
        {6, 2, 5, 2}, // the last visible one
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionShowing(c.selected, c.position, c.buttons), c.expected)
            << c.selected << " at " << c.position;
}

TEST(PaletteLayout, ButtonSizesScaleWithTheScreenResolution) {
    EXPECT_EQ(ScaleByResolution(45, 96), 45);
    EXPECT_EQ(ScaleByResolution(45, 120), 56); // 56.25
    EXPECT_EQ(ScaleByResolution(40, 144), 60);
    EXPECT_EQ(ScaleByResolution(45, 192), 90);
    EXPECT_EQ(ScaleByResolution(3, 80), 2); // 2.5: halves to even
}
