// The menu record shared by the menu bar and the vertical menus: its items,
// their labels and hotkeys, the drawing of one item and the reading of keys.
// Positions are 0-based screen rows and columns; items are numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/clicks.h"
#include "console/console.h"
#include "console/hint_keys.h"
#include "console/key_bindings.h"
#include "console/keyboard.h"
#include "console/screen.h"

constexpr uint8_t menu_kind_bar = 0;
constexpr uint8_t menu_kind_vertical = 1;

struct MenuColours {
    TextColour normal_background = 0;
    TextColour normal_foreground = 0;
    TextColour selected_background = 0;
    TextColour selected_foreground = 0;
    TextColour hotkey_colour = 0;
    TextColour selected_hotkey_colour = 0;
    TextColour disabled_colour = 0;
    TextColour mark_colour = 0;
};

// Grey items on black, the selected one black on grey; green hotkeys, red
// disabled items and scroll marks.
constexpr MenuColours menu_default_colours = {
    .normal_background = colour_black,
    .normal_foreground = colour_light_grey,
    .selected_background = colour_light_grey,
    .selected_foreground = colour_black,
    .hotkey_colour = colour_green,
    .selected_hotkey_colour = colour_green,
    .disabled_colour = colour_red,
    .mark_colour = colour_red,
};

// Built by menu_new or menu_create, which give it the default colours. Its
// items are texts copied into labels, each with its hotkey: no menu of the
// program takes its items from a list of the caller's or writes them on
// demand, so neither way is here, nor further keys that accept or cancel as
// ENTER and ESC do.
struct Menu {
    uint8_t kind = 0;
    uint8_t top = 0;
    uint8_t left = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    MenuColours colours;
    std::vector<std::string> labels;
    int32_t item_count = 0;
    std::vector<uint8_t> enabled;
    std::vector<uint8_t> hotkey_pos;
    std::vector<uint8_t> columns;  // horizontal bar
};

// menu_read_key's results.
constexpr int menu_key_cancel = 0;
constexpr int menu_key_accept = 1;
constexpr int menu_key_of_set = 2;

// The first hint line of the bar and of every vertical menu, above the line
// that names their keys.
inline constexpr const char* menu_choose_hint = "Elige una de las opciones";

// The keys that end every menu, before its own keys are looked at; each
// menu's table and hint are beside it (menu_bar.h, vertical_menu.h).
inline constexpr KeyBinding<int> menu_ending_bindings[] = {{named_key::enter, menu_key_accept},
                                                           {named_key::esc, menu_key_cancel}};

struct MenuKeyRead {
    int result = menu_key_cancel;
    KeyCode key = 0;
};

int32_t count_items(const char* const* texts);

Menu menu_new();
void menu_set_colours(Menu& menu, const MenuColours& colours);

// The menu's items, the first item_count texts, go inside the window, which
// must lie on the screen.
Menu menu_create(uint8_t kind, Rect window, int32_t item_count, const char* const* texts);

// The rows and columns the menu's items take.
Rect menu_window(const Menu& menu);

// A blank, the text without its ">" marks, a blank.
std::string make_item_label(std::string_view text);

// The column of a bar's label from item 1 to count, the labels' lengths given
// by length_of(item): the free width is shared evenly between them, and the
// columns left over are split between the ends, the smaller half first.
template <typename LengthOf>
constexpr int bar_label_column(int left, int width, int32_t count, LengthOf length_of, int32_t item) {
    uint16_t total = 0;
    for (int32_t i = 1; i <= count; ++i) total = static_cast<uint16_t>(total + length_of(i));
    auto free_width = static_cast<int16_t>(width - total);
    // A lone item has no gaps to share: the free width lies around it.
    int16_t gap = count > 1 ? static_cast<int16_t>(int32_t{free_width} / (count - 1)) : int16_t{0};
    auto rest = static_cast<int16_t>(free_width - gap * (count - 1));
    auto column = static_cast<uint8_t>(left + rest / 2);
    for (int32_t i = 1; i < item; ++i) column = static_cast<uint8_t>(column + length_of(i) + gap);
    return column;
}

void menu_layout_bar(Menu& menu);

constexpr char hotkey_mark = '>';

// The length of make_item_label(text).
constexpr int item_label_length(std::string_view text) {
    int length = 2;
    for (char c : text)
        if (c != hotkey_mark) ++length;
    return length;
}

// Where a bar over these texts (ended by nullptr), laid out in that row, shows
// the item's label. The count comes from the array: a compiler may refuse to
// compare a text's address with nullptr in a constant expression.
template <std::size_t N>
constexpr int bar_item_column(Rect bar, const char* const (&texts)[N], int32_t item) {
    auto length_of = [&texts](int32_t i) { return item_label_length(texts[i - 1]); };
    return bar_label_column(bar.left, rect_width(bar), static_cast<int32_t>(N - 1), length_of, item);
}

bool menu_item_text(const Menu& menu, int32_t item, std::string& text);
bool menu_item_enabled(const Menu& menu, int32_t item);

// The item a key loop opens on: the initial one, brought inside 1 to item_count.
int32_t menu_initial_item(const Menu& menu, int32_t initial);

void menu_draw_item(const Menu& menu, int32_t item, int row, int column, std::string_view text);
void menu_draw_item_selected(const Menu& menu, int32_t item, int row, int column, std::string_view text);
void draw_hotkey_letter(int row, int column, char letter, TextColour colour);

// The base keys followed by each hotkey letter in lower and upper case, ended
// by 0.
std::vector<KeyCode> menu_key_set(const Menu& menu, KeySet base);

// Waits for ENTER, ESC or a key of the set (which may be null); every other
// key is refused with a beep. Clicks type keys as the map says.
MenuKeyRead menu_read_key(KeySet set, const ClickMap& clicks = no_clicks());

// The cells an item takes, which a click on chooses it.
struct MenuItemArea {
    int32_t item;
    Rect area;
};

// What a click on a shown item types: its hotkey, as the user would type it,
// when that finds the item; else the steps from the selected item to it (the
// back and forward keys) and ENTER. The wheel over the menu's window steps.
ClickMap menu_click_map(const Menu& menu, int32_t selected, const std::vector<MenuItemArea>& places,
                        KeyCode back, KeyCode forward);

// The first item whose hotkey letter is the key in either case, or 0.
int32_t menu_find_hotkey(const Menu& menu, KeyCode key);

// True when the item can be chosen; otherwise the refusal beep.
bool menu_item_choosable(const Menu& menu, int32_t item);

// One item back or forward, round from the first to the last and back.
constexpr int32_t menu_item_before(const Menu& menu, int32_t item) {
    return item == 1 ? menu.item_count : item - 1;
}
constexpr int32_t menu_item_after(const Menu& menu, int32_t item) {
    return item == menu.item_count ? 1 : item + 1;
}

// The bar and a plain column, the menus that wrap: items in a line, across or
// down, whose keys step one item back or forward, round the ends (a scrolling
// list stops at its ends: menu_list_run). A key of the menu's set that the
// table lacks is a hotkey letter.
enum class StepAction { previous, next, hotkey };
using StepBindings = KeyBinding<StepAction>[2];

// Where such a menu writes an item's label, and the label.
struct ItemLabelAt {
    int row;
    int column;
    std::string text;
};

void menu_draw_label_at(const Menu& menu, int32_t item, const ItemLabelAt& label, bool selected);

// What tells the bar from a column: its keys, the hint line that names them
// with those of every menu (menu_ending_bindings), how it is drawn and what
// clicks on it type.
struct WrappingMenu {
    const StepBindings& bindings;
    const HintLine& keys_hint;
    void (*draw)(const Menu& menu, int32_t selected, bool highlight);
    ItemLabelAt (*label_at)(const Menu& menu, int32_t item);
    ClickMap (*clicks_of)(const Menu& menu, int32_t selected);
};

// The chosen item from 1, or 0 after ESC.
int32_t wrapping_menu_run(const Menu& menu, int32_t initial, const HintLine& hint,
                          const WrappingMenu& wrapping);

// The key loop every menu shares: ENTER takes the selected item when it can be
// chosen, ESC gives 0, and every other key of the set goes to on_key(selected,
// key), which moves the selection and returns true when that key chose the
// item. Clicks type what clicks_of(selected) says.
template <typename ClicksOf, typename OnKey>
int32_t menu_key_loop(const Menu& menu, KeySet keys, int32_t selected, ClicksOf clicks_of, OnKey on_key) {
    for (;;) {
        MenuKeyRead read = menu_read_key(keys, clicks_of(selected));
        if (read.result == menu_key_cancel) return 0;
        if (read.result == menu_key_accept) {
            if (menu_item_choosable(menu, selected)) return selected;
        } else if (on_key(selected, read.key)) {
            return selected;
        }
    }
}
