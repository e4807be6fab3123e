/*
 * Builds framed grids and separators out of code page 437 line characters and draws them through
 * the console. draw_frame asks build_frame_line for each screen line in turn, which picks four
 * pieces by the kind of line and looks them up by the pair of styles. Both drawing functions leave
 * their colours set in the console.
 */
#include "console/frames.h"

#include <array>

namespace {

// The separator pieces ─ ═ │ ║, then fourteen groups of four frame pieces,
// each indexed by 2 * outer style + inner style.
constexpr std::array<uint8_t, 60> frame_pieces = {
    196, 205, 179, 186,  // separators
    218, 218, 201, 201,  // top-left corner
    194, 210, 209, 203,  // top junction
    191, 191, 187, 187,  // top-right corner
    195, 198, 199, 204,  // left junction
    197, 206, 197, 206,  // crossing
    180, 181, 182, 185,  // right junction
    192, 192, 200, 200,  // bottom-left corner
    193, 208, 207, 202,  // bottom junction
    217, 217, 188, 188,  // bottom-right corner
    196, 196, 205, 205,  // outer horizontal
    179, 179, 186, 186,  // outer vertical
    196, 205, 196, 205,  // inner horizontal
    179, 186, 179, 186,  // inner vertical
    32,  32,  32,  32,   // cell inside
};

// The values index the groups of frame_pieces, so the order here must match the table's rows.
enum Piece {
    top_left = 0,
    top_junction,
    top_right,
    left_junction,
    crossing,
    right_junction,
    bottom_left,
    bottom_junction,
    bottom_right,
    outer_horizontal,
    outer_vertical,
    inner_horizontal,
    inner_vertical,
    cell_inside
};

// First, fill, junction and last piece of each line kind.
constexpr Piece line_kinds[4][4] = {
    {top_left, outer_horizontal, top_junction, top_right},
    {outer_vertical, cell_inside, inner_vertical, outer_vertical},
    {left_junction, inner_horizontal, crossing, right_junction},
    {bottom_left, outer_horizontal, bottom_junction, bottom_right},
};

// Skips the four separators, then four entries a piece: top_junction (1) with k = 2 reads entry 4
// + 4 + 2 = 10, which is 209.
char piece(Piece p, int k) { return static_cast<char>(frame_pieces[4 + 4 * p + k]); }

}  // namespace

std::string& build_frame_line(std::string& buffer, LineStyle outer, LineStyle inner, int kind,
                              int cell_columns, int cell_width) {
    // Styles must be 0 or 1, which keeps k within 0 to 3; a larger one would read the next piece's
    // group.
    int k = 2 * outer + inner;
    const Piece* pieces = line_kinds[kind];
    buffer.clear();
    buffer += piece(pieces[0], k);
    // Two columns of width 3 give first, three fills, junction, three fills, last: 9 characters.
    for (int c = 0; c < cell_columns; ++c) {
        buffer.append(static_cast<std::size_t>(cell_width), piece(pieces[1], k));
        buffer += c + 1 < cell_columns ? piece(pieces[2], k) : piece(pieces[3], k);
    }
    return buffer;
}

bool draw_frame(const Frame& frame) {
    console_set_background(frame.background);
    console_set_foreground(frame.foreground);
    std::string line;
    int row = frame.top;
    // Each call writes one line and steps down a row, so the order of the calls below is the order
    // on the screen.
    auto write = [&](int kind) {
        build_frame_line(line, frame.outer, frame.inner, kind, frame.cell_columns, frame.cell_width);
        put_text_at(row, frame.left, line);
        ++row;
    };
    write(frame_top_line);
    for (int r = 0; r < frame.cell_rows; ++r) {
        for (int h = 0; h < frame.cell_height; ++h) write(frame_cell_line);
        // Dividers go only between rows of cells: two rows of height 1 make top, cell, divider,
        // cell, bottom, five lines.
        if (r + 1 < frame.cell_rows) write(frame_divider_line);
    }
    write(frame_bottom_line);
    return true;
}

void draw_separator(LineStyle style, Rect line, TextColour background, TextColour foreground) {
    console_set_background(background);
    console_set_foreground(foreground);
    // The two tests are independent: a single cell passes both and ends up with the vertical
    // piece, while a rectangle wider and taller than one cell draws nothing.
    if (line.top == line.bottom) {
        for (int col = line.left; col <= line.right; ++col) {
            console_goto(col + 1, line.top + 1);
            console_put_char(static_cast<char>(frame_pieces[style]));
        }
    }
    if (line.left == line.right) {
        for (int row = line.top; row <= line.bottom; ++row) {
            console_goto(line.left + 1, row + 1);
            console_put_char(static_cast<char>(frame_pieces[2 + style]));
        }
    }
}
