// What the focus says on the game's screens (console/focus.h): the board's
// cell under the cursor and what it holds, the hole a peg can jump into, the
// move just made or undone with the pieces left, and the replay's position.
#pragma once

#include <cstdint>
#include <string>

#include "game/board.h"

// A cell's name as the board's labels give it: its row's letter, its column's digit.
std::string board_cell_name(int16_t row, int16_t col);

// The focus on a cell of the board, saying what it holds.
void focus_on_cell(int16_t row, int16_t col);
// On the hole marked for the peg at (from_row, from_col) to jump into.
void focus_on_destination(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col);
// On the board's cursor after the record's current move was made, or after
// the move given was undone: the move, the pieces left and the cell.
void focus_after_move();
void focus_after_undoing(const Move& move);
// On the replay's current move in the moves list: the move, the pieces left,
// the cell the board's cursor followed it to, and the status lines, which say
// where the replay stands.
void focus_on_replay();
