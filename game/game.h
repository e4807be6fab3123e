// The one game state, which lives for the whole run: the board, the recorded
// moves, the clock and the counters keep their contents between visits to the menus.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/record.h"

struct Game {
    Board board{};
    float clock_reference = 0;  // seconds since midnight at the last update of elapsed_seconds
    int16_t elapsed_seconds = 0;
    int16_t best_today = 0;
    int16_t pieces_removed = 0;
    GameRecord record{};
    int16_t cursor_row = 3;
    int16_t cursor_col = 3;
};

extern Game game;
