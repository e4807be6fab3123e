// The side panels of the game screen: clock, pieces and moves.
#pragma once

#include <cstdint>

#include "console/frames.h"

// Every position inside a panel is counted from its frame's top-left corner.
constexpr Frame clock_panel = {
    .cell_height = 3, .cell_width = 18, .top = 5, .left = 58, .foreground = colour_red};
constexpr Frame pieces_panel = {
    .cell_height = 9, .cell_width = 18, .top = 10, .left = 58, .foreground = colour_red};
constexpr Frame moves_panel = {
    .cell_height = 14, .cell_width = 15, .top = 5, .left = 2, .foreground = colour_red};

// The draw_ operations draw a panel's frame and labels; the show_ ones write its values.

void draw_clock_panel();
void show_clock();
void draw_pieces_panel();
void show_piece_counts();
void draw_moves_panel();
void show_moves_list();
void show_move_line(int16_t index, int row);
void put_cell_name(int16_t row, int16_t col);

// The line of the moves list that shows the current move, or that there is none.
Rect current_move_line();
// The line of the pieces panel that says how many are left.
Rect pieces_left_line();
