// Frames: grids of equal cells in single or double lines, and separators.
#pragma once

#include <cstdint>
#include <string>

#include "console/services.h"

using LineStyle = uint8_t;
constexpr LineStyle line_single = 0;
constexpr LineStyle line_double = 1;

constexpr int frame_top_line = 0;
constexpr int frame_cell_line = 1;
constexpr int frame_divider_line = 2;
constexpr int frame_bottom_line = 3;

// One line of a grid of C cells of width W: C * (W + 1) + 1 characters.
std::string& build_frame_line(std::string& buffer, LineStyle outer, LineStyle inner, int kind,
                              int cell_columns, int cell_width);

// R x C cells of H lines by W characters, top-left corner at (top, left);
// the cells are painted blank in the frame's colours.
bool draw_frame(LineStyle outer, LineStyle inner, int cell_rows, int cell_height, int cell_columns,
                int cell_width, int top, int left, TextColour background, TextColour foreground);

// A horizontal line when the rows agree, a vertical one when the columns do.
void draw_separator(LineStyle style, int row1, int column1, int row2, int column2, TextColour background,
                    TextColour foreground);
