#include "game/board_view.h"

#include <cstdlib>

#include "console/frames.h"
#include "console/screen.h"
#include "game/board.h"

namespace {

constexpr uint8_t single_crossing = 197;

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
    const int top = board_origin_row, left = board_origin_col;
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    console_goto(left + 4 + 1, top + 1);
    console_put_string("1   2   3   4   5   6   7");
    for (int16_t i = 0; i < board_size; ++i)
        put_char_at(board_screen_row(i), left, static_cast<char>('A' + i));
    draw_frame(line_single, line_single, 7, 1, 3, 3, top + 1, left + 10, colour_black, colour_green);
    draw_frame(line_single, line_single, 3, 1, 7, 3, top + 5, left + 2, colour_black, colour_green);
    // The second grid drew T-junctions where the first grid's lines run on through it.
    for (int k = 0; k < 4; ++k) {
        put_char_at(top + 5, left + 10 + 4 * k, static_cast<char>(single_crossing));
        put_char_at(top + 11, left + 10 + 4 * k, static_cast<char>(single_crossing));
    }
}

void cells_draw_all() { for_each_playable_cell(cell_draw); }

void cell_draw(int16_t row, int16_t col) {
    cell_paint(row, col, board_cell(row, col) != 0 ? colour_light_grey : colour_black);
}

void cell_paint(int16_t row, int16_t col, TextColour colour) {
    int middle = board_screen_col(col);
    fill_rect(colour, board_screen_row(row), middle - 1, board_screen_row(row), middle + 1);
}

void cursor_draw(int16_t row, int16_t col) {
    bool peg = board_cell(row, col) != 0;
    console_set_background(peg ? colour_light_grey : colour_black);
    console_set_foreground(peg ? colour_black : colour_light_grey);
    put_char_at(board_screen_row(row), board_screen_col(col), '#');
}

// Pegs and holes look alike, so the position cannot be studied during a pause.
void board_scramble() {
    for_each_playable_cell(
        [](int16_t row, int16_t col) { cell_paint(row, col, scramble_colours[std::rand() % 4]); });
}
