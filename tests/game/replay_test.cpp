/*
 * Checks the replay of a recorded game by scripting key presses and passing time, then comparing
 * the screen, the record, the scripted clock and the beeps with what the steps should give. A test
 * plays and leaves a short game through record_a_game, queues the keys and lapses for the replay,
 * and runs it until the script is used up or ESC makes it return. The order matters: the recording
 * uses up its own keys, so the replay's must be queued after it and before the run. In
 * game.record.current, -1 is the full board, 0 the first removal and n the nth capture.
 */
#include "game/replay.h"

#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"
#include "tests/support/refusals.h"

namespace {

using Replay = ScreenTest;

const std::string automatic_hint = "Repetición automática de partida.  M: paso a manual.  ESC: salir";
const std::string manual_hint = "Repetición manual de partida.  T: paso a automática.  ESC: salir";
constexpr int default_lapse = 2;  // seconds, as the program starts

// D4 removed, then the first captures of the winning game; left with ESC.
void record_a_game(int captures) {
    // The model starts with the cursor on D4, so the removal that follows needs no arrow keys.
    PegModel model = full_model();
    script_removal(model, 3, 3);
    // At most 31 captures can be asked for, the length of winning_jumps. Three captures give moves
    // 0 to 3 and four removed pegs, hence the best of 4 that the tests expect.
    script_jumps(model, std::vector<Jump>(winning_jumps.begin(), winning_jumps.begin() + captures));
    // These 45 seconds of play are what the tests later read on the clock as " 0 : 45".
    scripted::pass_ms(45000);
    scripted::key(key_esc);
    game_new();
    // Set once the game is over, so a test that wants silence has to clear it after this call.
    sound_on = 1;
}

// A pause of zero is one look at the keyboard that finds nothing and takes no time, so a lapse
// wrongly taken shows up in the elapsed seconds.
void polls_without_keys(int count) {
    for (int i = 0; i < count; ++i) scripted::pass_ms(0);
}

// Of the game of three captures, replayed and paused after move zero.
void script_a_pause_after_move_zero() {
    // The one lapse makes move zero, so the pause begins with current at 0.
    script_lapses(1, default_lapse);
    scripted::key('p');
    polls_without_keys(3);
}

}  // namespace

TEST_F(Replay, AutomaticReplayMakesOneMovePerLapse) {
    record_a_game(3);
    replay_lapse = 3;
    double start = scripted::now_seconds();
    // With nothing scripted yet, the replay stops at its first wait with no time gone, so the 6
    // seconds checked below can be counted from before this run.
    run_until_waiting(replay_game);
    EXPECT_EQ(moves_line(0), "Ninguno") << "the replay starts from the full board";
    EXPECT_EQ(shown_counts(), (Counts{.removed = 0, .left = 33, .best = 4}));
    EXPECT_EQ(shown_clock(), " 0 : 45");
    EXPECT_EQ(hint_line(0), automatic_hint);
    EXPECT_EQ(hint_line(1), "P: pausa en la repetición");

    script_lapses(2, 3);
    run_until_waiting(replay_game);
    EXPECT_EQ(scripted::now_seconds() - start, 6.0) << "two lapses of 3 seconds";
    EXPECT_EQ(moves_line(1), " 1. B4 - D4");
    EXPECT_EQ(moves_line(2), "");
    EXPECT_EQ(shown_counts(), (Counts{.removed = 2, .left = 31, .best = 4}));
    EXPECT_EQ(game.cursor_row, 3) << "the cursor follows the steps";
    EXPECT_TRUE(scripted::tones().empty());
}

TEST_F(Replay, AutomaticReplayBeepsAtTheFinalPositionWithTheClockStill) {
    record_a_game(3);
    // Four lapses make moves 0 to 3; the other three pass at the final position and give one beep
    // each.
    script_lapses(4 + 3, default_lapse);
    run_until_waiting(replay_game);
    EXPECT_EQ(hint_line(1), "Posición final");
    EXPECT_EQ(moves_line(3), " 3. A3 - C3");
    EXPECT_EQ(scripted::tones(), refusals(3)) << "a beep for each lapse at the final position";
    EXPECT_EQ(shown_clock(), " 0 : 45") << "the clock does not run in a replay";
}

TEST_F(Replay, WithoutSoundTheAutomaticReplayAtItsFinalPositionWaitsForAKeyAlone) {
    record_a_game(1);
    sound_on = 0;
    script_lapses(2, default_lapse);
    polls_without_keys(5);
    // A whole minute without a key; had the replay asked for more lapses here, they would be
    // listed after the two of 2000 ms.
    scripted::pass_ms(60000);
    polls_without_keys(5);
    scripted::key('m');
    run_until_waiting(replay_game);
    EXPECT_EQ(scripted::pauses_until_key(), (std::vector<uint32_t>{2000, 2000}))
        << "a lapse for each move and none after the last, which would wake it for nothing";
    EXPECT_EQ(hint_line(1), "Posición final.  A: anterior movimiento") << "the key that came is answered";
    EXPECT_TRUE(scripted::tones().empty());
}

TEST_F(Replay, AKeyInALapseIsAnsweredAtOnce) {
    struct Case {
        const char* what;
        int captures;
        int whole_lapses;  // before the one the key comes in, 4 seconds into it
        uint16_t key;
        double seconds;  // from the start of the replay to where it waits or leaves
        int16_t current;
        // Refers to one of the two hint constants above, which outlive the table.
        const std::string& first_line;
        std::string second_line;
        int refusals = 0;
        bool leaves = false;
    };
    const Case cases[] = {
        {"P", 3, 0, 'P', 4, -1, automatic_hint, "Situación de pausa.  P: seguir"},
        {"M", 3, 0, 'm', 4, -1, manual_hint, "Posición inicial.  S: siguiente movimiento"},
        {"P in the last lapse, not refused", 1, 1, 'p', 14, 0, automatic_hint,
         "Situación de pausa.  P: seguir"},
        {"ESC", 3, 1, key_esc, 14, 0, automatic_hint, "P: pausa en la repetición", 0, true},
        // The beep comes at once and the lapse goes on, the beep's 0.1 s later.
        {"a refused S", 3, 0, 's', 10.1, 0, automatic_hint, "P: pausa en la repetición", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_everything();
        record_a_game(c.captures);
        // Longer than the 4 seconds before the key, so that the key falls inside a lapse. One
        // whole lapse and then the key give 10 + 4 = 14 seconds, with only move zero made.
        replay_lapse = 10;
        script_lapses(c.whole_lapses, 10);
        scripted::pass_ms(0);
        scripted::pass_ms(4000);
        scripted::key(c.key);
        double start = scripted::now_seconds();
        bool left = true;
        // Only a return from the replay leaves the flag true; running out of script while it still
        // waits throws instead.
        try {
            replay_game();
        } catch (const scripted::ScriptExhausted&) {
            left = false;
        }
        EXPECT_EQ(left, c.leaves);
        // For the refused S this is 4 + 0.1 + the remaining 6 = 10.1 seconds; a lapse started
        // afresh would give 14.1. The tolerance is there because 0.1 has no exact binary form.
        EXPECT_NEAR(scripted::now_seconds() - start, c.seconds, 1e-9);
        EXPECT_EQ(game.record.current, c.current);
        EXPECT_EQ(hint_line(0), c.first_line);
        EXPECT_EQ(hint_line(1), c.second_line);
        EXPECT_EQ(scripted::tones(), refusals(c.refusals));
    }
}

TEST_F(Replay, PIsAPause) {
    record_a_game(3);
    script_a_pause_after_move_zero();
    run_until_waiting(replay_game);
    EXPECT_EQ(hint_line(1), "Situación de pausa.  P: seguir");
    EXPECT_EQ(game.record.current, 0);
}

TEST_F(Replay, PAgainEndsThePauseWhichTakesNoLapse) {
    record_a_game(3);
    script_a_pause_after_move_zero();
    scripted::key('P');
    // This is the look at the keyboard before the second lapse. The lapse itself needs no entry in
    // the script: it passes whole and makes move 1.
    polls_without_keys(1);
    double start = scripted::now_seconds();
    run_until_waiting(replay_game);
    EXPECT_EQ(hint_line(1), "P: pausa en la repetición");
    EXPECT_EQ(game.record.current, 1);
    EXPECT_EQ(scripted::now_seconds() - start, 4.0) << "two lapses, none during the pause";
}

TEST_F(Replay, ManualStepsTakeNoLapses) {
    record_a_game(3);
    scripted::keys({'m', 's', 's'});
    polls_without_keys(3);  // no lapses in manual mode
    double start = scripted::now_seconds();
    run_until_waiting(replay_game);
    EXPECT_EQ(hint_line(0), manual_hint);
    EXPECT_EQ(hint_line(1), "A: anterior movimiento.  S: siguiente movimiento");
    EXPECT_EQ(game.record.current, 1);
    EXPECT_EQ(scripted::now_seconds(), start);
    EXPECT_TRUE(scripted::tones().empty());
}

TEST_F(Replay, ManualStepsGoBackDownToTheInitialPosition) {
    record_a_game(3);
    scripted::keys({'m', 's', 's', 'a', 'a'});
    run_until_waiting(replay_game);
    EXPECT_EQ(moves_line(0), "Ninguno") << "move zero taken back too";
    // Stepping back restores the pegs but not the best, which stays at the 4 of the recorded game.
    EXPECT_EQ(shown_counts(), (Counts{.removed = 0, .left = 33, .best = 4}));
    EXPECT_EQ(hint_line(1), "Posición inicial.  S: siguiente movimiento");
    EXPECT_EQ(game.cursor_row, 3);
    EXPECT_EQ(game.cursor_col, 3);
    EXPECT_EQ(board_mark(3, 3), "#");
    EXPECT_TRUE(scripted::tones().empty());
}

TEST_F(Replay, ManualStepsGoUpToTheFinalPosition) {
    record_a_game(3);
    // The first S makes move zero, so three captures take four steps to reach the end.
    scripted::keys({'m', 's', 's', 's', 's'});
    run_until_waiting(replay_game);
    EXPECT_EQ(hint_line(1), "Posición final.  A: anterior movimiento");
    EXPECT_TRUE(scripted::tones().empty());
}

// Back to automatic at the initial position the replay waits paused; from
// move zero on it goes on by itself, a move a lapse.
TEST_F(Replay, BackToAutomaticPausesOnlyAtTheInitialPosition) {
    for (int steps : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(steps) + " steps by hand");
        reset_everything();
        record_a_game(3);
        scripted::key('M');
        press('S', steps);
        scripted::key('T');
        script_lapses(1, default_lapse);
        run_until_waiting(replay_game);
        bool paused = steps == 0;
        EXPECT_EQ(hint_line(0), automatic_hint);
        EXPECT_EQ(hint_line(1), paused ? "Situación de pausa.  P: seguir" : "P: pausa en la repetición");
        // One step by hand leaves current at 0 and the lapse brings it to 1; two steps leave 1 and
        // end at 2. With no steps the same lapse passes in the pause and moves nothing.
        EXPECT_EQ(game.record.current, paused ? -1 : steps) << "a lapse later";
        EXPECT_TRUE(scripted::tones().empty());
    }
}

TEST_F(Replay, KeysOutsideTheStateAreRefused) {
    struct Case {
        const char* state;
        std::vector<uint16_t> to_reach;
        std::vector<uint16_t> refused;
        int16_t current;
    };
    const Case cases[] = {
        {"manual, initial position", {'m'}, {'a', 'A', 'p', 'm'}, -1},
        {"manual, between moves", {'m', 's'}, {'p', 'P', 'M', 'x'}, 0},
        {"manual, final position", {'m', 's', 's', 's', 's'}, {'s', 'S', 'p'}, 3},
        {"automatic, paused", {'m', 't'}, {'a', 's', 'S', 't', 'T', key_enter}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        reset_everything();
        record_a_game(3);
        for (uint16_t key : c.to_reach) scripted::key(key);
        for (uint16_t key : c.refused) scripted::key(key);
        run_until_waiting(replay_game);
        // One beep for each refused key also shows that none of the keys used to reach the state
        // was refused.
        EXPECT_EQ(scripted::tones(), refusals(static_cast<int>(c.refused.size())));
        EXPECT_EQ(game.record.current, c.current);
    }
}

TEST_F(Replay, NoStepsByHandWhileRunning) {
    record_a_game(3);
    scripted::key('a');
    run_until_waiting(replay_game);
    EXPECT_EQ(scripted::tones(), refusals(1));
    EXPECT_EQ(game.record.current, 0) << "the refused key counts as no key: a lapse, then a move";
}

TEST_F(Replay, LeavingKeepsThePositionForPlay) {
    record_a_game(3);
    // Without this the 4 from recording would hide what the replay itself adds.
    game.best_today = 0;  // cleared from the game menu
    script_lapses(2, default_lapse);
    scripted::key(key_esc);
    // Called directly because ESC makes it return; the script is not meant to run out here.
    replay_game();
    EXPECT_EQ(game.record.current, 1);
    EXPECT_EQ(game.record.last, 3);
    EXPECT_EQ(game.best_today, 2) << "replayed moves count towards the best of today";

    // Rebuilds the board after move 1: D4 was emptied and filled again by B4, which leaves B4 and
    // C4 empty. The default cursor on D4 matches where that capture landed, as the arrow keys are
    // worked out from it.
    PegModel model = full_model();
    model.peg[1][3] = model.peg[2][3] = false;
    // Not the capture that came next in the record (C2 over C3 into C4).
    script_jump(model, {4, 3, 2, 3});
    scripted::key('s');
    run_until_waiting(game_continue);
    EXPECT_EQ(moves_line(1), " 1. B4 - D4");
    EXPECT_EQ(moves_line(2), " 2. E4 - C4");
    // Moves 0 and 1 are kept and the new capture becomes move 2, in place of the old moves 2 and
    // 3.
    EXPECT_EQ(game.record.last, 2) << "the moves after the replayed position are dropped";
    EXPECT_EQ(scripted::tones(), refusals(1)) << "nothing ahead to step forward to";
    EXPECT_EQ(shown_counts(), (Counts{.removed = 3, .left = 30, .best = 3}));
}
