// Models behind the progress box, the tune dialog and the contrast dialog.

#include "app/core/operations/contrast_scale.h"
#include "app/core/operations/progress_model.h"
#include "app/core/operations/tune_color.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace varnell;

namespace {

TEST(ProgressModel, NoDelayShowsTheBoxAtTheFirstReport) {
    TProgressModel m;
    m.Start(0);
    EXPECT_EQ(m.PercentText(), "");
    EXPECT_EQ(m.ElapsedText(), "00:00:00");
    // 0.004 is 0.4 percent and shows as "0%", while the text before any report is empty.
    const auto u = m.Report(0.004f, 10'000, false);
    EXPECT_TRUE(u.ShowBox);
    EXPECT_EQ(m.PercentText(), "0%");
}

TEST(ProgressModel, DelayKeepsShortRunsHidden) {
    TProgressModel m;
    m.Start(5000);
    bool shown = false;
    // The time counts from the first report, at 50 ms, to the last at 5000 ms: 4950 ms, just short
    // of the delay. The caller hands back whether the box is already visible.
    for (int i = 1; i <= 100; ++i) // a run of 4.95 s
        shown |= m.Report(i / 100.0f, 50 * i, shown).ShowBox;
    EXPECT_FALSE(shown);
    m.Start(5000);
    for (int i = 1; i <= 100; ++i) // a run of 9.9 s
        shown |= m.Report(i / 100.0f, 100 * i, shown).ShowBox;
    EXPECT_TRUE(shown);
}

TEST(ProgressModel, EstimateIsTheTotalRunTimeUpdatedOncePerSecond) {
    TProgressModel m;
    m.Start(0);
    m.Report(0.01f, 0, false);
    // 0.5 s later: too soon for the times.
    EXPECT_FALSE(m.Report(0.1f, 500, true).TimesChanged);
    EXPECT_EQ(m.EstimatedText(), "00:00:00");
    // 2 s after the start a quarter is done: 8 s in all.
    EXPECT_TRUE(m.Report(0.25f, 2000, true).TimesChanged);
    EXPECT_EQ(m.ElapsedText(), "00:00:02");
    // The estimate is elapsed time over the fraction done, 2000 ms / 0.25 = 8000 ms. It is the
    // whole run, not the time remaining.
    EXPECT_EQ(m.EstimatedText(), "00:00:08");
    // Half a second after the last update is too soon again, though the fraction has grown.
    EXPECT_FALSE(m.Report(0.3f, 2500, true).TimesChanged);
    // The last report always updates.
    EXPECT_TRUE(m.Report(1.0f, 2600, true).TimesChanged);
    // 2600 ms shows as 2 seconds: the text drops the part of a second instead of rounding.
    EXPECT_EQ(m.ElapsedText(), "00:00:02");
    EXPECT_EQ(m.PercentText(), "100%");
}

TEST(ProgressModel, ResetClearsCancel) {
    TProgressModel m;
    m.Start(0);
    // The request stays set until the next Start, so a model used again does not begin its new run
    // cancelled.
    m.Cancel();
    EXPECT_TRUE(m.Cancelled());
    m.Start(0);
    EXPECT_FALSE(m.Cancelled());
}

TEST(FormatDuration, HoursAreNotLimited) {
    EXPECT_EQ(FormatDuration(0), "00:00:00");
    // 3,723,999 ms is 1 h, 2 min, 3 s and 999 ms, and the milliseconds are dropped. Hours simply
    // grow to three digits and do not wrap at 24.
    EXPECT_EQ(FormatDuration(3'723'999), "01:02:03");
    EXPECT_EQ(FormatDuration(int64_t(123) * 3'600'000 + 59'000), "123:00:59");
}

// Takes the L of Lab in the preview colour space and white point, so that a colour and its gray
// can be compared by lightness and not by channel values.
double Lightness(TBGR8 c) {
    const TColorSpace space = PreviewColorSpace();
    return RGBToLab(space, ByteToNormalized(c), WhitePointOf(kPreviewWhite)).L;
}

TEST(TunedColor, FullKeepsTheBaseAndZeroGivesTheGrayOfItsLightness) {
    // The fields run blue, green, red, so the 255 in third place is pure red.
    const TBGR8 red{0, 0, 255};
    const TBGR8 full = TunedColor(red, 100);
    EXPECT_NEAR(full.Red, 255, 1);
    EXPECT_NEAR(full.Green, 0, 1);
    EXPECT_NEAR(full.Blue, 0, 1);
    const TBGR8 gray = TunedColor(red, 0);
    EXPECT_NEAR(gray.Red, gray.Green, 1);
    EXPECT_NEAR(gray.Green, gray.Blue, 1);
    // The tolerance leaves room for rounding the gray to whole bytes, which rarely hits the
    // lightness of the base exactly.
    EXPECT_NEAR(Lightness(gray), Lightness(red), 0.6);
    EXPECT_EQ(TunedColor({0, 0, 0}, 50), (TBGR8{0, 0, 0}));
    const TBGR8 half = TunedColor({40, 90, 200}, 50);
    // Halfway, the channels keep their order but move together: red drops below its 200 and still
    // stays above green.
    EXPECT_GT(half.Red, half.Green);
    EXPECT_LT(half.Red, 200);
}

TEST(ContrastScale, WhiteAtTheTopAndPressesFindTheirLevel) {
    EXPECT_EQ(RampGray(0, 256), 255);
    EXPECT_EQ(RampGray(255, 256), 0);
    EXPECT_EQ(RampGray(50, 101), 128); // 127.5 rounds to even
    // The ramp covers rows 10 up to but not including 266, which is 256 rows, so row 265 is the
    // last and gives black.
    EXPECT_EQ(LevelAtRow(10, 10, 266), 255);
    EXPECT_EQ(LevelAtRow(265, 10, 266), 0);
    EXPECT_EQ(LevelAtRow(0, 10, 266), 255); // above the ramp: clamped
    // The round trip is exact because the ramp has as many rows as there are levels. On a shorter
    // ramp several levels would share a row and could not all come back.
    for (int level : {0, 1, 77, 128, 254, 255})
        EXPECT_EQ(LevelAtRow(RowOfLevel(level, 10, 266), 10, 266), level);
}

} // namespace
