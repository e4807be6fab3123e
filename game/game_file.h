// Game files: a recorded game in 81 bytes, and the settings that make up
// their path. Every operation here that touches a file tells the user how it
// went in the status lines and waits for a key, and gives back what went wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/game.h"

// Put in front of the name exactly as typed: a folder needs its final '/'.
extern std::string game_directory;
// The last name accepted, offered again for reading and saving alike.
extern std::string game_file_name;
// As many characters as the File menu's editor takes for a name.
constexpr int longest_game_file_name = 8;
// Without the dot; empty gives paths without extension.
extern std::string game_extension;

constexpr std::string_view start_game_extension = "brk";
constexpr int16_t longest_stored_seconds = INT16_MAX;

constexpr int game_file_size = 81;
using GameFileBytes = std::span<uint8_t, game_file_size>;

// What kept a game file from being read or saved, each with its message;
// none when nothing did, a save the user chose not to write over included.
enum class GameFileError { none, cannot_open, cannot_read, not_a_game, cannot_write };

// Row in bits 3 to 7, column in bits 0 to 2.
uint8_t cell_code(int16_t row, int16_t col);

std::string build_game_path(std::string_view directory, std::string_view name, std::string_view extension);

// Loading puts the game at its initial position with the file's moves and
// time; a file that cannot be read or holds no game leaves the game as it was.
void load_game_file(std::string_view directory, std::string_view name, std::string_view extension);
void save_game_file(std::string_view directory, std::string_view name, std::string_view extension);

// Saves to a new name or over a regular file, the one an open of the path
// reaches; asks before writing over it, and replaces it only once the new one
// is wholly written, so a failed save leaves the old file as it was.
GameFileError write_game_record(std::string_view path, int16_t seconds);
// Loads as load_game_file does.
GameFileError read_game_record(std::string_view path);

// Loading from the bytes a game file gave, at most game_file_size (those it
// lacks count as zero), without a word to the user: not_a_game, and the game
// as it was, when they hold no game.
GameFileError load_game_bytes(std::span<const uint8_t> bytes);
// Whether load_game_bytes would load them; the game is not touched.
bool holds_a_game(std::span<const uint8_t> bytes);

// The 81 bytes of a game, and back. Decoding takes only a real game: every
// move must be one the rules allow from the position the moves before it
// leave. Only then are the record's moves and last, and the seconds (held
// at longest_stored_seconds), set.
void encode_game_file(GameFileBytes bytes, const GameRecord& record, int16_t seconds);
bool decode_game_file(std::span<const uint8_t, game_file_size> bytes, GameRecord& record, int16_t& seconds);
