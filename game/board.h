// The 33-hole cross on a 7x7 square and the rules of its jumps. Nothing here
// draws: whoever changes the game's board draws what changed.
#pragma once

#include <array>
#include <cstdint>

constexpr int16_t board_size = 7;
// The arms of the cross: the middle three rows and the middle three columns.
constexpr int16_t arm_first = 2;
constexpr int16_t arm_last = 4;
constexpr int16_t arm_width = arm_last - arm_first + 1;

constexpr bool cell_is_playable(int16_t row, int16_t col) {
    if (row < 0 || row >= board_size || col < 0 || col >= board_size) return false;
    return (row >= arm_first && row <= arm_last) || (col >= arm_first && col <= arm_last);
}

// The holes of the cross, 33. A game removes a peg a move and leaves at least
// one, so it has at most cross_cells - 1 moves, and that many removed wins.
constexpr int16_t cross_cells = [] {
    int16_t cells = 0;
    for (int16_t row = 0; row < board_size; ++row)
        for (int16_t col = 0; col < board_size; ++col)
            if (cell_is_playable(row, col)) ++cells;
    return cells;
}();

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

// The row or column a capture jumps over, halfway from its start to its destination.
constexpr int16_t jumped_over(int16_t from, int16_t to) { return static_cast<int16_t>((from + to) / 2); }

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

// The game's board, full.
void board_reset();
// On the game's board.
bool jump_is_legal(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col);
bool can_capture_from(int16_t row, int16_t col);
bool any_capture_left();

// On any board: the game's, or a scratch board for checking a game.
void board_reset(Board& board);
bool jump_is_legal(const Board& board, int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col);
// A move and its undo change the same cells: the start, and for a capture
// the destination and the cell jumped over.
void move_apply(Board& board, const Move& move);
void move_undo(Board& board, const Move& move);
