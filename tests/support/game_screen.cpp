/*
 * Turns fixed cell positions on the scripted machine's screen into what the tests compare: text,
 * attributes and counts. The functions work out a row and column from the constants below and read
 * those cells afresh through scripted::, so nothing is kept between calls and a result holds only
 * for the screen as it stands. Text out of its expected place comes back in a form that fails the
 * comparison instead of being tidied.
 */
#include "tests/support/game_screen.h"

#include "tests/support/fixture.h"

#include <cstdio>

#include "platform/scripted/scripted.h"

namespace {

constexpr int board_top_row = 7;  // A1's centre
constexpr int board_left_col = 27;
// Steps go from centre to centre: row 3, column 3 of the board is read at screen row 7 + 2 * 3 =
// 13 and column 27 + 4 * 3 = 39.
constexpr int board_row_step = 2;
constexpr int board_col_step = 4;

// "      0 :  7      ": the minutes and seconds stand after a margin of five
// cells; the long form fills the whole field.
constexpr int clock_row = 8;
constexpr int clock_left_col = 59;
constexpr int clock_field_width = 18;
constexpr int clock_margin = 5;
constexpr int clock_text_width = 7;

constexpr int removed_row = 13;
constexpr int left_row = 15;
constexpr int best_row = 19;
constexpr int counter_col = 73;
constexpr int counter_width = 2;

constexpr int moves_top_row = 8;
constexpr int moves_margin_col = 3;  // the inside of the moves panel
constexpr int moves_margin = 2;
constexpr int moves_inside_width = 15;

constexpr int hint_top_row = 22;

std::string without_trailing_blanks(const std::string& text) {
    // With nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the result is the
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

int count_at(int row) {
    std::string shown = scripted::text_at(row, counter_col, counter_width);
    for (int value = 0; value <= 99; ++value) {
        char written[4];
        // Padded on the left to two cells: 7 must read " 7", so "7 " and "07" match no value and
        // end as not_a_count.
        std::snprintf(written, sizeof written, "%2d", value);
        if (shown == written) return value;
    }
    return not_a_count;
}

}  // namespace

int board_mark_row(int16_t row) { return board_top_row + board_row_step * row; }
int board_mark_col(int16_t col) { return board_left_col + board_col_step * col; }

std::string board_mark(int16_t row, int16_t col) {
    return scripted::text_at(board_mark_row(row), board_mark_col(col), 1);
}

uint8_t board_mark_attr(int16_t row, int16_t col) {
    return scripted::cell_attr(board_mark_row(row), board_mark_col(col));
}

uint8_t board_cell_colour(int16_t row, int16_t col) {
    // The background is in the attribute's high four bits: 0x2F gives 2.
    return scripted::cell_attr(board_mark_row(row), board_mark_col(col) - 1) >> 4;
}

std::string shown_clock() {
    const int text_col = clock_left_col + clock_margin;
    const int after_col = text_col + clock_text_width;
    // The cells that remain after the text: 59 + 18 - 71 = 6. Both they and the margin must be
    // blank for the short form.
    const int after_width = clock_left_col + clock_field_width - after_col;
    if (scripted::text_at(clock_row, clock_left_col, clock_margin) == blanks(clock_margin) &&
        scripted::text_at(clock_row, after_col, after_width) == blanks(after_width))
        return scripted::text_at(clock_row, text_col, clock_text_width);
    return scripted::text_at(clock_row, clock_left_col, clock_field_width);
}

int shown_removed() { return count_at(removed_row); }
int shown_left() { return count_at(left_row); }
int shown_best() { return count_at(best_row); }

Counts shown_counts() { return {shown_removed(), shown_left(), shown_best()}; }

std::ostream& operator<<(std::ostream& out, const Counts& counts) {
    return out << "removed " << counts.removed << ", left " << counts.left << ", best " << counts.best;
}

std::string moves_line(int line) {
    const int row = moves_top_row + line;
    if (scripted::text_at(row, moves_margin_col, moves_margin) != blanks(moves_margin))
        return scripted::text_at(row, moves_margin_col, moves_inside_width);
    return without_trailing_blanks(
        scripted::text_at(row, moves_margin_col + moves_margin, moves_inside_width - moves_margin));
}

std::string hint_line(int line) { return without_trailing_blanks(scripted::row_text(hint_top_row + line)); }
