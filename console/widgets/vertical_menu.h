// Vertical menus: items one per row in a window. When they fit, a plain
// column whose highlight wraps; otherwise a scrolling list with mark rows,
// PAGE UP and PAGE DOWN, and no wrap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/cp437_text.h"
#include "console/key_bindings.h"
#include "console/widgets/menu.h"

// The keys of a plain column and of a scrolling list, each table with the hint
// line that names its keys and those of every menu (menu_ending_bindings); a
// key of a menu's set that its table lacks is a hotkey letter.
inline constexpr StepBindings menu_column_bindings = {{named_key::up, StepAction::previous},
                                                      {named_key::down, StepAction::next}};

inline constexpr HintLine menu_column_hint = {{named_key::enter, ": acepta. "},
                                              {named_key::esc, ": anula. "},
                                              {named_key::up, ", "},
                                              {named_key::down, ": mueve"}};

enum class ListAction { previous, next, page_back, page_forward, hotkey };

inline constexpr KeyBinding<ListAction> menu_list_bindings[] = {
    {named_key::up, ListAction::previous},
    {named_key::down, ListAction::next},
    {named_key::page_up, ListAction::page_back},
    {named_key::page_down, ListAction::page_forward},
};

inline constexpr HintLine menu_list_hint = {
    {named_key::enter, ": acepta. "}, {named_key::esc, ": anula. "}, {named_key::up, ", "},
    {named_key::down, ", "},          {named_key::page_up, ", "},    {named_key::page_down, ": mueve"}};

// The chosen item from 1, or 0 after ESC.
int32_t vertical_menu(Rect window, const char* const* items, int32_t initial);

// A menu written as rows of label and action, item n the row n - 1: its
// labels, ended by nullptr, for vertical_menu, and the rows as many as the
// items a box around them holds.
template <typename Action>
struct MenuRow {
    const char* label;
    Action action;
};

template <typename Action, std::size_t N>
constexpr std::array<const char*, N + 1> menu_labels(const MenuRow<Action> (&rows)[N]) {
    std::array<const char*, N + 1> labels{};
    for (std::size_t i = 0; i < N; ++i) labels[i] = rows[i].label;
    return labels;
}

template <typename Action, std::size_t N>
constexpr int menu_row_count(const MenuRow<Action> (&)[N]) {
    return static_cast<int>(N);
}

void menu_column_draw(const Menu& menu, int32_t selected, bool highlight);
int32_t menu_column_run(const Menu& menu, int32_t initial, const HintLine& hint);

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
int32_t menu_list_run(const Menu& menu, int32_t initial, const HintLine& hint);
