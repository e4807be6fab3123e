// Scripting whole games by keys, as a player would type them. The test keeps
// its own plain model of the board, so the rules under test are not used to
// write the script that checks them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "platform/scripted/scripted.h"

struct Jump {
    int16_t from_row, from_col, to_row, to_col;
};

struct PegModel {
    bool peg[7][7] = {};
    int16_t cursor_row = 3;
    int16_t cursor_col = 3;
};

inline bool model_playable(int row, int col) {
    if (row < 0 || row > 6 || col < 0 || col > 6) return false;
    return (row >= 2 && row <= 4) || (col >= 2 && col <= 4);
}

inline PegModel full_model(int16_t cursor_row = 3, int16_t cursor_col = 3) {
    PegModel model;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col) model.peg[row][col] = model_playable(row, col);
    model.cursor_row = cursor_row;
    model.cursor_col = cursor_col;
    return model;
}

inline void press(KeyCode key, int times) {
    for (int i = 0; i < times; ++i) scripted::key(key);
}

// Through the centre lines of the cross, which every cell reaches in a straight line.
inline void script_cursor_to(PegModel& model, int16_t row, int16_t col) {
    auto walk_rows = [&](int16_t to) {
        press(to < model.cursor_row ? key_up : key_down, std::abs(to - model.cursor_row));
        model.cursor_row = to;
    };
    auto walk_cols = [&](int16_t to) {
        press(to < model.cursor_col ? key_left : key_right, std::abs(to - model.cursor_col));
        model.cursor_col = to;
    };
    if (model.cursor_row >= 2 && model.cursor_row <= 4) {
        walk_cols(3);
        walk_rows(3);
    } else {
        walk_rows(3);
        walk_cols(3);
    }
    if (row >= 2 && row <= 4) {
        walk_rows(row);
        walk_cols(col);
    } else {
        walk_cols(col);
        walk_rows(row);
    }
}

inline void script_removal(PegModel& model, int16_t row, int16_t col) {
    script_cursor_to(model, row, col);
    scripted::key(key_enter);
    model.peg[row][col] = false;
}

// SPACE, then SPACE past the legal destinations that come before this one
// clockwise from up-left, then ENTER.
inline void script_jump(PegModel& model, Jump jump) {
    static const int deltas[8][2] = {{-2, -2}, {-2, 0}, {-2, 2}, {0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2}};
    script_cursor_to(model, jump.from_row, jump.from_col);
    scripted::key(key_space);
    for (const auto& delta : deltas) {
        int row = jump.from_row + delta[0], col = jump.from_col + delta[1];
        if (row == jump.to_row && col == jump.to_col) break;
        int mid_row = jump.from_row + delta[0] / 2, mid_col = jump.from_col + delta[1] / 2;
        if (model_playable(row, col) && !model.peg[row][col] && model.peg[mid_row][mid_col])
            scripted::key(key_space);
    }
    scripted::key(key_enter);
    model.peg[jump.from_row][jump.from_col] = false;
    model.peg[(jump.from_row + jump.to_row) / 2][(jump.from_col + jump.to_col) / 2] = false;
    model.peg[jump.to_row][jump.to_col] = true;
    model.cursor_row = jump.to_row;
    model.cursor_col = jump.to_col;
}

inline void script_jumps(PegModel& model, const std::vector<Jump>& jumps) {
    for (const Jump& jump : jumps) script_jump(model, jump);
}

// After removing D4 first: 31 captures that leave a single peg.
inline const std::vector<Jump> winning_jumps = {
    {1, 3, 3, 3}, {2, 1, 2, 3}, {0, 2, 2, 2}, {0, 4, 0, 2}, {2, 3, 2, 1}, {2, 0, 2, 2}, {2, 4, 0, 4},
    {2, 6, 2, 4}, {3, 1, 1, 3}, {0, 4, 2, 2}, {3, 2, 1, 2}, {0, 2, 2, 2}, {3, 4, 1, 4}, {3, 6, 3, 4},
    {3, 3, 3, 5}, {4, 0, 2, 0}, {4, 2, 4, 0}, {4, 4, 4, 2}, {4, 6, 2, 4}, {1, 4, 3, 4}, {5, 2, 3, 2},
    {2, 2, 4, 2}, {5, 3, 3, 1}, {2, 0, 4, 2}, {6, 4, 4, 4}, {3, 4, 5, 4}, {6, 2, 6, 4}, {6, 4, 4, 4},
    {4, 5, 4, 3}, {4, 3, 4, 1}, {4, 0, 4, 2},
};

// After removing D4 first: 17 captures into a position where no capture is left, 15 pegs on the board.
inline const std::vector<Jump> losing_jumps = {
    {5, 3, 3, 3}, {2, 3, 4, 3}, {4, 1, 2, 3}, {3, 0, 3, 2}, {1, 3, 3, 1}, {1, 2, 3, 0},
    {6, 3, 4, 1}, {4, 5, 6, 3}, {3, 5, 3, 3}, {3, 0, 5, 2}, {2, 3, 4, 1}, {5, 2, 3, 0},
    {4, 4, 2, 2}, {4, 2, 4, 4}, {2, 5, 2, 3}, {1, 4, 3, 2}, {3, 1, 3, 3},
};

// A running automatic replay left alone for `count` lapses of `seconds`:
// the poll before each lapse finds no key, and the lapse passes whole.
inline void script_lapses(int count, int seconds) {
    for (int i = 0; i < count; ++i) {
        scripted::pass_ms(0);
        scripted::pass_ms(static_cast<uint32_t>(seconds) * 1000);
    }
}

inline std::string cell_name(int16_t row, int16_t col) {
    return {static_cast<char>('A' + row), static_cast<char>('1' + col)};
}
