// Playing a game: move zero, captures, steps through the record, the pause and the clock.
// The board, the record and the counters are changed here (and in the replay
// through the steps) and drawn again here after each change.
#pragma once

#include <cstdint>

#include "console/keyboard.h"

void game_reset();
void game_screen_draw();
void game_continue();
void game_new();
void play_loop();

// False when left with ESC, the board as it was.
bool move_zero(int16_t& cursor_row, int16_t& cursor_col);
void cursor_move(int16_t& cursor_row, int16_t& cursor_col, KeyCode key);
bool choose_destination(int16_t from_row, int16_t from_col, int16_t& to_row, int16_t& to_col);
void step_back_move(int16_t minimum_index);
void step_forward_move();
void pause_game();
void clock_tick();
