/*
 * Fills a board, tests jumps against the rules, and makes or takes back moves. The work is done on
 * the Board passed in, and the forms without one pass the game's own. Making and undoing share
 * place_on and differ only in the value given to the start; neither tests the move, so its
 * legality has to be settled beforehand.
 */
#include "game/board.h"

#include "game/game.h"

namespace {

// The start takes `start`, the destination the opposite and the cell jumped
// over the same as the start.
void place_on(Board& board, const Move& move, uint8_t start) {
    board[cell_index(move.from_row, move.from_col)] = start;
    // The (0, 0) of a removal is only a mark; going on would write to cells the move never
    // touched.
    if (move_is_removal(move)) return;
    board[cell_index(move.to_row, move.to_col)] = static_cast<uint8_t>(1 - start);
    board[cell_index(jumped_over(move.from_row, move.to_row), jumped_over(move.from_col, move.to_col))] =
        start;
}

}  // namespace

uint8_t& board_cell(int16_t row, int16_t col) { return game.board[cell_index(row, col)]; }

void board_reset(Board& board) {
    // Cells off the cross are skipped, not cleared, so the board must already hold 0 there.
    for (int16_t row = 0; row < board_size; ++row)
        for (int16_t col = 0; col < board_size; ++col)
            if (cell_is_playable(row, col)) board[cell_index(row, col)] = 1;
}

void board_reset() { board_reset(game.board); }

// Looks only at the middle and the destination. That the start holds a peg and that the distance
// is two cells is for the caller to check.
bool jump_is_legal(const Board& board, int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col) {
    int16_t mid_row = jumped_over(from_row, to_row), mid_col = jumped_over(from_col, to_col);
    // The playable test comes first because cell_index needs a cell on the square.
    if (!cell_is_playable(mid_row, mid_col) || board[cell_index(mid_row, mid_col)] != 1) return false;
    return cell_is_playable(to_row, to_col) && board[cell_index(to_row, to_col)] == 0;
}

bool jump_is_legal(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col) {
    return jump_is_legal(game.board, from_row, from_col, to_row, to_col);
}

bool can_capture_from(int16_t row, int16_t col) {
    // Offsets 0, 0 need no exception: middle and destination are then the same cell, which cannot
    // be both 1 and 0.
    for (int16_t row_offset = -1; row_offset <= 1; ++row_offset)
        for (int16_t col_offset = -1; col_offset <= 1; ++col_offset)
            if (jump_is_legal(row, col, static_cast<int16_t>(row + 2 * row_offset),
                              static_cast<int16_t>(col + 2 * col_offset)))
                return true;
    return false;
}

bool any_capture_left() {
    for (int16_t row = 0; row < board_size; ++row)
        for (int16_t col = 0; col < board_size; ++col)
            if (cell_is_playable(row, col) && board_cell(row, col) == 1 && can_capture_from(row, col))
                return true;
    return false;
}

void move_apply(Board& board, const Move& move) { place_on(board, move, 0); }

void move_undo(Board& board, const Move& move) { place_on(board, move, 1); }
