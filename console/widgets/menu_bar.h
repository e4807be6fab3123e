// The one-row menu bar: items side by side, LEFT and RIGHT move, ENTER or a
// hotkey letter chooses, ESC cancels.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/widgets/menu.h"

// The chosen item from 1, or 0 after ESC.
// The bar is one row of the screen.
int32_t menu_bar(Rect bar, const char* const* items, int32_t initial);

void menu_bar_draw(const Menu& menu, int32_t selected, bool highlight);
int32_t menu_bar_run(const Menu& menu, int32_t initial, std::string_view hint);
