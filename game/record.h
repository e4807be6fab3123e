// The record of moves and the piece counters. Nothing here draws: whoever
// changes them shows the moves list and the counters again.
#pragma once

#include <cstdint>

#include "game/board.h"

// Move zero and every capture until one peg is left: the most moves a game can have.
constexpr int16_t record_capacity = cross_cells - 1;

// -1 <= current <= last < record_capacity. The board shows moves 0 to current
// applied; those after current, up to last, were taken back and can be made again.
struct GameRecord {
    int16_t current;
    Move moves[record_capacity];
    int16_t last;
};

// All of these work on the game's record and counters.
void record_clear();
// Back to the initial position with the moves kept, to be made again: the
// full board, no move made, no piece removed.
void record_rewind();
void record_append(const Move& move);
bool record_step_back(int16_t minimum_index, Move& move);
bool record_step_forward(Move& move);
void peg_removed();
void peg_restored();
