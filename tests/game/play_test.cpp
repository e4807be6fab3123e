/*
 * Drives the play loop with scripted keys and time, then reads the result off the screen and out
 * of the global game state. A test either plays from move zero with game_new or builds a position
 * with set_position and enters it with game_continue. Most runs stop when the script has nothing
 * left and the loop waits for a key; where the keys leave the loop, the test calls it directly.
 * State lasts from one run to the next, so loops over cases reset everything before each one.
 */
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "game/board.h"
#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"
#include "tests/support/refusals.h"

namespace {

using Play = ScreenTest;
using Cell = std::pair<int16_t, int16_t>;

// A game just after move zero with these cells empty (the first one being
// move zero's), and the cursor where the player left it.
void set_position(const std::vector<Cell>& holes, Cell cursor) {
    // The reset comes first because it would undo the holes and the cursor set below. At least one
    // hole is required, since the first is read as move zero's cell.
    game_reset();
    for (auto [row, col] : holes) board_cell(row, col) = 0;
    game.record.moves[0] = {holes.begin()->first, holes.begin()->second, 0, 0};
    // The record holds move zero alone, with nothing behind or ahead to step to, while
    // pieces_removed counts all the holes. With three holes the next capture is therefore move 1
    // but brings the removed count to 4.
    game.record.current = game.record.last = 0;
    game.pieces_removed = static_cast<int16_t>(holes.size());
    game.cursor_row = cursor.first;
    game.cursor_col = cursor.second;
}

// D5 can jump up-left into B3, down into F5 and left into D3.
void set_three_destinations_from_d5() { set_position({{1, 2}, {5, 4}, {3, 2}}, {3, 4}); }

// Enter, five seconds of play, P, then a minute paused.
void script_a_paused_game() {
    scripted::key(key_enter);
    scripted::pass_ms(5000);
    scripted::key('p');
    scripted::pass_ms(60000);
}

const std::string play_hint_1 = "CURSOR: elige casilla.  ESPACIO: acepta.  P: pausa.  ESC: menú principal";
const std::string play_hint_2 = "A: anterior movimiento.  S: siguiente movimiento";

}  // namespace

TEST_F(Play, MoveZeroRefusesThePlayKeysAndEscLeavesTheBoardFull) {
    sound_on = 1;
    game.cursor_row = 4;  // where the previous game left it
    game.cursor_col = 5;
    // Four keys are refused, one beep each. Esc then makes game_new return by itself, so it can be
    // called without run_until_waiting.
    scripted::keys({key_space, 'a', 's', 'p', key_esc});
    game_new();
    EXPECT_EQ(scripted::tones(), refusals(4));
    EXPECT_EQ(board_mark(4, 5), "#");
    // The high half of the attribute is the cell's background: 7 where a peg stands, 0 for a hole.
    EXPECT_EQ(board_mark_attr(4, 5), 0x70);
    // -1 means that not even move zero is recorded; 0 would mean a peg has been removed.
    EXPECT_EQ(game.record.current, -1);
    EXPECT_EQ(moves_line(0), "Ninguno");
    EXPECT_EQ(shown_removed(), 0);
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col)
            if (cell_is_playable(row, col)) {
                EXPECT_EQ(board_cell(row, col), 1) << cell_name(row, col);
            }
}

TEST_F(Play, EnterInMoveZeroRemovesThePegUnderTheCursor) {
    // From the centre, row 3 and column 3, up and left lead to row 2, column 2. Rows are lettered
    // and columns count from 1, which makes that cell C3.
    scripted::keys({key_up, key_left, key_enter});
    run_until_waiting(game_new);
    EXPECT_EQ(board_cell(2, 2), 0);
    EXPECT_EQ(board_mark(2, 2), "#") << "the cursor stays on the emptied cell";
    EXPECT_EQ(board_mark_attr(2, 2), 0x07) << "grey # on black";
    EXPECT_EQ(board_mark_attr(3, 3) >> 4, 7) << "D4 keeps its peg and lost the mark";
    EXPECT_EQ(board_mark(3, 3), " ");
    EXPECT_EQ(moves_line(0), " 0. C3");
    // Move zero's peg counts as removed, so the counts start at 1 and 32 of the 33 pegs, and the
    // best of today is already 1.
    EXPECT_EQ(shown_counts(), (Counts{.removed = 1, .left = 32, .best = 1}));
    EXPECT_EQ(hint_line(0), play_hint_1);
    EXPECT_EQ(hint_line(1), play_hint_2);
}

TEST_F(Play, TheCursorStaysInsideTheCross) {
    struct Case {
        Cell from;
        KeyCode key;
        Cell to;
    };
    // Some moves would end in a missing corner, as up from row 2, column 1, and others off the
    // board, as down from row 6. In both the cursor stays put. The last two cases show that a free
    // neighbour is still reached.
    const Case cases[] = {
        {{2, 1}, key_up, {2, 1}},    {{0, 2}, key_left, {0, 2}},  {{3, 0}, key_left, {3, 0}},
        {{6, 4}, key_down, {6, 4}},  {{4, 6}, key_right, {4, 6}}, {{3, 3}, key_up, {2, 3}},
        {{2, 1}, key_right, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + cell_name(c.from.first, c.from.second) + ", key " + std::to_string(c.key));
        reset_everything();
        game.cursor_row = c.from.first;
        game.cursor_col = c.from.second;
        scripted::key(c.key);
        run_until_waiting(game_new);
        EXPECT_EQ(game.cursor_row, c.to.first);
        EXPECT_EQ(game.cursor_col, c.to.second);
        EXPECT_EQ(board_mark(c.to.first, c.to.second), "#");
        // Where the cursor did not move, both cells are the same one and it must keep its mark.
        if (c.from != c.to) {
            EXPECT_EQ(board_mark(c.from.first, c.from.second), " ");
        }
    }
}

TEST_F(Play, SpaceWalksTheDestinationsClockwiseFromUpLeftAndWraps) {
    // Each peg's destinations emptied, in the order SPACE offers them: D5 has
    // three; E5 all but down-right and C3 all but up-left, so that between
    // them every direction follows the one before.
    struct Case {
        Cell peg;
        std::vector<Cell> destinations;
    };
    const Case cases[] = {
        {{3, 4}, {{1, 2}, {5, 4}, {3, 2}}},
        {{4, 4}, {{2, 2}, {2, 4}, {2, 6}, {4, 6}, {6, 4}, {6, 2}, {4, 2}}},
        {{2, 2}, {{0, 2}, {0, 4}, {2, 4}, {4, 4}, {4, 2}, {4, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        auto count = static_cast<int>(c.destinations.size());
        // One press more than there are destinations, to see the choice wrap round to the first.
        for (int spaces = 1; spaces <= count + 1; ++spaces) {
            SCOPED_TRACE(cell_name(c.peg.first, c.peg.second) + ", " + std::to_string(spaces) + " spaces");
            // Each count of presses starts afresh, as the choice left open by the previous run
            // would otherwise carry its marks over.
            reset_everything();
            set_position(c.destinations, c.peg);
            press(key_space, spaces);
            run_until_waiting(game_continue);
            // The first Space both opens the choice and marks the first destination, hence spaces
            // - 1. For D5, with three destinations, four presses give 3 % 3 = 0, which is B3
            // again.
            Cell marked = c.destinations[(spaces - 1) % count];
            for (Cell cell : c.destinations) {
                // Checking all the destinations, not just the marked one, shows that the earlier
                // mark was taken away.
                EXPECT_EQ(board_mark(cell.first, cell.second), cell == marked ? "#" : " ")
                    << cell_name(cell.first, cell.second);
            }
            EXPECT_EQ(board_mark_attr(marked.first, marked.second), 0x07);
            EXPECT_EQ(board_mark(c.peg.first, c.peg.second), "#") << "the start keeps its mark";
            EXPECT_EQ(hint_line(0), "Elige el hueco donde vas a poner la pieza.  ESC: anula.");
            EXPECT_EQ(hint_line(1), "ESPACIO: va indicando todas las posibilidades.  ENTER: acepta.");
        }
    }
}

TEST_F(Play, EnterOnTheMarkedDestinationMakesTheCapture) {
    set_three_destinations_from_d5();
    // The first Space marks B3 and the second F5, so Enter jumps down over E5, which is the peg
    // captured.
    scripted::keys({key_space, key_space, key_enter});
    run_until_waiting(game_continue);
    EXPECT_EQ(board_cell(3, 4), 0);
    EXPECT_EQ(board_cell(4, 4), 0);
    EXPECT_EQ(board_cell(5, 4), 1);
    EXPECT_EQ(board_mark(5, 4), "#") << "the cursor follows the peg";
    EXPECT_EQ(board_mark_attr(5, 4), 0x70);
    EXPECT_EQ(moves_line(1), " 1. D5 - F5");
    // Three holes from the set position and the captured peg.
    EXPECT_EQ(shown_removed(), 4);
    EXPECT_EQ(hint_line(0), play_hint_1);
}

TEST_F(Play, ASingleDestinationIsMarkedAtOnceAndAgainBySpace) {
    // With one destination the next one is the same hole, so a repeated Space must leave the mark
    // there and not switch it off.
    for (int spaces : {1, 2, 3}) {
        reset_everything();
        set_position({{4, 2}}, {2, 4});  // C5 can only jump down-left, over D4
        press(key_space, spaces);
        run_until_waiting(game_continue);
        EXPECT_EQ(board_mark(4, 2), "#") << spaces << " spaces";
    }
}

TEST_F(Play, EscInTheDestinationChoiceMakesNoMove) {
    // D4 can jump up into B4 or left into D2. Up comes first in clockwise order from up-left, so
    // B4 is the hole marked when Esc arrives.
    set_position({{1, 3}, {3, 1}}, {3, 3});
    Board before = game.board;
    scripted::keys({key_space, key_esc});
    run_until_waiting(game_continue);
    EXPECT_EQ(board_mark(1, 3), " ") << "the destination mark is gone";
    EXPECT_EQ(board_mark(3, 3), "#");
    EXPECT_EQ(game.board, before);
    EXPECT_EQ(game.record.current, 0);
    EXPECT_EQ(hint_line(0), play_hint_1);
}

TEST_F(Play, SpaceWithoutACaptureIsRefusedWithAMessage) {
    struct Case {
        Cell cursor;
        std::string message;
    };
    // With D4 as the single hole, the cursor is first on the hole itself and then on D5, whose
    // neighbour is empty: a capture needs a peg next to it and a hole beyond.
    const Case cases[] = {
        {{3, 3}, "En esa casilla no hay pieza."},
        {{3, 4}, "Esa pieza no puede realizar ninguna captura."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cell_name(c.cursor.first, c.cursor.second));
        reset_everything();
        sound_on = 1;
        set_position({{3, 3}}, c.cursor);
        scripted::key(key_space);
        run_until_waiting(game_continue);
        EXPECT_EQ(hint_line(0), c.message);
        EXPECT_EQ(hint_line(1), "Pulsa una tecla para continuar:");
        EXPECT_EQ(scripted::tones(), refusals(1));

        // The run above ended with the message still up, and game_continue starts again in play,
        // so Space has to raise it once more. The x then just ends the message.
        scripted::keys({key_space, 'x'});
        run_until_waiting(game_continue);
        EXPECT_EQ(hint_line(0), play_hint_1) << "the hints come back after the message";
        EXPECT_EQ(game.cursor_row, c.cursor.first);
        EXPECT_EQ(game.cursor_col, c.cursor.second);
        EXPECT_EQ(game.record.current, 0);
    }
}

TEST_F(Play, AWholeGameEndsWithItsMessageAndShowsItAgainOnContinuing) {
    struct Case {
        const char* what;
        const std::vector<Jump>& jumps;
        std::string message;
        int removed;
        int left;
        int16_t last;
        KeyCode ending_key;  // any key ends the message
    };
    // Move zero removes a peg too, so the last move's number is one less than the pegs removed: 31
    // captures remove 32 and leave 1, and 17 captures remove 18 and leave 15.
    const Case cases[] = {
        {"won", winning_jumps, "Enhorabuena: has terminado con éxito el brincaldo.", 32, 1, 31, 'x'},
        {"lost", losing_jumps, "Lo siento, no te quedan movimientos. Has perdido.", 18, 15, 17, key_esc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_everything();
        sound_on = 1;
        // The model follows the pegs and the cursor while the keys are being scripted, before the
        // game has run. It must start out like the game does, with a full board.
        PegModel model = full_model();
        script_removal(model, 3, 3);
        script_jumps(model, c.jumps);
        run_until_waiting(game_new);
        EXPECT_EQ(hint_line(0), c.message);
        EXPECT_EQ(shown_removed(), c.removed);
        EXPECT_EQ(shown_left(), c.left);
        EXPECT_EQ(game.record.last, c.last);
        EXPECT_EQ(game.pieces_removed, c.removed);
        EXPECT_TRUE(scripted::tones().empty()) << "every key of the game was accepted";

        // No key is scripted here, so the message must come from the position alone.
        run_until_waiting(game_continue);
        EXPECT_EQ(hint_line(0), c.message) << "a finished game shows its end again at once";

        // The key that ends the message also leaves game_continue, which is why it is called
        // directly. The finished game stays in the record.
        scripted::key(c.ending_key);
        game_continue();
        EXPECT_EQ(hint_line(0), "");
        EXPECT_EQ(game.record.last, c.last);
    }
}

TEST_F(Play, APauseHidesTheBoard) {
    script_a_paused_game();
    run_until_waiting(game_new);
    EXPECT_EQ(hint_line(0), "El juego está en situación de PAUSA");
    bool hidden = false;
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col) {
            if (!cell_is_playable(row, col)) continue;
            uint8_t colour = board_cell_colour(row, col);
            // 0 and 7 are the ordinary looks of a hole and a peg, while 2 and 4 appear just in the
            // scramble.
            EXPECT_TRUE(colour == 0 || colour == 2 || colour == 4 || colour == 7);
            // A scrambled cell may happen to get its own true colour, so one cell that differs is
            // enough.
            hidden = hidden || colour != (board_cell(row, col) ? 7 : 0);
        }
    EXPECT_TRUE(hidden) << "the scramble changed the look of some cell";
}

TEST_F(Play, AKeyEndsThePauseAndTheClockLeavesThePauseOut) {
    script_a_paused_game();
    scripted::key('x');
    scripted::pass_ms(2500);  // the part of a second before the pause is dropped
    run_until_waiting(game_new);
    // 5 seconds before the pause and 2.5 after it make 7 whole seconds; with the pause counted
    // they would be 67.
    EXPECT_EQ(shown_clock(), " 0 :  7") << "the pause is not counted";
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col)
            if (cell_is_playable(row, col)) {
                // The true colours must be drawn again from the board, which the scramble leaves
                // alone.
                EXPECT_EQ(board_cell_colour(row, col), board_cell(row, col) ? 7 : 0) << cell_name(row, col);
            }
    EXPECT_EQ(board_mark(3, 3), "#");
    EXPECT_EQ(hint_line(0), play_hint_1);
}
