// Vertical menus: items one per row in a window. When they fit, a plain
// column whose highlight wraps; otherwise a scrolling list with mark rows,
// PAGE UP and PAGE DOWN, and no wrap.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/widgets/menu.h"

// The chosen item from 1, or 0 after ESC.
int32_t vertical_menu(Rect window, const char* const* items, int32_t initial);

void menu_column_draw(const Menu& menu, int32_t selected, bool highlight);
int32_t menu_column_run(const Menu& menu, int32_t initial, std::string_view hint);

// The items a scrolling list shows, first to last.
struct MenuListWindow {
    int32_t first = 1;
    int32_t last = 1;
};

constexpr char mark_up = 24;    // ↑
constexpr char mark_down = 25;  // ↓

MenuListWindow menu_list_window(const Menu& menu, int32_t selected);
void menu_list_draw(const Menu& menu, int32_t selected, bool highlight);
void menu_draw_marks(const Menu& menu, int row, char mark);
int32_t menu_list_run(const Menu& menu, int32_t initial, std::string_view hint);
