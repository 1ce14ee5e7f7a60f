/*
 * Checks on the steady clock that a wait never ends early, with negative times counting as zero.
 */
#include "app/core/shows/delay.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Delay, WaitsAtLeastTheGivenTime) {
    using Clock = std::chrono::steady_clock;
    for (int ms : {-5, 0, 15}) {
        const auto start = Clock::now();
        varnell::Delay(ms);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(std::max(ms, 0))) << ms;
    }
}
