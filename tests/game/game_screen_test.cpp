/*
 * Runs the game against a scripted console until it waits for input, then compares the text and
 * colour attributes left on the screen with literal expectations. Where play is needed, keys are
 * queued first and a peg model advances with them, so keys, model and game must stay in step from
 * one run to the next. The first run of a scripted game enters through game_new; later runs resume
 * the same game through game_continue with newly queued keys.
 */
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"

namespace {

using GameScreen = ScreenTest;

// A whole screen row: the given texts at their columns, blanks elsewhere.
std::string screen_row(std::initializer_list<std::pair<int, std::string>> pieces) {
    // One string per column rather than one flat string, because a box-drawing character takes
    // three bytes but a single column. Pieces must end by column 79, as the index is not checked.
    std::vector<std::string> cells(80, " ");
    for (const auto& [col, text] : pieces) {
        int c = col;
        for (std::size_t i = 0; i < text.size(); ++c) {
            // The lead byte gives the length of the UTF-8 character: "M" is 1, "á" is 2, "│" is 3.
            // Longer characters are not handled. The column advances once per character while i
            // advances by bytes.
            std::size_t length = (text[i] & 0x80) == 0 ? 1 : (text[i] & 0xE0) == 0xC0 ? 2 : 3;
            cells[c] = text.substr(i, length);
            i += length;
        }
    }
    std::string row;
    for (const std::string& cell : cells) row += cell;
    return row;
}

// The high four bits of an attribute hold the background, so 0x70 gives 7 and 0x02 gives 0.
uint8_t background(int row, int col) { return scripted::cell_attr(row, col) >> 4; }

}  // namespace

TEST_F(GameScreen, ANewGameRowByRow) {
    // Set before the run because the panel drawn by game_new shows it, as "Mejor hoy:   7".
    game.best_today = 7;
    run_until_waiting(game_new);
    const std::string cells_7 = "│   │   │   │   │   │   │   │";
    const std::string cells_3 = "│   │   │   │";
    const std::string dividers_7 = "├───┼───┼───┼───┼───┼───┼───┤";
    const std::vector<std::string> expected = {
        screen_row({}),
        screen_row(
            {{2, "┌───────────────┐"}, {27, "1   2   3   4   5   6   7"}, {58, "┌──────────────────┐"}}),
        screen_row({{2, "│  Movimientos  │"}, {33, "┌───┬───┬───┐"}, {58, "│      Tiempo      │"}}),
        screen_row({{2, "│"}, {18, "│"}, {23, "A"}, {33, cells_3}, {58, "│"}, {77, "│"}}),
        screen_row({{2, "│  Ninguno      │"}, {33, "├───┼───┼───┤"}, {58, "│      0 :  0      │"}}),
        screen_row({{2, "│"}, {18, "│"}, {23, "B"}, {33, cells_3}, {58, "└──────────────────┘"}}),
        screen_row(
            {{2, "│"}, {18, "│"}, {25, "┌───┬───┼───┼───┼───┼───┬───┐"}, {58, "┌──────────────────┐"}}),
        screen_row({{2, "│"}, {18, "│"}, {23, "C"}, {25, cells_7}, {58, "│      FICHAS      │"}}),
        screen_row({{2, "│"}, {18, "│"}, {25, dividers_7}, {58, "│"}, {77, "│"}}),
        screen_row({{2, "│"},
                    {18, "│"},
                    {23, "D"},
                    {25, "│   │   │   │ # │   │   │   │"},
                    {58, "│  Retiradas:   0  │"}}),
        screen_row({{2, "│"}, {18, "│"}, {25, dividers_7}, {58, "│"}, {77, "│"}}),
        screen_row({{2, "│"}, {18, "│"}, {23, "E"}, {25, cells_7}, {58, "│  Quedan:     33  │"}}),
        screen_row({{2, "│"}, {18, "│"}, {25, "└───┴───┼───┼───┼───┼───┴───┘"}, {58, "│"}, {77, "│"}}),
        screen_row({{2, "│"}, {18, "│"}, {23, "F"}, {33, cells_3}, {58, "│──────────────────│"}}),
        screen_row({{2, "│"}, {18, "│"}, {33, "├───┼───┼───┤"}, {58, "│"}, {77, "│"}}),
        screen_row({{2, "│"}, {18, "│"}, {23, "G"}, {33, cells_3}, {58, "│  Mejor hoy:   7  │"}}),
        screen_row({{2, "└───────────────┘"}, {33, "└───┴───┴───┘"}, {58, "└──────────────────┘"}}),
        screen_row({}),
        screen_row({{0, "Movimiento cero: hay que retirar una pieza. ESC: anula"}}),
        screen_row({{0, "CURSOR: elige la pieza que vas a quitar.  ENTER: la quita."}}),
    };
    // The expected list starts at screen row 4, so entry 0 is row 4 and entry 19 is row 23.
    for (int row = 4; row <= 23; ++row)
        EXPECT_EQ(scripted::row_text(row), expected[row - 4]) << "row " << row;

    EXPECT_EQ(scripted::cell_attr(5, 2), 0x04) << "panel frames red on black";
    EXPECT_EQ(scripted::cell_attr(17, 60), 0x04) << "the pieces separator";
    EXPECT_EQ(scripted::cell_attr(6, 5), 0x02) << "titles green";
    EXPECT_EQ(scripted::cell_attr(19, 61), 0x02) << "labels green";
    EXPECT_EQ(scripted::cell_attr(8, 65), 0x07) << "values light grey";
    EXPECT_EQ(scripted::cell_attr(15, 74), 0x07);
    EXPECT_EQ(scripted::cell_attr(8, 5), 0x07) << "Ninguno";
    EXPECT_EQ(scripted::cell_attr(5, 27), 0x02) << "column numbers green";
    EXPECT_EQ(scripted::cell_attr(13, 23), 0x02) << "row letters green";
    EXPECT_EQ(scripted::cell_attr(10, 37), 0x02) << "grid green";
    EXPECT_EQ(scripted::cell_attr(22, 0), 0x20) << "hints black on green";
    EXPECT_EQ(scripted::cell_attr(13, 39), 0x70) << "the cursor on a peg: black # on light grey";
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col) {
            // The cross is three full rows of 7 plus three cells in the other four rows: 21 + 12 =
            // 33, the count shown as "Quedan".
            bool playable = (row >= 2 && row <= 4) || (col >= 2 && col <= 4);
            // A cell is three columns wide between its bars, so the mark's neighbours are checked
            // too; the corners outside the cross must stay black.
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(background(board_mark_row(row), board_mark_col(col) + dx), playable ? 7 : 0)
                    << "cell " << cell_name(row, col);
        }
    EXPECT_FALSE(scripted::cursor_visible());
}

TEST_F(GameScreen, TheClockInBothForms) {
    struct Case {
        int16_t seconds;
        std::string shown;
    };
    // 5999 is 99 * 60 + 59, the last value shown as digits; 6000 is exactly 100 minutes and
    // already switches to the text. 32767 is the largest int16_t.
    const Case cases[] = {
        {65, " 1 :  5"},
        {5999, "99 : 59"},
        {6000, "Más de 100 minutos"},
        {32767, "Más de 100 minutos"},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, so neither the screen nor the game state of the previous one
        // can satisfy the check.
        reset_everything();
        game_reset();
        game.elapsed_seconds = c.seconds;  // as a game file sets it
        run_until_waiting(game_continue);
        EXPECT_EQ(shown_clock(), c.shown) << c.seconds << " seconds";
    }
}

TEST_F(GameScreen, TheMovesListScrollsAfterTwelveLines) {
    PegModel model = full_model();
    script_removal(model, 3, 3);
    // The removal is move 0, so eleven jumps make twelve lines, numbered 0 to 11, which is just
    // what the list holds.
    script_jumps(model, std::vector<Jump>(winning_jumps.begin(), winning_jumps.begin() + 11));
    run_until_waiting(game_new);
    // Move n is winning_jumps[n - 1], since move 0 is not a jump. For example, line(1) is " 1. B4
    // - D4".
    auto line = [](int index) {
        const Jump& j = winning_jumps[index - 1];
        char number[4];
        std::snprintf(number, sizeof number, "%2d", index);
        return std::string(number) + ". " + cell_name(j.from_row, j.from_col) + " - " +
               cell_name(j.to_row, j.to_col);
    };
    EXPECT_EQ(moves_line(0), " 0. D4");
    EXPECT_EQ(moves_line(1), line(1));
    EXPECT_EQ(moves_line(11), line(11)) << "twelve moves fill the list";

    // The same model goes on, because the cursor keys and the number of SPACE presses depend on
    // where the earlier jumps left the cursor and pegs.
    script_jump(model, winning_jumps[11]);
    run_until_waiting(game_continue);
    EXPECT_EQ(moves_line(0), line(1)) << "move zero scrolled off";
    EXPECT_EQ(moves_line(11), "12. A3 - C3");
    // Scrolling must leave the bottom border in place just below the twelfth line.
    EXPECT_EQ(row_from(20, 2, 17), "└───────────────┘");

    // Taking back move 12 leaves twelve entries, so move 0 comes back into view. The model is not
    // stepped back with the game, so it cannot script further jumps after this.
    scripted::key('a');
    run_until_waiting(game_continue);
    EXPECT_EQ(moves_line(0), " 0. D4");
    EXPECT_EQ(moves_line(11), line(11));
    scripted::keys({'a', 'a'});
    run_until_waiting(game_continue);
    EXPECT_EQ(moves_line(9), line(9));
    EXPECT_EQ(moves_line(10), "") << "a step back removes the last line";
    EXPECT_EQ(moves_line(11), "");
}
