#include "game/record.h"
#include "game/game.h"
#include "game/play.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"

namespace {

using Record = ScreenTest;
using scripted::Tone;

const std::vector<Tone> refusal_only = {{50, 100}};

// Removed, left and best of today, as the pieces panel shows them.
std::string counts() { return row_from(13, 73, 2) + "/" + row_from(15, 73, 2) + "/" + row_from(19, 73, 2); }

void script_opening(PegModel& model, int captures) {
    script_removal(model, 3, 3);
    script_jumps(model, std::vector<Jump>(winning_jumps.begin(), winning_jumps.begin() + captures));
}

}  // namespace

TEST_F(Record, MoveZeroCannotBeTakenBackInPlay) {
    sound_on = 1;
    scripted::keys({key_enter, 'a'});
    run_until_waiting(game_new);
    EXPECT_EQ(scripted::tones(), refusal_only);
    EXPECT_EQ(row_from(8, 5, 6), " 0. D4");
    EXPECT_EQ(game.record.current, 0);
    EXPECT_EQ(counts(), " 1/32/ 1");
}

TEST_F(Record, StepsBackAndForwardKeepTheBestOfToday) {
    sound_on = 1;
    PegModel model = full_model();
    script_opening(model, 4);
    scripted::keys({'a', 'a'});
    run_until_waiting(game_new);
    EXPECT_EQ(counts(), " 3/30/ 5") << "the best of today never goes down";
    EXPECT_EQ(row_from(10, 5, 11), " 2. C2 - C4");
    EXPECT_EQ(row_from(11, 3, 15), std::string(15, ' '));
    EXPECT_EQ(game.cursor_row, 0) << "on the cell where the peg came back: A3";
    EXPECT_EQ(game.cursor_col, 2);
    EXPECT_EQ(row_from(7, 35, 1), "#");

    scripted::key('s');
    run_until_waiting(game_continue);
    EXPECT_EQ(counts(), " 4/29/ 5");
    EXPECT_EQ(row_from(11, 5, 11), " 3. A3 - C3");
    EXPECT_EQ(game.cursor_row, 2) << "on the cell where the peg landed: C3";
    EXPECT_EQ(game.cursor_col, 2);
    EXPECT_TRUE(scripted::tones().empty());
}

TEST_F(Record, ANewCaptureDropsTheMovesAhead) {
    sound_on = 1;
    PegModel model = full_model();
    script_opening(model, 4);
    scripted::keys({'a', 'a'});
    model.cursor_row = 0;
    model.cursor_col = 2;
    // Not the capture that was taken back: C5 over C4 into C3.
    script_jump(model, {2, 4, 2, 2});
    scripted::key('s');
    run_until_waiting(game_new);
    EXPECT_EQ(scripted::tones(), refusal_only) << "nothing ahead to step forward to";
    EXPECT_EQ(game.record.last, 3);
    EXPECT_EQ(row_from(11, 5, 11), " 3. C5 - C3");
    EXPECT_EQ(row_from(12, 3, 15), std::string(15, ' '));
    EXPECT_EQ(counts(), " 4/29/ 5");
}
