// The board on the screen: labels, the grid of the cross, cells and the cursor mark.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/screen.h"
#include "game/board.h"

// Every position of the board view is counted from here (0-based screen row and column).
constexpr int16_t board_origin_row = 5;
constexpr int16_t board_origin_col = 23;

// Screen row of a board row, and the column of a cell's middle character,
// which carries the cursor mark.
constexpr int board_screen_row(int16_t row) { return board_origin_row + 2 + 2 * row; }
constexpr int board_screen_col(int16_t col) { return board_origin_col + 4 + 4 * col; }
// The three characters inside a cell's frame, the middle one its screen column.
constexpr Rect cell_area(int16_t row, int16_t col) {
    return {board_screen_row(row), board_screen_col(col) - 1, board_screen_row(row),
            board_screen_col(col) + 1};
}

void board_view_draw();
void cells_draw_all();
void cell_draw(int16_t row, int16_t col);
// The cells a move or its undo changed, drawn again as the game's board has them.
void move_cells_draw(const Move& move);
void cell_paint(int16_t row, int16_t col, TextColour colour);
void cursor_draw(int16_t row, int16_t col);
void board_scramble();
