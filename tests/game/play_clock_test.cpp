/*
 * Checks how a time of day and a reference become whole seconds passed, and at which tick the next
 * second is due. The last test then holds the running play loop to that rule, comparing the tick
 * it last woke at with the one computed from game.clock_reference.
 */
#include "game/play_clock.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/play.h"
#include "tests/support/fixture.h"

TEST(PlayClock, SecondsPassedAreWholeAndNeverNegative) {
    struct Case {
        double now;
        float reference;
        int32_t seconds;
    };
    // A now below the reference counts as the next day: 30000 - 60000 is -30000, and 86400 more
    // gives 56400.
    const Case cases[] = {
        {100.9, 100.0f, 0},
        {101.0, 100.0f, 1},
        {43210.5, 43200.25f, 10},
        {0.5, 86399.5f, 1},                  // midnight came between
        {3.0, 86398.0f, 5},                  // midnight came between
        {43200.0 + 36000, 43200.0f, 36000},  // a message left waiting ten hours
        {30000.0, 60000.0f, 56400},          // fifteen hours and a half, across midnight
    };
    for (const Case& c : cases)
        EXPECT_EQ(clock_seconds_passed(c.now, c.reference), c.seconds) << c.now << " from " << c.reference;
}

TEST(PlayClock, TheNextSecondIsTheFirstTickAtWhichOneHasPassed) {
    for (float reference : {0.0f, 0.3f, 43200.27f, 60000.999f, 86397.5f}) {
        int32_t tick = clock_next_second_tick(reference);
        SCOPED_TRACE(testing::Message() << "reference " << reference);
        // Both sides are needed: a tick too late would still pass this first check.
        EXPECT_EQ(clock_seconds_passed(seconds_of_ticks(tick), reference), 1);
        EXPECT_EQ(clock_seconds_passed(seconds_of_ticks(tick - 1), reference), 0);
    }
    // A second after 86399.5 lies half a second past midnight, yet the answer stops at midnight,
    // so this reference cannot join the loop above.
    EXPECT_EQ(clock_next_second_tick(86399.5f), ticks_per_day) << "at midnight";
}

using PlayLoopSleep = ScreenTest;

TEST_F(PlayLoopSleep, EveryPollOfThePlayLoopSleepsAtMostUntilTheClocksNextSecond) {
    scripted::set_time_of_day(12 * 3600 + 0.3);
    scripted::pass_ms(700);
    run_until_waiting(game_new);  // in move zero
    EXPECT_EQ(scripted::last_wake_tick(), clock_next_second_tick(game.clock_reference));

    scripted::keys({key_enter, key_up, key_up, key_space});
    scripted::pass_ms(1300);
    run_until_waiting(game_continue);  // choosing where B4 goes
    EXPECT_EQ(game.elapsed_seconds, 1);
    EXPECT_EQ(scripted::last_wake_tick(), clock_next_second_tick(game.clock_reference));
}
