// The one-row menu bar: items side by side, LEFT and RIGHT move, ENTER or a
// hotkey letter chooses, ESC cancels.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/cp437_text.h"
#include "console/key_bindings.h"
#include "console/widgets/menu.h"

// The bar's own keys, and beside them the hint line that names them with the
// keys of every menu (menu_ending_bindings).
inline constexpr StepBindings menu_bar_bindings = {{named_key::left, StepAction::previous},
                                                   {named_key::right, StepAction::next}};

inline constexpr HintLine menu_bar_hint = {{named_key::enter, ": acepta. "},
                                           {named_key::esc, ": anula. "},
                                           {named_key::left, ", "},
                                           {named_key::right, ": mueve"}};

// The chosen item from 1, or 0 after ESC.
// The bar is one row of the screen.
int32_t menu_bar(Rect bar, const char* const* items, int32_t initial);

void menu_bar_draw(const Menu& menu, int32_t selected, bool highlight);
int32_t menu_bar_run(const Menu& menu, int32_t initial, const HintLine& hint);
