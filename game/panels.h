// The side panels of the game screen: clock, pieces and moves.
#pragma once

#include <cstdint>

// The top-left frame corner of a panel, 0-based screen row and column.
struct PanelOrigin {
    int16_t row;
    int16_t col;
};

constexpr PanelOrigin clock_panel_origin = {5, 58};
constexpr PanelOrigin pieces_panel_origin = {10, 58};
constexpr PanelOrigin moves_panel_origin = {5, 2};

void draw_clock_panel();
void show_clock();
void draw_pieces_panel();
void show_piece_counts();
void draw_moves_panel();
void show_moves_list();
void show_move_line(int16_t index, int row);
void put_cell_name(int16_t row, int16_t col);
