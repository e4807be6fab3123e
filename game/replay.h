// Showing the recorded game again from the full board, automatically or by hand.
#pragma once

#include <cstdint>

// Seconds between two moves of the automatic replay.
constexpr int16_t replay_lapse_lowest = 1;
constexpr int16_t replay_lapse_highest = 10;
constexpr int16_t replay_lapse_at_start = 2;
extern int16_t replay_lapse;

// The record must hold at least one move. Leaving keeps the position shown.
void replay_game();
