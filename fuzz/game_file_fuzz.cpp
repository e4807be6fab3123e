// Arbitrary bytes as a game file, read through the program's own loading on
// the scripted platform. A file that loads must be a game: replaying its moves
// on the board removes exactly one peg each and never touches a cell off the
// cross, and it is written back as the same moves. A file that is refused
// leaves the game as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/keyboard.h"
#include "game/board.h"
#include "game/game.h"
#include "game/game_file.h"
#include "game/play.h"
#include "platform/scripted/scripted.h"

namespace {

constexpr int16_t untouched_seconds = 4321;
constexpr int pegs_on_a_full_board = 32 + 1;

std::string folder;

void remove_folder() { std::filesystem::remove_all(folder); }

void make_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brincaldo-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    std::atexit(remove_folder);
    game_directory = folder + "/";
}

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
    require(pegs_on_board() == pegs_on_a_full_board);
    for (int16_t i = 0; i <= record.last; ++i) {
        move_apply(record.moves[i]);
        require(pegs_on_board() == pegs_on_a_full_board - 1 - i);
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
    if (folder.empty()) make_folder();
    {
        std::ofstream file(folder + "/FUZZ.brk", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    scripted::reset();
    scripted::key(key_space);  // for "Partida leída" or the refusal alike
    // A game in play, with move zero made: a load sets current back to -1.
    game_reset();
    game.record.moves[0] = {3, 3, 0, 0};
    game.record.current = game.record.last = 0;
    board_cell(3, 3) = 0;
    game.pieces_removed = 1;
    game.elapsed_seconds = untouched_seconds;
    const Game before = game;

    load_game_file(game_directory, "FUZZ", start_game_extension);

    bool refused = game.record.current == 0;
    if (refused)
        require(std::memcmp(&game.record, &before.record, sizeof game.record) == 0 &&
                game.board == before.board && game.elapsed_seconds == untouched_seconds &&
                game.pieces_removed == 1);
    else
        check_loaded_game();
    return 0;
}
