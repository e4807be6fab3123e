/*
 * Checks that a start time of day plus the time elapsed, both in nanoseconds, becomes a tick count
 * that begins again at midnight.
 */
#include "platform/terminal/bios_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t s = 1000 * ms;

}  // namespace

TEST(BiosClock, TicksAreSecondsOfTheDayTimes18Point2Truncated) {
    struct Case {
        int64_t start;
        int64_t elapsed;
        int32_t ticks;
    };
    // 55 ms is the first whole millisecond to reach a tick: 0.055 x 18.2 = 1.001.
    const Case cases[] = {
        {0, 0, 0},
        {0, 54 * ms, 0},  // 0.98 of a tick
        {0, 55 * ms, 1},
        {0, 1 * s, 18},
        {0, 10 * s, 182},
        {12 * 3600 * s, 0, 786240},      // noon
        {86399 * s, 990 * ms, 1572479},  // the last tick of the day
    };
    for (const Case& c : cases)
        EXPECT_EQ(bios_ticks(c.start, c.elapsed), c.ticks) << c.start << "+" << c.elapsed;
}

TEST(BiosClock, MidnightWrapsToZeroHoweverLongTheProgramRuns) {
    EXPECT_EQ(bios_ticks(86399 * s, 1 * s), 0);
    EXPECT_EQ(bios_ticks(86399 * s, 2 * s), 18);
    // Whole days drop out: 3600 + 10 seconds is the same time as 3610, three days later.
    EXPECT_EQ(bios_ticks(3600 * s, 3 * nanoseconds_per_day + 10 * s), bios_ticks(3610 * s, 0));
}
