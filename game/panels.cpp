/*
 * Draws the clock, pieces and moves panels, and writes their values from the game's state. The
 * draw functions lay down frames and labels, and the show functions fill in values that change, so
 * a panel is drawn once and then shown again after each change. The functions that return a Rect
 * tell other code where a line stands, and the drawing here uses the same positions, so the two
 * must move together.
 */
#include "game/panels.h"

#include <algorithm>
#include <string_view>

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/screen.h"
#include "game/board.h"
#include "game/game.h"
#include "game/record.h"

namespace {

// The list shows at most this many moves; older ones scroll off the top.
constexpr int moves_list_lines = 12;

void put_label(const Frame& panel, int row_offset, int col_offset, std::string_view text) {
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    put_text_at(panel.top + row_offset, panel.left + col_offset, text);
}

// The rows of the moves list under its label, and where the first of them starts.
constexpr int moves_list_top = moves_panel.top + 3;
constexpr int moves_list_column = moves_panel.left + 3;

// The first move the list shows: the latest ones fill it.
int16_t first_listed_move() {
    // With current at 20 the list starts at 9 and shows moves 9 to 20, twelve in all. Up to
    // current 11, and with no move at all (-1), it starts at 0.
    return static_cast<int16_t>(std::max(0, game.record.current - (moves_list_lines - 1)));
}

void put_count(int row, int col, int16_t value) {
    // console_goto takes the column before the row and counts both from one, while positions here
    // count from zero.
    console_goto(col + 1, row + 1);
    // Keeps a negative value away from the cast below, which would turn it into a huge number.
    if (value <= 0)
        put_signed(value, 2);
    else
        put_unsigned(static_cast<uint32_t>(value), 2);
}

}  // namespace

void draw_clock_panel() {
    draw_frame(clock_panel);
    put_label(clock_panel, 1, 7, "Tiempo");
}

void show_clock() {
    const Frame& panel = clock_panel;
    console_set_background(colour_black);
    console_set_foreground(colour_light_grey);
    set_cursor_visible(0);
    // 125 seconds show as 2 and 5.
    int minutes = game.elapsed_seconds / 60;
    int seconds = game.elapsed_seconds % 60;
    // The minutes have two places, so from 6000 seconds on fixed words take the place of the time.
    if (minutes >= 100) {
        put_text_at(panel.top + 3, panel.left + 1, "Más de "_cp);
        put_unsigned(100, 3);
        console_put_string(" minutos");
        return;
    }
    console_goto(panel.left + 6 + 1, panel.top + 3 + 1);
    put_signed(minutes, 2);
    console_put_string(" : ");
    put_signed(seconds, 2);
}

void draw_pieces_panel() {
    const Frame& panel = pieces_panel;
    draw_frame(panel);
    Rect separator = frame_inside(panel);
    // Top and bottom on the same row make the area a single line, between the counts of this game
    // and the day's best.
    separator.top = separator.bottom = panel.top + 7;
    draw_separator(line_single, separator, panel.background, panel.foreground);
    put_label(panel, 1, 7, "FICHAS");
    put_label(panel, 3, 3, "Retiradas:");
    // The row comes from pieces_left_line, so label, count and focus stay on the same line.
    put_label(panel, pieces_left_line().top - panel.top, 3, "Quedan:");
    put_label(panel, 9, 3, "Mejor hoy:");
}

void show_piece_counts() {
    const Frame& panel = pieces_panel;
    console_set_background(colour_black);
    console_set_foreground(colour_light_grey);
    put_count(panel.top + 3, panel.left + 15, game.pieces_removed);
    // Derived from the pieces removed, never kept apart: 5 removed leave 33 - 5 = 28.
    put_count(pieces_left_line().top, panel.left + 15,
              static_cast<int16_t>(cross_cells - game.pieces_removed));
    put_count(panel.top + 9, panel.left + 15, game.best_today);
}

void draw_moves_panel() {
    draw_frame(moves_panel);
    put_label(moves_panel, 1, 3, "Movimientos");
}

void show_moves_list() {
    const Frame& panel = moves_panel;
    console_set_foreground(colour_light_grey);
    Rect list_area = frame_inside(panel);
    ++list_area.top;  // below the label
    // Clearing first wipes lines a longer list left behind, as after an undo.
    fill_rect(colour_black, list_area);
    int16_t current = game.record.current;
    if (current == -1) {
        put_text_at(moves_list_top, moves_list_column, "Ninguno");
        return;
    }
    int16_t first = first_listed_move();
    // Move first lands on the top row and each later one a row below.
    for (int16_t index = first; index <= current; ++index)
        show_move_line(index, moves_list_top + index - first);
}

Rect current_move_line() {
    // With current at 20 and the list starting at 9, the line is 11 rows below the top. With no
    // moves, -1 is held at 0, the row where "Ninguno" stands.
    int row = moves_list_top + std::max(0, game.record.current - first_listed_move());
    return {row, moves_list_column, row, frame_inside(moves_panel).right};
}

Rect pieces_left_line() {
    Rect line = frame_inside(pieces_panel);
    line.top = line.bottom = pieces_panel.top + 5;
    return line;
}

void show_move_line(int16_t index, int row) {
    const Move& move = game.record.moves[index];
    console_goto(moves_list_column + 1, row + 1);
    if (index == 0)
        put_signed(0, 2);
    else
        put_unsigned(static_cast<uint32_t>(index), 2);
    console_put_string(". ");
    put_cell_name(move.from_row, move.from_col);
    // Move zero is the removal, with no destination to name.
    if (index == 0) return;
    console_put_string(" - ");
    put_cell_name(move.to_row, move.to_col);
}

void put_cell_name(int16_t row, int16_t col) {
    console_put_char(static_cast<char>('A' + row));
    console_put_char(static_cast<char>('1' + col));
}
