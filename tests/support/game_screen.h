// Reading the game screen as a player reads it: the marks on the board, the
// clock, the piece counters, the moves list and the hint lines. Where each
// of them stands is this file's own knowledge of the layout, written once
// and never taken from the program's headers, so that a test does not trust
// the code it checks.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// The screen cell at the centre of a board cell, where the marks stand.
int board_mark_row(int16_t row);
int board_mark_col(int16_t col);

// The mark at a board cell ("#" or " ") and the colours it is shown in.
std::string board_mark(int16_t row, int16_t col);
uint8_t board_mark_attr(int16_t row, int16_t col);

// The background colour of a board cell, read beside its mark, since the
// mark's own cell takes the colours of the cursor.
uint8_t board_cell_colour(int16_t row, int16_t col);

// The clock as the game writes it: " m : ss", two cells for each number, or
// "Más de 100 minutos". Anything else in the clock's field gives the whole
// field, blanks included, so that it cannot match.
std::string shown_clock();

// The piece counters. A counter that is not a number written to the right
// of its two cells reads as not_a_count (they never show a negative one).
constexpr int not_a_count = -1;
int shown_removed();
int shown_left();
int shown_best();

struct Counts {
    int removed, left, best;
    bool operator==(const Counts&) const = default;
};
Counts shown_counts();
std::ostream& operator<<(std::ostream& out, const Counts& counts);

// A line of the moves list, 0 the top one (move zero's until the list
// scrolls), from the column where the entries begin and without trailing
// blanks: " 1. B4 - D4", "Ninguno", or "" when blank. A line that reaches
// into the margin before that column gives all the cells of the line, blanks
// included, so that it cannot match.
std::string moves_line(int line);

// A hint line, 0 the upper and 1 the lower, without its trailing blanks.
std::string hint_line(int line);
