/*
 * Turns the mouse into keys: a click on a cell becomes the arrows that bring the cursor there and
 * a closing key, and a turn of the wheel over the moves list becomes one key. cell_clicks asks
 * cursor_path for a route to each playable cell from the cursor's present place, so its map is
 * right only until the cursor moves.
 */
#include "game/board_clicks.h"

#include <array>
#include <deque>

#include "game/board.h"
#include "game/board_view.h"
#include "game/panels.h"

namespace {

struct Step {
    KeyCode key;
    int16_t row_delta;
    int16_t col_delta;
};

constexpr Step steps[] = {{key_up, -1, 0}, {key_down, 1, 0}, {key_left, 0, -1}, {key_right, 0, 1}};

}  // namespace

std::vector<KeyCode> cursor_path(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col) {
    // Breadth first from the destination: each cell learns its first step towards it.
    constexpr int cells = board_size * board_size;
    std::array<int, cells> next{};
    next.fill(-1);
    std::array<KeyCode, cells> key{};
    std::deque<int> queue = {cell_index(to_row, to_col)};
    // The destination points to itself, so it no longer counts as unreached and the search does
    // not enter it again.
    next[cell_index(to_row, to_col)] = cell_index(to_row, to_col);
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        for (const Step& step : steps) {
            // The cell from which this step leads to `at`.
            auto row = static_cast<int16_t>(at / board_size - step.row_delta);
            // Row or column may come out as -1 or 7 here; cell_is_playable refuses those before
            // cell_index is used.
            auto col = static_cast<int16_t>(at % board_size - step.col_delta);
            if (!cell_is_playable(row, col) || next[cell_index(row, col)] != -1) continue;
            // The queue hands out cells by distance, so the first step recorded for a cell is on a
            // shortest way and is not replaced.
            next[cell_index(row, col)] = at;
            key[cell_index(row, col)] = step.key;
            queue.push_back(cell_index(row, col));
        }
    }
    std::vector<KeyCode> path;
    if (next[cell_index(from_row, from_col)] == -1) return path;
    // From (2, 1) to (1, 2) this gives right and then up, as (1, 1) is off the cross.
    for (int at = cell_index(from_row, from_col); at != cell_index(to_row, to_col); at = next[at])
        path.push_back(key[at]);
    return path;
}

ClickMap cell_clicks(int16_t cursor_row, int16_t cursor_col, KeyCode then) {
    ClickMap clicks;
    for (int16_t row = 0; row < board_size; ++row) {
        for (int16_t col = 0; col < board_size; ++col) {
            if (!cell_is_playable(row, col)) continue;
            // For the cursor's own cell the path is empty and the click is just the closing key.
            std::vector<KeyCode> keys = cursor_path(cursor_row, cursor_col, row, col);
            keys.push_back(then);
            clicks.left.push_back({cell_area(row, col), std::move(keys)});
        }
    }
    return clicks;
}

void add_moves_list_wheel(ClickMap& clicks, KeyCode back, KeyCode forward) {
    clicks.wheel_up.push_back({frame_area(moves_panel), {back}});
    clicks.wheel_down.push_back({frame_area(moves_panel), {forward}});
}
