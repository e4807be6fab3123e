// Playing a game: move zero, captures, steps through the record, the pause and the clock.
// The board, the record and the counters are changed here (and in the replay
// through the steps) and drawn again here after each change.
#pragma once

#include <cstdint>

#include "console/keyboard.h"

void game_reset();
void game_screen_draw();
// How play ended: the user left it, or play asks for a game file to be read
// or saved through the file dialog, which the shell owns (it lies above
// game/); the shell acts on it and then continues the game.
enum class PlayEnd { left, read_file, save_file };

PlayEnd game_continue();
PlayEnd game_new();
PlayEnd play_loop();

// False when left with ESC, the board as it was.
bool move_zero(int16_t& cursor_row, int16_t& cursor_col);
void cursor_move(int16_t& cursor_row, int16_t& cursor_col, KeyCode key);
bool choose_destination(int16_t from_row, int16_t from_col, int16_t& to_row, int16_t& to_col);
void step_back_move(int16_t minimum_index);
void step_forward_move();
void pause_game();
void clock_tick();
