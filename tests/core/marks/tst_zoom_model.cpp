// The zoom rules of an image window without a display: steps and limits, display sizes,
// conversions at n:1 and 1:n, zoom to a rectangle, centring and fitting.

#include "app/core/marks/zoom_model.h"

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// A positive zoom n means n:1 and a negative one means 1:n, so 3 enlarges three times and -4 shows
// a quarter.
TZoomModel modelAt(int32_t zoom, TIntSize picture = {600, 400}) {
    TZoomModel model;
    model.SetPictureSize(picture);
    model.SetZoom(zoom);
    return model;
}

} // namespace

// 1 and -2 are neighbours, because 0 and -1 are not zoom values: zooming out from 1:1 goes
// straight to 1:2. At 16 and -16 a further step stays where it is.
TEST(ZoomSteps, StepsAndLimits) {
    struct Case {
        int32_t from, in, out;
    } cases[] = {
        {-2, 1, -3}, {1, 2, -2}, {2, 3, 1}, {16, 16, 15}, {-16, -15, -16}, {-3, -2, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TZoomModel::ZoomedIn(c.from), c.in) << c.from;
        EXPECT_EQ(TZoomModel::ZoomedOut(c.from), c.out) << c.from;
    }
}

// 0 and -1 become 1:1, values beyond 16 on either side become the nearest limit, and permitted
// values pass through unchanged.
TEST(ZoomSteps, ClampTurnsForbiddenValuesIntoLimits) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},     {-1, 1},    {17, 16}, {100, 16},
                                                 {-17, -16}, {-99, -16}, {5, 5},   {-5, -5}};
    for (auto [in, out] : cases)
        EXPECT_EQ(TZoomModel::ClampZoom(in), out) << in;
}

TEST(ZoomModel, DisplaySizeAndCaption) {
    EXPECT_EQ(modelAt(3).DisplaySize(), (TIntSize{1800, 1200}));
    // Reduced sizes round down: 601 / 4 = 150.25 gives 150 and 403 / 4 = 100.75 gives 100.
    EXPECT_EQ(modelAt(-4, {601, 403}).DisplaySize(), (TIntSize{150, 100}));
    EXPECT_EQ(TZoomModel::Caption(QStringLiteral("/pictures/beach.jpg"), -4),
              QStringLiteral("beach.jpg (1:4)"));
    EXPECT_EQ(TZoomModel::Caption(QStringLiteral("Untitled0"), 2),
              QStringLiteral("Untitled0 (2:1)"));
    EXPECT_EQ(modelAt(4).ScrollStep(), 12);
    EXPECT_EQ(modelAt(-4).ScrollStep(), 3);
    EXPECT_EQ(modelAt(4).ClickThreshold(), 8);
    EXPECT_EQ(modelAt(1).ClickThreshold(), 2);
}

TEST(ZoomModel, ConversionsAtNTo1And1ToN) {
    const TZoomModel in = modelAt(4);
    // The second argument is the scroll position, added before dividing: (9 + 8) / 4 = 4.25 gives
    // 4, and so does (13 + 4) / 4. The way back is 4 * 4 - 8 = 8 and 4 * 4 - 4 = 12, the top left
    // of that enlarged pixel, which is also what SnapToGrid returns.
    EXPECT_EQ(in.ClientToPicture(TIntPoint{9, 13}, {8, 4}), (TIntPoint{4, 4}));
    EXPECT_EQ(in.PictureToClient(TIntPoint{4, 4}, {8, 4}), (TIntPoint{8, 12}));
    EXPECT_EQ(in.SnapToGrid({9, 13}, {8, 4}), (TIntPoint{8, 12}));

    const TZoomModel out = modelAt(-3);
    // At 1:3 the scrolled point is multiplied instead: (10 + 2) * 3 = 36 and (5 + 1) * 3 = 18.
    EXPECT_EQ(out.ClientToPicture(TIntPoint{10, 5}, {2, 1}), (TIntPoint{36, 18}));
    EXPECT_EQ(out.PictureToClient(TIntPoint{36, 18}, {2, 1}), (TIntPoint{10, 5}));
    EXPECT_EQ(out.PictureRectToClient(TIntRect{3, 3, 9, 12}, {0, 0}), (TIntRect{1, 1, 3, 4}));

    EXPECT_TRUE(in.InsidePicture({0, 0}, {0, 0}));
    // At 4:1 the display is 2400 x 1600, so y = 1600 is the first row below the picture and (2399,
    // 1599) its last point.
    EXPECT_FALSE(in.InsidePicture({2399, 1600}, {0, 0}));
    EXPECT_TRUE(in.InsidePicture({2399, 1599}, {0, 0}));
    EXPECT_FALSE(out.InsidePicture({-1, 5}, {0, 0}));
}

// The factor f used below says how many times the rectangle fits into the part of the picture that
// the client can show. At n:1 it multiplies the zoom; at 1:n the zoom is divided by it, and f of n
// or more crosses over to enlargement.
TEST(ZoomModel, ZoomForRect) {
    // A 9 x 20 screen drag at 4:1 covers 2 x 5 picture pixels in an 800 x 600 client.
    EXPECT_EQ(modelAt(4).ZoomForRect({10, 10, 12, 15}, {800, 600}), 16);
    // At 1:1 a rectangle of half the client doubles.
    EXPECT_EQ(modelAt(1).ZoomForRect({0, 0, 400, 300}, {800, 600}), 2);
    // Factor 1 still zooms in one step.
    EXPECT_EQ(modelAt(1).ZoomForRect({0, 0, 800, 600}, {800, 600}), 2);
    // At 1:4: client 3200 x 2400 picture pixels; a rect of 1600 x 1200 gives f = 2 < 4 -> 1:2.
    EXPECT_EQ(modelAt(-4).ZoomForRect({0, 0, 1600, 1200}, {800, 600}), -2);
    // f = 8 at 1:4 -> 2:1.
    EXPECT_EQ(modelAt(-4).ZoomForRect({0, 0, 400, 300}, {800, 600}), 2);
    // f = 3 at 1:2 gives 3 div 2 = 1.
    EXPECT_EQ(modelAt(-2).ZoomForRect({0, 0, 500, 400}, {800, 600}), 1);
    // A rectangle without extent does not divide by zero.
    EXPECT_EQ(modelAt(2).ZoomForRect({5, 5, 5, 5}, {100, 100}), 16);
}

TEST(ZoomModel, CenterScrollIsClampedToTheRange) {
    const TZoomModel model = modelAt(2); // display 1200 x 800
    // The centre (300, 200) is at (600, 400) on the display; less half the client, (200, 150),
    // that is (400, 250).
    EXPECT_EQ(model.CenterScroll({300, 200}, {400, 300}), (TIntPoint{400, 250}));
    EXPECT_EQ(model.CenterScroll({0, 0}, {400, 300}), (TIntPoint{0, 0}));
    // Centring the far corner would ask for (1000, 650), but the range ends at display minus
    // client: 1200 - 400 = 800 and 800 - 300 = 500.
    EXPECT_EQ(model.CenterScroll({600, 400}, {400, 300}), (TIntPoint{800, 500}));
    EXPECT_EQ(modelAt(-2).CenterScroll({300, 200}, {100, 100}), (TIntPoint{100, 50}));
}

TEST(ZoomModel, ScrollToShowMovesAsLittleAsNeeded) {
    const TZoomModel model = modelAt(1);
    EXPECT_EQ(model.ScrollToShow({10, 10, 50, 50}, {0, 0}, {100, 100}), (TIntPoint{0, 0}));
    // The right edge 200 has to come to the end of a client 100 wide, so x becomes 200 - 100 =
    // 100. In the next case the rectangle lies above and to the left, so the scroll goes back to
    // its top left corner.
    EXPECT_EQ(model.ScrollToShow({150, 10, 200, 50}, {0, 0}, {100, 100}), (TIntPoint{100, 0}));
    EXPECT_EQ(model.ScrollToShow({20, 20, 40, 40}, {100, 100}, {100, 100}), (TIntPoint{20, 20}));
    EXPECT_TRUE(model.RectFits({0, 0, 100, 100}, {100, 100}));
    // 51 picture pixels take 102 on the display at 2:1, two more than the client has.
    EXPECT_FALSE(modelAt(2).RectFits({0, 0, 51, 10}, {100, 100}));
}

TEST(ZoomFit, FitZoomChoosesTheFirstScaleThatFits) {
    struct Case {
        TIntSize picture, available, frame;
        int32_t zoom;
    } cases[] = {
        {{40, 30}, {1024, 768}, {10, 30}, 1},        {{3000, 2000}, {1024, 768}, {10, 30}, -3},
        {{3000, 2000}, {1000, 668}, {0, 0}, -3}, // 1000 x 667 fits at 1:3 exactly
        {{3001, 2000}, {1000, 667}, {0, 0}, -4}, // rounded up: 1001 does not
        {{100000, 100000}, {100, 100}, {0, 0}, -16}, {{1024, 768}, {1024, 768}, {0, 0}, 1},
    };
    // The frame is taken off the available size first, 1024 x 768 less 10 x 30 leaving 1014 x 738,
    // where 1000 x 667 fits at 1:3. A small picture stays at 1:1 and is not enlarged. At 1:16 the
    // search ends even if the picture still does not fit, as 100000 / 16 = 6250 against 100.
    for (const Case& c : cases)
        EXPECT_EQ(TZoomModel::FitZoom(c.picture, c.available, c.frame), c.zoom)
            << c.picture.Width << "x" << c.picture.Height;
}

TEST(ZoomFit, FittedClientShowsScrollBarsWhenTheAreaIsTooSmall) {
    const TZoomModel small = modelAt(1, {40, 30});
    EXPECT_EQ(small.FittedClient({1024, 768}, {10, 30}), (TIntSize{40, 30}));
    const TZoomModel large = modelAt(2, {600, 400}); // 1200 x 800
    // The display of 1200 x 800 is cut to the area less the frame: 1024 - 10 = 1014 and 768 - 30 =
    // 738.
    EXPECT_EQ(large.FittedClient({1024, 768}, {10, 30}), (TIntSize{1014, 738}));
}
