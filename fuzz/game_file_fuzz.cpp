// Arbitrary bytes as a game file's, loaded by the program's own loading,
// which draws nothing. A file that loads must be a game: replaying its moves
// on the board removes exactly one peg each and never touches a cell off the
// cross, and it is written back as the same moves. A file that is refused
// leaves the game as it was.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "game/board.h"
#include "game/game.h"
#include "game/game_file.h"
#include "game/play.h"

namespace {

constexpr int16_t untouched_seconds = 4321;

void require(bool holds) {
    if (!holds) __builtin_trap();
}

int pegs_on_board() {
    int pegs = 0;
    for (uint8_t cell : game.board) pegs += cell;
    return pegs;
}

void check_loaded_game() {
    const GameRecord& record = game.record;
    require(record.current == -1 && record.last >= 0 && record.last < record_capacity);
    require(game.elapsed_seconds >= 0 && game.pieces_removed == 0);
    require(pegs_on_board() == cross_cells);
    for (int16_t i = 0; i <= record.last; ++i) {
        move_apply(game.board, record.moves[i]);
        require(pegs_on_board() == cross_cells - 1 - i);
    }
    for (int16_t row = 0; row < board_size; ++row)
        for (int16_t col = 0; col < board_size; ++col)
            if (!cell_is_playable(row, col)) require(board_cell(row, col) == 0);

    uint8_t again[game_file_size];
    encode_game_file(again, record, game.elapsed_seconds);
    GameRecord decoded{};
    int16_t seconds = -1;
    require(decode_game_file(again, decoded, seconds) && seconds == game.elapsed_seconds);
    require(decoded.last == record.last &&
            std::memcmp(decoded.moves, record.moves, sizeof(Move) * (record.last + 1)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A game in play, with move zero made: a load sets current back to -1.
    game_reset();
    game.record.moves[0] = {3, 3, 0, 0};
    game.record.current = game.record.last = 0;
    board_cell(3, 3) = 0;
    game.pieces_removed = 1;
    game.elapsed_seconds = untouched_seconds;
    const Game before = game;

    // What a read of the file would give: at most a game file's bytes.
    GameFileError error = load_game_bytes({data, std::min<size_t>(size, game_file_size)});

    bool refused = error == GameFileError::not_a_game;
    require(refused || error == GameFileError::none);
    if (refused)
        require(std::memcmp(&game.record, &before.record, sizeof game.record) == 0 &&
                game.board == before.board && game.elapsed_seconds == untouched_seconds &&
                game.pieces_removed == 1);
    else
        check_loaded_game();
    return 0;
}
