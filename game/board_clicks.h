// The board and the moves list under the mouse: the keys a click on a cell or
// a turn of the wheel over the list stands for (console/clicks.h).
#pragma once

#include <cstdint>
#include <vector>

#include "console/clicks.h"
#include "console/keyboard.h"

// The arrows that take the cursor from one cell of the cross to another, the
// shortest way over the cross's cells (the only ones the cursor stands on).
std::vector<KeyCode> cursor_path(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col);

// A click on a cell: the cursor there from where it is, and then the key.
ClickMap cell_clicks(int16_t cursor_row, int16_t cursor_col, KeyCode then);

// The wheel over the moves list: back for a move back, forward for one forward.
void add_moves_list_wheel(ClickMap& clicks, KeyCode back, KeyCode forward);
