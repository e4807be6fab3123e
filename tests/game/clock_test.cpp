/*
 * Checks the game clock against scripted time. A test queues keys and passing milliseconds in the
 * order the game loop will meet them, then runs game_new or game_continue and reads the shown
 * clock or game.elapsed_seconds. The queue must be complete before the call, because the loop
 * consumes it as it polls.
 */
#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"

namespace {

using Clock = ScreenTest;

void pass_in_polls(int polls, uint32_t ms) {
    for (int i = 0; i < polls; ++i) scripted::pass_ms(ms);
}

// D4 removed, then SPACE on the empty D4: a message waits for a key.
void script_a_message_after_thirty_seconds() {
    scripted::keys({key_enter, key_space});
    scripted::pass_ms(30000);
}

}  // namespace

TEST_F(Clock, TenMinutesInSmallPollsAreTenMinutes) {
    scripted::key(key_enter);
    // 12000 polls of 50 ms are 600 seconds. Each poll is far below a second, so a clock that
    // dropped the fractions would stay at zero.
    pass_in_polls(12000, 50);
    run_until_waiting(game_new);
    EXPECT_EQ(shown_clock(), "10 :  0");
    EXPECT_EQ(game.elapsed_seconds, 600);
}

TEST_F(Clock, CountsInMoveZeroPlayAndTheDestinationChoiceButNotOutsideTheLoop) {
    pass_in_polls(25, 100);  // move zero
    scripted::key(key_enter);
    pass_in_polls(25, 100);
    scripted::keys({key_up, key_up, key_space});
    pass_in_polls(25, 100);  // choosing where B4 goes
    scripted::key(key_esc);
    scripted::key(key_esc);
    game_new();
    // Three stretches of 2.5 seconds make 7.5, shown as 7.
    EXPECT_EQ(shown_clock(), " 0 :  7");

    scripted::set_time_of_day(scripted::now_seconds() + 3600);  // an hour in the menus
    pass_in_polls(30, 100);
    run_until_waiting(game_continue);
    // Three seconds more give 10, and the hour between the two runs is left out.
    EXPECT_EQ(shown_clock(), " 0 : 10");
}

TEST_F(Clock, TimeInAMessageIsNotShownWhileTheMessageWaits) {
    script_a_message_after_thirty_seconds();
    run_until_waiting(game_new);
    EXPECT_EQ(shown_clock(), " 0 :  0");
}

TEST_F(Clock, TimeInAMessageIsAddedAtTheNextTick) {
    script_a_message_after_thirty_seconds();
    scripted::key('x');
    scripted::pass_ms(100);
    run_until_waiting(game_new);
    EXPECT_EQ(shown_clock(), " 0 : 30");
}

TEST_F(Clock, PlayAcrossMidnight) {
    // Play starts 2.3 seconds before midnight and lasts 10.5, so the time of day falls back to
    // zero on the way.
    scripted::set_time_of_day(86400 - 2.3);
    scripted::key(key_enter);
    pass_in_polls(105, 100);
    run_until_waiting(game_new);
    EXPECT_EQ(shown_clock(), " 0 : 10");
}

TEST_F(Clock, HeldAt32767Seconds) {
    game_reset();
    game.elapsed_seconds = 32760;  // as a game file may bring it
    scripted::key(key_enter);
    // 32760 + 20 would be 32780, above what an int16_t holds.
    pass_in_polls(20, 1000);
    run_until_waiting(game_continue);
    EXPECT_EQ(game.elapsed_seconds, 32767);
    EXPECT_EQ(shown_clock(), "Más de 100 minutos");
}

TEST_F(Clock, AMessageLeftWaitingTenHoursNeverTakesTheClockBack) {
    scripted::keys({key_enter, key_space});  // D4 is empty: a message waits
    // Ten hours are 36000 seconds, which pass the limit of 32767 in a single step.
    scripted::pass_ms(10 * 3600 * 1000);
    scripted::key('x');
    scripted::pass_ms(100);
    run_until_waiting(game_new);
    EXPECT_EQ(game.elapsed_seconds, 32767);
    EXPECT_EQ(shown_clock(), "Más de 100 minutos");
}
