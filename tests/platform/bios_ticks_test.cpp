/*
 * Checks the conversion from time of day to ticks and its inverse, the wait in nanoseconds until a
 * given tick. The wait is tested through the conversion itself: once it is over the clock must
 * show the tick, and a nanosecond sooner the one before.
 */
#include "platform/bios_ticks.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t s = 1000 * ms;

}  // namespace

TEST(BiosTicks, TicksAreSecondsOfTheDayTimes18Point2Truncated) {
    struct Case {
        int64_t start;
        int64_t elapsed;
        int32_t ticks;
    };
    // Fractions are cut off, not rounded: 86399.99 x 18.2 is 1572479.8 and still gives 1572479.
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

TEST(BiosTicks, MidnightWrapsToZeroHoweverLongTheProgramRuns) {
    EXPECT_EQ(bios_ticks(86399 * s, 1 * s), 0);
    EXPECT_EQ(bios_ticks(86399 * s, 2 * s), 18);
    EXPECT_EQ(bios_ticks(3600 * s, 3 * nanoseconds_per_day + 10 * s), bios_ticks(3610 * s, 0));
}

TEST(BiosTicks, TheWaitForATickEndsOnItsFirstNanosecond) {
    // The odd nanoseconds and the start half a second before midnight put the waits inside ticks
    // and across the end of the day.
    const int64_t starts[] = {0, 12 * 3600 * s + 123'456'789, 86399 * s + 500 * ms};
    const int64_t elapsed[] = {0, 17 * ms, 999 * ms, 5 * s + 3, 2 * nanoseconds_per_day + 40 * ms};
    for (int64_t start : starts) {
        for (int64_t e : elapsed) {
            int32_t now = bios_ticks(start, e);
            for (int32_t ahead : {1, 2, 19}) {
                // Past the last tick the count goes on from 0, as the clock does.
                int32_t tick = (now + ahead) % ticks_per_day;
                int64_t wait = ns_until_tick(tick, start, e);
                SCOPED_TRACE(testing::Message() << start << "+" << e << ", tick " << tick);
                EXPECT_GT(wait, 0);
                EXPECT_EQ(bios_ticks(start, e + wait), tick);
                // The day is added before the modulo because the tick before 0 is the last of the
                // day, not -1.
                EXPECT_EQ(bios_ticks(start, e + wait - 1), (tick + ticks_per_day - 1) % ticks_per_day);
            }
        }
    }
}

TEST(BiosTicks, NoWaitForATickThatHasComeAndMidnightIsTheTickAfterTheLast) {
    EXPECT_EQ(ns_until_tick(18, 0, 1 * s), 0);
    EXPECT_EQ(ns_until_tick(10, 0, 1 * s), 0);
    // A tick almost a whole day ahead counts as already past, so there is no wait for the evening
    // to come.
    EXPECT_EQ(ns_until_tick(ticks_per_day - 5, 0, 1 * s), 0) << "yesterday's evening is past";
    // Midnight can be given as ticks_per_day or as 0; from 86399.25 seconds both are 0.75 away.
    EXPECT_EQ(ns_until_tick(ticks_per_day, 86399 * s, 250 * ms), 750 * ms);
    EXPECT_EQ(ns_until_tick(0, 86399 * s, 250 * ms), 750 * ms);
    // Tick 18 begins 18 / 18.2 seconds after midnight, rounded up to the nanosecond so that the
    // wait does not end too soon.
    EXPECT_EQ(ns_until_tick(18, 86399 * s, 250 * ms), 750 * ms + 989'010'990) << "across midnight";
}
