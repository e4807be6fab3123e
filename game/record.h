// The game state: the board, the recorded moves, the clock and the counters.
#pragma once

#include <cstdint>

#include "game/board.h"

// A removal (move zero) has the destination (0, 0), a cell outside the cross.
struct Move {
    int16_t from_row;
    int16_t from_col;
    int16_t to_row;
    int16_t to_col;
};

inline bool move_is_removal(const Move& move) { return move.to_row == 0 && move.to_col == 0; }

// Move zero and at most 31 captures: every move a game can have.
constexpr int16_t record_capacity = 32;

// -1 <= current <= last <= 31. The board shows moves 0 to current applied;
// those after current, up to last, were taken back and can be made again.
struct GameRecord {
    int16_t current;
    Move moves[record_capacity];
    int16_t last;
};

constexpr int game_file_size = 81;

struct Game {
    Board board{};
    float clock_reference = 0;  // seconds since midnight at the last update of elapsed_seconds
    int16_t elapsed_seconds = 0;
    int16_t best_today = 0;
    int16_t pieces_removed = 0;
    uint8_t file_buffer[game_file_size]{};
    GameRecord record{};
    int16_t cursor_row = 3;
    int16_t cursor_col = 3;
};

extern Game game;

void record_clear();
void record_append(const Move& move);
bool record_step_back(int16_t minimum_index, Move& move);
bool record_step_forward(Move& move);
void peg_removed();
void peg_restored();
