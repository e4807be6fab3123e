// The record of moves and the piece counters.
#pragma once

#include <cstdint>

#include "game/board.h"

// Move zero and at most 31 captures: every move a game can have.
constexpr int16_t record_capacity = 32;

// -1 <= current <= last <= 31. The board shows moves 0 to current applied;
// those after current, up to last, were taken back and can be made again.
struct GameRecord {
    int16_t current;
    Move moves[record_capacity];
    int16_t last;
};

// All of these work on the game's record and counters.
void record_clear();
// Also redraws the moves list.
void record_append(const Move& move);
bool record_step_back(int16_t minimum_index, Move& move);
bool record_step_forward(Move& move);
// Both also redraw the piece counters.
void peg_removed();
void peg_restored();
