/*
 * Paints the game's board as coloured three-character cells inside two overlapping grids. The grid
 * and its labels come from board_view_draw, the contents from cell_draw, which reads the board
 * each time, so change the board first and draw afterwards. The cursor mark goes on top of a
 * painted cell and has to be drawn last.
 */
#include "game/board_view.h"

#include <cstdlib>

#include "console/frames.h"
#include "console/screen.h"
#include "game/board.h"
#include "game/board_focus.h"

namespace {

constexpr uint8_t single_crossing = 197;

// The cross as two grids of cells one line high and three characters wide,
// each cell's frame around the cell's screen position.
constexpr int cell_chars = 3;
// The line above the first cell is one row up, and the line to its left two columns from the
// middle character: top 6, left 33.
constexpr Frame vertical_arm = {.cell_rows = board_size,
                                .cell_columns = arm_width,
                                .cell_width = cell_chars,
                                .top = board_screen_row(0) - 1,
                                .left = board_screen_col(arm_first) - 2};
// Counted the same way from row 2 and column 0: top 10, left 25.
constexpr Frame horizontal_arm = {.cell_rows = arm_width,
                                  .cell_columns = board_size,
                                  .cell_width = cell_chars,
                                  .top = board_screen_row(arm_first) - 1,
                                  .left = board_screen_col(0) - 2};

// Indexed by a random number modulo 4.
constexpr TextColour scramble_colours[4] = {colour_light_grey, colour_black, colour_green, colour_red};

void put_char_at(int row, int col, char c) { put_text_at(row, col, {&c, 1}); }

template <typename CellAction>
void for_each_playable_cell(CellAction action) {
    for (int16_t row = 0; row < board_size; ++row)
        for (int16_t col = 0; col < board_size; ++col)
            if (cell_is_playable(row, col)) action(row, col);
}

}  // namespace

void board_view_draw() {
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    // The digits stand four columns apart, the step of board_screen_col; change both together.
    put_text_at(board_origin_row, board_screen_col(0), "1   2   3   4   5   6   7");
    for (int16_t i = 0; i < board_size; ++i)
        put_char_at(board_screen_row(i), board_origin_col, static_cast<char>('A' + i));
    draw_frame(vertical_arm);
    draw_frame(horizontal_arm);
    // The second grid drew T-junctions where the first grid's lines run on through it.
    int bottom_row = horizontal_arm.top + 2 * horizontal_arm.cell_rows;
    // Three cells have four vertical lines, hence <=. They fall at columns 33, 37, 41 and 45,
    // crossed at rows 10 and 16.
    for (int k = 0; k <= vertical_arm.cell_columns; ++k) {
        int col = vertical_arm.left + (vertical_arm.cell_width + 1) * k;
        put_char_at(horizontal_arm.top, col, static_cast<char>(single_crossing));
        put_char_at(bottom_row, col, static_cast<char>(single_crossing));
    }
}

void cells_draw_all() { for_each_playable_cell(cell_draw); }

// The fill covers the middle character too, so a cursor mark on this cell needs cursor_draw again.
void cell_draw(int16_t row, int16_t col) {
    cell_paint(row, col, board_cell(row, col) != 0 ? colour_light_grey : colour_black);
}

void move_cells_draw(const Move& move) {
    cell_draw(move.from_row, move.from_col);
    // A removal jumps over nothing, and going on would paint (0, 0), outside the cross.
    if (move_is_removal(move)) return;
    cell_draw(move.to_row, move.to_col);
    cell_draw(jumped_over(move.from_row, move.to_row), jumped_over(move.from_col, move.to_col));
}

void cell_paint(int16_t row, int16_t col, TextColour colour) { fill_rect(colour, cell_area(row, col)); }

// The mark takes the colours of the cell the other way round, so it shows on pegs and holes alike.
// Drawing it moves the focus to the cell as well.
void cursor_draw(int16_t row, int16_t col) {
    bool peg = board_cell(row, col) != 0;
    console_set_background(peg ? colour_light_grey : colour_black);
    console_set_foreground(peg ? colour_black : colour_light_grey);
    put_char_at(board_screen_row(row), board_screen_col(col), '#');
    focus_on_cell(row, col);
}

// Pegs and holes look alike, so the position cannot be studied during a pause.
void board_scramble() {
    // Only the screen changes; cells_draw_all brings the real position back from the board.
    for_each_playable_cell(
        [](int16_t row, int16_t col) { cell_paint(row, col, scramble_colours[std::rand() % 4]); });
}
