/*
 * Turns a recorded game into a fixed block of bytes and back, and does the reading and saving
 * around it. Loading and mere checking share decode_read_bytes, so they agree on what holds a
 * game. The bytes are decoded into a local record and replayed on a scratch board, and only a
 * record that passes reaches the caller's. The file functions add the messages, while
 * load_game_bytes works without any.
 */
#include "game/game_file.h"

#include <algorithm>
#include <cstring>

#include "console/cp437_text.h"
#include "console/status.h"
#include "console/text.h"
#include "console/widgets/file_ops.h"
#include "game/board.h"
#include "platform/files.h"
#include "platform/platform.h"

std::string game_directory;
std::string game_file_name;
std::string game_extension{start_game_extension};

namespace {

constexpr char header[] = "Brincaldo 1.1";
// sizeof counts the closing zero as well: 13 characters and the zero fill bytes 0 to 13, so the
// seconds start at 14.
constexpr int header_size = sizeof header;
constexpr int seconds_high_offset = 14;
constexpr int seconds_low_offset = 15;
constexpr int last_offset = 16;
// Two bytes a move from here to the end leave room for (81 - 17) / 2 = 32 moves, the most a game
// on 33 holes can have.
constexpr int moves_offset = 17;
constexpr int cell_code_row_shift = 3;
constexpr uint8_t cell_code_col_mask = 7;

int from_offset(int index) { return moves_offset + 2 * index; }
int to_offset(int index) { return moves_offset + 2 * index + 1; }

// Code 29 gives row 29 >> 3 = 3 and column 29 & 7 = 5. A byte can give a row as high as 31, so
// decoded cells must be checked before they index a board.
int16_t code_row(uint8_t code) { return static_cast<int16_t>(code >> cell_code_row_shift); }
int16_t code_col(uint8_t code) { return static_cast<int16_t>(code & cell_code_col_mask); }

// True for a step that is one of the eight jumps, as (3, 1) to (3, 3) with its difference (0, 2).
bool is_jump_direction(const Move& move) {
    return std::any_of(std::begin(jump_directions), std::end(jump_directions), [&](const JumpDirection& d) {
        return move.to_row - move.from_row == d.row_delta && move.to_col - move.from_col == d.col_delta;
    });
}

// Replays the moves from the full board; any move the rules refuse, or a cell
// off the cross, makes the whole record one that holds no game.
bool moves_form_a_game(const GameRecord& record) {
    Board board{};
    board_reset(board);
    // Move zero is judged apart: it captures nothing and needs only a start on the cross and the
    // removal's destination.
    const Move& first = record.moves[0];
    if (!cell_is_playable(first.from_row, first.from_col) || !move_is_removal(first)) return false;
    move_apply(board, first);
    for (int i = 1; i <= record.last; ++i) {
        const Move& m = record.moves[i];
        // The playable test has to stand first: a row of 31 would give an index far past the
        // board's 49 cells.
        bool from_peg =
            cell_is_playable(m.from_row, m.from_col) && board[cell_index(m.from_row, m.from_col)] == 1;
        if (!from_peg || !is_jump_direction(m) ||
            !jump_is_legal(board, m.from_row, m.from_col, m.to_row, m.to_col))
            return false;
        // The next move is judged from the position this one leaves.
        move_apply(board, m);
    }
    return true;
}

std::string quoted(std::string_view path) { return string_join({"\"", path, "\""}); }

// Shows the error's message and gives the error back.
GameFileError reported(GameFileError error, std::string_view path) {
    switch (error) {
        case GameFileError::none:
            break;
        case GameFileError::cannot_open:
        case GameFileError::cannot_read:
            show_cannot_read(path);
            break;
        case GameFileError::not_a_game:
            show_error(string_join({"El fichero ", quoted(path), " no contiene una partida."}));
            break;
        case GameFileError::cannot_write:
            show_cannot_write(path);
            break;
    }
    return error;
}

}  // namespace

// The column must lie within 0 to 7, or it would spill into the row's bits. Row 3, column 5 gives
// 24 + 5 = 29.
uint8_t cell_code(int16_t row, int16_t col) { return static_cast<uint8_t>(row << cell_code_row_shift | col); }

std::string build_game_path(std::string_view directory, std::string_view name, std::string_view extension) {
    return string_join({directory, add_extension(name, extension)});
}

void encode_game_file(GameFileBytes bytes, const GameRecord& record, int16_t seconds) {
    // Slots after the last move stay zero, so the same game and time give the same bytes.
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    std::memcpy(bytes.data(), header, header_size);
    auto stored = static_cast<uint16_t>(seconds);
    // High byte first: 300 seconds are stored as 1 and 44.
    bytes[seconds_high_offset] = static_cast<uint8_t>(stored / 256);
    bytes[seconds_low_offset] = static_cast<uint8_t>(stored % 256);
    bytes[last_offset] = static_cast<uint8_t>(record.last);
    for (int i = 0; i <= record.last; ++i) {
        const Move& move = record.moves[i];
        bytes[from_offset(i)] = cell_code(move.from_row, move.from_col);
        bytes[to_offset(i)] = cell_code(move.to_row, move.to_col);
    }
}

bool decode_game_file(std::span<const uint8_t, game_file_size> bytes, GameRecord& record, int16_t& seconds) {
    if (std::memcmp(bytes.data(), header, header_size) != 0) return false;
    // Starting from a copy keeps the moves after the new last one as they were, and the caller's
    // record stays untouched until the checks are over.
    GameRecord read = record;
    read.last = bytes[last_offset];
    // The byte can say up to 255; a larger last than the record holds would run past its moves in
    // the loop below.
    if (read.last >= record_capacity) return false;
    for (int i = 0; i <= read.last; ++i) {
        uint8_t from = bytes[from_offset(i)], to = bytes[to_offset(i)];
        read.moves[i] = {code_row(from), code_col(from), code_row(to), code_col(to)};
    }
    if (!moves_form_a_game(read)) return false;
    // Only last and the moves are set. The record's current move is left alone, so load_game_bytes
    // has to rewind afterwards.
    record.last = read.last;
    std::copy(std::begin(read.moves), std::end(read.moves), std::begin(record.moves));
    int stored = bytes[seconds_high_offset] * 256 + bytes[seconds_low_offset];
    // Two bytes can say up to 65535, more than int16_t holds: 40000 becomes 32767.
    seconds = static_cast<int16_t>(std::min<int>(stored, longest_stored_seconds));
    return true;
}

GameFileError write_game_record(std::string_view path, int16_t seconds) {
    std::unique_ptr<FileToReplace> file = find_file_to_replace(path, game_file_size);
    if (file == nullptr) return reported(GameFileError::cannot_write, path);
    // A refusal to write over ends quietly as none, with the work still marked unsaved.
    if (file->exists && !ask_write_over(path)) return GameFileError::none;
    show_wait_message(string_join({"Grabando la partida en ", quoted(path)}));
    uint8_t bytes[game_file_size];
    encode_game_file(bytes, game.record, seconds);
    if (!replace_file(*file, bytes)) return reported(GameFileError::cannot_write, path);
    // Reached only once the file has been replaced, so a failed save keeps the mark of unsaved
    // work.
    unsaved_work(false);
    press_any_key("Partida grabada");
    return GameFileError::none;
}

GameFileError read_game_record(std::string_view path) {
    std::unique_ptr<OpenFile> file = file_open(path, "rb");
    if (file == nullptr) return reported(GameFileError::cannot_open, path);
    show_wait_message(string_join({"Leyendo la partida de ", quoted(path)}));
    uint8_t bytes[game_file_size];
    FileRead read = file_read(*file, bytes);
    file_close(std::move(file));
    if (read.failed) return reported(GameFileError::cannot_read, path);
    // Only the bytes really read are passed on; a short file is filled up by decode_read_bytes.
    GameFileError loaded = load_game_bytes({bytes, read.count});
    if (loaded != GameFileError::none) return reported(loaded, path);
    press_any_key("Partida leída"_cp);
    return GameFileError::none;
}

namespace {

// Decodes the bytes as a file of game_file_size, those they lack as zero.
bool decode_read_bytes(std::span<const uint8_t> bytes, GameRecord& record, int16_t& seconds) {
    uint8_t whole[game_file_size]{};
    // Bytes past the 81st are ignored. A file that ends right after its last move decodes like a
    // whole one, since the rest would be zero anyway.
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), game_file_size), whole);
    return decode_game_file(whole, record, seconds);
}

}  // namespace

bool holds_a_game(std::span<const uint8_t> bytes) {
    // A record to throw away, so that checking never reaches the game's own.
    GameRecord record{};
    int16_t seconds = 0;
    return decode_read_bytes(bytes, record, seconds);
}

GameFileError load_game_bytes(std::span<const uint8_t> bytes) {
    int16_t seconds = 0;
    // The game's record can be handed over directly because decoding sets nothing when it fails.
    if (!decode_read_bytes(bytes, game.record, seconds)) return GameFileError::not_a_game;
    game.elapsed_seconds = seconds;
    record_rewind();
    unsaved_work(false);
    return GameFileError::none;
}

void load_game_file(std::string_view directory, std::string_view name, std::string_view extension) {
    // The result can be dropped: read_game_record has already told the user of any error.
    read_game_record(build_game_path(directory, name, extension));
}

void save_game_file(std::string_view directory, std::string_view name, std::string_view extension) {
    write_game_record(build_game_path(directory, name, extension), game.elapsed_seconds);
}
