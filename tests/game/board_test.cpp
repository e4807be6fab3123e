/*
 * Checks the rules of the board: which cells belong to the cross, which jumps are legal, and how
 * moves are applied and undone. Tests refill the global game.board with board_reset, open holes by
 * writing through board_cell, and then ask the rule functions. The helper legal_jumps gathers each
 * jump that jump_is_legal accepts, so that a position can be compared with a full list written by
 * hand.
 */
#include "game/board.h"

#include <set>
#include <tuple>

#include "game/game.h"
#include "game/record.h"
#include "tests/support/fixture.h"

namespace {

using Rules = ScreenTest;
using Cell = std::pair<int16_t, int16_t>;
using JumpSet = std::set<std::tuple<int16_t, int16_t, int16_t, int16_t>>;

int pegs_on_board() {
    int count = 0;
    // Cells hold 0 or 1, so the sum is the number of pegs. The corner blocks are summed too, and a
    // peg written there by mistake would change the count.
    for (uint8_t cell : game.board) count += cell;
    return count;
}

// Every legal jump on the board, tried from every cell in every direction.
JumpSet legal_jumps() {
    JumpSet jumps;
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col) {
            if (!cell_is_playable(row, col) || board_cell(row, col) == 0) continue;
            for (JumpDirection d : jump_directions) {
                auto to_row = static_cast<int16_t>(row + d.row_delta),
                     to_col = static_cast<int16_t>(col + d.col_delta);
                if (jump_is_legal(row, col, to_row, to_col)) jumps.insert({row, col, to_row, to_col});
            }
        }
    return jumps;
}

}  // namespace

TEST_F(Rules, TheCrossHas33CellsAndStartsFull) {
    board_reset();
    EXPECT_EQ(pegs_on_board(), 33);
    for (Cell corner :
         {Cell{0, 0}, Cell{1, 1}, Cell{0, 6}, Cell{1, 5}, Cell{5, 1}, Cell{6, 0}, Cell{5, 5}, Cell{6, 6}})
        EXPECT_FALSE(cell_is_playable(corner.first, corner.second));
    // The last of these is the lowest int16_t, where arithmetic on the row could wrap round in 16
    // bits.
    for (Cell off : {Cell{-1, 3}, Cell{3, -1}, Cell{7, 3}, Cell{3, 7}, Cell{-32768, 3}})
        EXPECT_FALSE(cell_is_playable(off.first, off.second));
    EXPECT_FALSE(any_capture_left()) << "no hole, no capture";
}

TEST_F(Rules, AnySingleRemovalFromTheFullBoardOpensACapture) {
    board_reset();
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col) {
            if (!cell_is_playable(row, col)) continue;
            board_cell(row, col) = 0;
            EXPECT_TRUE(any_capture_left()) << "hole at " << row << ", " << col;
            board_cell(row, col) = 1;
        }
}

TEST_F(Rules, TheCapturesIntoASingleHole) {
    struct Case {
        Cell hole;
        JumpSet jumps;
    };
    // Diagonal jumps count. Into (0, 2) a peg comes from (2, 4) over (1, 3), but not from (2, 0),
    // because (1, 1) is outside the cross. The centre has four jumps, as its diagonals start in
    // corner blocks, and (2, 2) lacks just the one from (0, 0).
    const Case cases[] = {
        {{0, 2}, {{0, 4, 0, 2}, {2, 2, 0, 2}, {2, 4, 0, 2}}},
        {{3, 3}, {{1, 3, 3, 3}, {3, 1, 3, 3}, {3, 5, 3, 3}, {5, 3, 3, 3}}},
        {{2, 2},
         {{0, 2, 2, 2}, {0, 4, 2, 2}, {2, 0, 2, 2}, {2, 4, 2, 2}, {4, 0, 2, 2}, {4, 2, 2, 2}, {4, 4, 2, 2}}},
    };
    for (const Case& c : cases) {
        game = Game{};
        board_reset();
        board_cell(c.hole.first, c.hole.second) = 0;
        EXPECT_EQ(legal_jumps(), c.jumps) << "hole at " << c.hole.first << ", " << c.hole.second;
        for (int16_t row = 0; row < 7; ++row)
            for (int16_t col = 0; col < 7; ++col) {
                if (!cell_is_playable(row, col) || board_cell(row, col) == 0) continue;
                bool listed = false;
                for (const auto& jump : c.jumps)
                    listed = listed || (std::get<0>(jump) == row && std::get<1>(jump) == col);
                // On a board with one hole, a peg can capture exactly when it starts one of the
                // listed jumps.
                EXPECT_EQ(can_capture_from(row, col), listed) << "from " << row << ", " << col;
            }
    }
}

TEST_F(Rules, JumpsOverOrIntoCornerBlocksAndOffTheSquareAreRefused) {
    board_reset();
    board_cell(0, 2) = 0;
    EXPECT_FALSE(jump_is_legal(2, 0, 0, 2)) << "over (1, 1), outside the cross";
    board_cell(0, 2) = 1;
    board_cell(2, 2) = 0;
    EXPECT_FALSE(jump_is_legal(2, 1, 2, -1)) << "lands off the square";
    EXPECT_FALSE(jump_is_legal(2, 2, 0, 0)) << "lands in a corner block";
    EXPECT_FALSE(jump_is_legal(2, 2, 2, 2)) << "onto itself";
}

TEST_F(Rules, MovesChangeTheirCellsBothWays) {
    board_reset();
    Board full = game.board;
    // A destination of (0, 0) marks a removal. No jump can land on that corner, so the marker
    // cannot be mistaken for a capture.
    Move removal = {3, 3, 0, 0};
    move_apply(game.board, removal);
    EXPECT_EQ(pegs_on_board(), 32);
    EXPECT_EQ(board_cell(3, 3), 0);
    EXPECT_EQ(board_cell(0, 0), 0) << "the removal's marker cell is never written";

    Move capture = {1, 3, 3, 3};
    move_apply(game.board, capture);
    EXPECT_EQ(pegs_on_board(), 31);
    EXPECT_EQ(board_cell(1, 3), 0);
    EXPECT_EQ(board_cell(2, 3), 0);
    EXPECT_EQ(board_cell(3, 3), 1);

    // Undone in reverse order, since both moves touch (3, 3): the capture's undo empties it and
    // the removal's undo fills it again. The other way round the centre would end empty.
    move_undo(game.board, capture);
    move_undo(game.board, removal);
    EXPECT_EQ(game.board, full);

    move_apply(game.board, removal);
    move_apply(game.board, capture);
    board_reset();
    EXPECT_EQ(game.board, full) << "a reset refills the board and leaves the corners empty";
}
