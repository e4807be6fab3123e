// Frames: grids of equal cells in single or double lines, and separators.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/screen.h"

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

// A grid of cell_rows x cell_columns cells, each cell_height lines by
// cell_width characters, with its top-left corner at (top, left).
struct Frame {
    LineStyle outer = line_single;
    LineStyle inner = line_single;
    int cell_rows = 1;
    int cell_height = 1;
    int cell_columns = 1;
    int cell_width = 1;
    int top = 0;
    int left = 0;
    TextColour background = colour_black;
    TextColour foreground = colour_green;
};

// The inside of a frame of one cell: where a menu's items or a panel's texts go.
constexpr Rect frame_inside(const Frame& frame) {
    return {frame.top + 1, frame.left + 1, frame.top + frame.cell_height, frame.left + frame.cell_width};
}

// The whole of a frame, its lines included.
constexpr Rect frame_area(const Frame& frame) {
    return {frame.top, frame.left, frame.top + frame.cell_rows * (frame.cell_height + 1),
            frame.left + frame.cell_columns * (frame.cell_width + 1)};
}

// Draws the frame and paints its cells blank in the frame's colours.
bool draw_frame(const Frame& frame);

// A horizontal line when the rectangle is one row high, a vertical one when it is one column wide.
void draw_separator(LineStyle style, Rect line, TextColour background, TextColour foreground);
