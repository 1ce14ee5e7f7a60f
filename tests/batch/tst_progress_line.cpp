// The progress line's text: pictures finished of the total, the rate, and the time left (or,
// at the end, the time taken).

#include "app/batch/progress_line.h"

#include <gtest/gtest.h>

using namespace varnell::batch;

namespace {

struct ProgressCase {
    size_t finished;
    size_t total;
    double seconds;
    const char* text;
};

class ProgressText : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressText, ShowsCountRateAndTimeLeft) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(formatProgress(c.finished, c.total, c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, ProgressText,
    testing::Values(ProgressCase{0, 200, 0.0, "0/200 pictures"},
                    ProgressCase{0, 200, 3.0, "0/200 pictures"},
                    ProgressCase{10, 200, 4.0, "10/200 pictures  2.5/s  1:16 left"},
                    ProgressCase{1, 10000, 1.0, "1/10000 pictures  1.0/s  2:46:39 left"},
                    ProgressCase{200, 200, 125.0, "200/200 pictures  1.6/s  2:05 in all"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
