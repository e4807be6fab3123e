// The 33-hole cross on a 7x7 square and the rules of its jumps.
#pragma once

#include <array>
#include <cstdint>

constexpr int16_t board_size = 7;
// The arms of the cross: the middle three rows and the middle three columns.
constexpr int16_t arm_first = 2;
constexpr int16_t arm_last = 4;
constexpr int16_t arm_width = arm_last - arm_first + 1;

// One byte per cell of the square, row by row from the top: 1 a peg, 0 empty.
// The cells outside the cross are never written and so always read empty.
using Board = std::array<uint8_t, board_size * board_size>;

// A removal (move zero) has the destination (0, 0), a cell outside the cross.
struct Move {
    int16_t from_row;
    int16_t from_col;
    int16_t to_row;
    int16_t to_col;
};

inline bool move_is_removal(const Move& move) { return move.to_row == 0 && move.to_col == 0; }

struct JumpDirection {
    int16_t row_delta;
    int16_t col_delta;
};

// Clockwise from up-left: the order in which a peg's destinations are offered.
constexpr JumpDirection jump_directions[8] = {
    {-2, -2}, {-2, 0}, {-2, 2}, {0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2},
};

// Where a cell lies in a Board; the row and column must lie on the square.
constexpr int cell_index(int16_t row, int16_t col) { return row * board_size + col; }

// The cell of the game's board.
uint8_t& board_cell(int16_t row, int16_t col);

bool cell_is_playable(int16_t row, int16_t col);
void board_reset();
bool jump_is_legal(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col);

// The same rules on a board of one's own, drawing nothing: for checking a
// game on a scratch board.
void board_reset(Board& board);
bool jump_is_legal(const Board& board, int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col);
void move_apply(Board& board, const Move& move);

bool can_capture_from(int16_t row, int16_t col);
bool any_capture_left();

// Both change the game's board and redraw the cells they change.
void move_apply(const Move& move);
void move_undo(const Move& move);
