/*
 * Plays the opening of the winning game and then steps through its record with A, back, and S,
 * forward. The tests follow three things that change differently: the current move goes both ways,
 * the last move shrinks when a new capture replaces those ahead, and the best of today keeps its
 * highest value.
 */
#include "game/record.h"
#include "game/game.h"
#include "game/play.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"
#include "tests/support/refusals.h"

namespace {

using Record = ScreenTest;
void script_opening(PegModel& model, int captures) {
    // Move zero comes on top of the captures, so four captures leave five pegs removed. captures
    // must not exceed the length of winning_jumps.
    script_removal(model, 3, 3);
    script_jumps(model, std::vector<Jump>(winning_jumps.begin(), winning_jumps.begin() + captures));
}

}  // namespace

TEST_F(Record, MoveZeroCannotBeTakenBackInPlay) {
    sound_on = 1;
    scripted::keys({key_enter, 'a'});
    run_until_waiting(game_new);
    EXPECT_EQ(scripted::tones(), refusals(1));
    EXPECT_EQ(moves_line(0), " 0. D4");
    EXPECT_EQ(game.record.current, 0);
    EXPECT_EQ(shown_counts(), (Counts{.removed = 1, .left = 32, .best = 1}));
}

TEST_F(Record, StepsBackAndForwardKeepTheBestOfToday) {
    sound_on = 1;
    PegModel model = full_model();
    script_opening(model, 4);
    // Two steps back from move 4 leave move 2 as the current one, with 5 - 2 = 3 pegs removed.
    scripted::keys({'a', 'a'});
    run_until_waiting(game_new);
    EXPECT_EQ(shown_counts(), (Counts{.removed = 3, .left = 30, .best = 5}))
        << "the best of today never goes down";
    EXPECT_EQ(moves_line(2), " 2. C2 - C4");
    EXPECT_EQ(moves_line(3), "");
    EXPECT_EQ(game.cursor_row, 0) << "on the cell where the peg came back: A3";
    EXPECT_EQ(game.cursor_col, 2);
    EXPECT_EQ(board_mark(0, 2), "#");

    scripted::key('s');
    run_until_waiting(game_continue);
    EXPECT_EQ(shown_counts(), (Counts{.removed = 4, .left = 29, .best = 5}));
    EXPECT_EQ(moves_line(3), " 3. A3 - C3");
    EXPECT_EQ(game.cursor_row, 2) << "on the cell where the peg landed: C3";
    EXPECT_EQ(game.cursor_col, 2);
    EXPECT_TRUE(scripted::tones().empty());
}

TEST_F(Record, ANewCaptureDropsTheMovesAhead) {
    sound_on = 1;
    PegModel model = full_model();
    script_opening(model, 4);
    scripted::keys({'a', 'a'});
    // The model knows nothing of the steps back, which put the game's cursor on A3. Without this
    // the arrow keys would be worked out from the wrong cell.
    model.cursor_row = 0;
    model.cursor_col = 2;
    // Not the capture that was taken back: C5 over C4 into C3.
    script_jump(model, {2, 4, 2, 2});
    scripted::key('s');
    run_until_waiting(game_new);
    EXPECT_EQ(scripted::tones(), refusals(1)) << "nothing ahead to step forward to";
    // The record ended at move 4; the new move 3 becomes its end.
    EXPECT_EQ(game.record.last, 3);
    EXPECT_EQ(moves_line(3), " 3. C5 - C3");
    EXPECT_EQ(moves_line(4), "");
    EXPECT_EQ(shown_counts(), (Counts{.removed = 4, .left = 29, .best = 5}));
}
