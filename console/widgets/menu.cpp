/*
 * Builds menus, draws their items and turns keys and clicks into a chosen item. Items are numbered
 * from 1 while the vectors that describe them start at 0, hence the item - 1 throughout; callers
 * must pass an item that exists. menu_create fills those vectors, and wrapping_menu_run then shows
 * a menu and hands menu_key_loop the keys, the click maps and the step to take for a key. Clicks
 * become the keys that would reach the item, so both ways of choosing share one path.
 */
#include "console/widgets/menu.h"

#include <algorithm>

#include "console/focus.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/text.h"

namespace {

// The hotkey letter of an item, or a blank when it has none.
uint8_t hotkey_letter(const Menu& menu, int32_t item) {
    // A hotkey_pos of 0 means no hotkey, and index 0 of a label is the blank that make_item_label
    // puts first, so no separate test is needed.
    return static_cast<uint8_t>(menu.labels[item - 1][menu.hotkey_pos[item - 1]]);
}

// The hotkey position counts from the start of text, so text must be laid out like the item's
// label, leading blank included. A disabled item gets its own colour and no marked letter.
void draw_item_in(const Menu& menu, int32_t item, int row, int column, std::string_view text,
                  TextColour background, TextColour foreground, TextColour hotkey_colour) {
    bool enabled = menu_item_enabled(menu, item);
    console_set_background(background);
    console_set_foreground(enabled ? foreground : menu.colours.disabled_colour);
    console_goto(column + 1, row + 1);
    put_text_n(text, menu.width);
    if (!enabled) return;
    uint8_t position = menu.hotkey_pos[item - 1];
    if (position != 0) draw_hotkey_letter(row, column + position, text[position], hotkey_colour);
}

}  // namespace

int32_t count_items(const char* const* texts) {
    int32_t count = 0;
    while (texts[count] != nullptr) ++count;
    return count;
}

Menu menu_new() {
    Menu menu;
    menu_set_colours(menu, menu_default_colours);
    return menu;
}

void menu_set_colours(Menu& menu, const MenuColours& colours) { menu.colours = colours; }

Menu menu_create(uint8_t kind, Rect window, int32_t item_count, const char* const* texts) {
    Menu menu = menu_new();
    menu.kind = kind;
    menu.top = static_cast<uint8_t>(window.top);
    menu.left = static_cast<uint8_t>(window.left);
    menu.width = static_cast<uint8_t>(rect_width(window));
    menu.height = static_cast<uint8_t>(rect_height(window));
    menu.item_count = item_count;
    for (int32_t i = 0; i < item_count; ++i) {
        std::string_view text = texts[i];
        menu.enabled.push_back(1);
        // The mark's position counted from 1 is also the index of the letter after it in the
        // label: in "Sa", mark, "lir" the mark is third, and index 3 of " Salir " is the l.
        menu.hotkey_pos.push_back(static_cast<uint8_t>(string_find_char(text, hotkey_mark)));
        menu.labels.push_back(make_item_label(text));
    }
    // A bar's layout measures the labels and writes into columns, so it waits until the labels
    // exist and columns has its size.
    if (kind == menu_kind_bar) {
        menu.columns.assign(item_count > 0 ? item_count : 0, 0);
        menu_layout_bar(menu);
    }
    return menu;
}

Rect menu_window(const Menu& menu) {
    // The last row and column are inside the window: top 5 and height 3 give bottom 7.
    return {menu.top, menu.left, menu.top + menu.height - 1, menu.left + menu.width - 1};
}

std::string make_item_label(std::string_view text) {
    std::string label = " ";
    for (char c : text)
        if (c != hotkey_mark) label += c;
    label += ' ';
    return label;
}

void menu_layout_bar(Menu& menu) {
    auto length_of = [&menu](int32_t item) { return static_cast<int>(menu.labels[item - 1].size()); };
    for (int32_t item = 1; item <= menu.item_count; ++item)
        menu.columns[item - 1] =
            static_cast<uint8_t>(bar_label_column(menu.left, menu.width, menu.item_count, length_of, item));
}

bool menu_item_text(const Menu& menu, int32_t item, std::string& text) {
    text = menu.labels[item - 1];
    return true;
}

bool menu_item_enabled(const Menu& menu, int32_t item) { return menu.enabled[item - 1] != 0; }

// With five items, 0 gives 1 and 9 gives 5. In an empty menu the result is no item, so
// wrapping_menu_run tests for that first.
int32_t menu_initial_item(const Menu& menu, int32_t initial) {
    if (initial < 1) return 1;
    return initial > menu.item_count ? menu.item_count : initial;
}

void menu_draw_item(const Menu& menu, int32_t item, int row, int column, std::string_view text) {
    draw_item_in(menu, item, row, column, text, menu.colours.normal_background,
                 menu.colours.normal_foreground, menu.colours.hotkey_colour);
}

// The chosen item is the focus, from its first letter: what it says.
void menu_draw_item_selected(const Menu& menu, int32_t item, int row, int column, std::string_view text) {
    draw_item_in(menu, item, row, column, text, menu.colours.selected_background,
                 menu.colours.selected_foreground, menu.colours.selected_hotkey_colour);
    // The label may be cut by the menu's width; the focus covers just the cells drawn, and is set
    // after drawing because its words are read from the screen.
    int shown = std::min<int>(static_cast<int>(text.size()), menu.width);
    Rect label = {row, column, row, column + shown - 1};
    set_focus(row, first_shown_column(label), screen_words(label));
}

void draw_hotkey_letter(int row, int column, char letter, TextColour colour) {
    console_set_foreground(colour);
    set_high_intensity(1);
    console_goto(column + 1, row + 1);
    console_put_char(letter);
    // Turned off again so that what is written next is not bright as well.
    set_high_intensity(0);
}

// Copies base up to its closing 0, adds both cases of each hotkey and closes the new set with a 0.
// Letters of disabled items are included, so that pressing one reaches the refusal in
// menu_item_choosable.
std::vector<KeyCode> menu_key_set(const Menu& menu, KeySet base) {
    std::vector<KeyCode> keys;
    for (KeySet key = base; *key != 0; ++key) keys.push_back(*key);
    for (int32_t item = 1; item <= menu.item_count; ++item) {
        uint8_t letter = hotkey_letter(menu, item);
        if (letter == ' ') continue;
        keys.push_back(char_to_lower(letter));
        keys.push_back(char_to_upper(letter));
    }
    keys.push_back(0);
    return keys;
}

ClickMap menu_click_map(const Menu& menu, int32_t selected, const std::vector<MenuItemArea>& places,
                        KeyCode back, KeyCode forward) {
    ClickMap clicks;
    for (const MenuItemArea& place : places) {
        std::vector<KeyCode> keys;
        uint8_t letter = hotkey_letter(menu, place.item);
        // A letter shared by two items finds the first of them, so a click on the second must walk
        // instead: from item 2 to item 4 it types forward twice and then ENTER.
        if (letter != ' ' && menu_find_hotkey(menu, letter) == place.item) {
            keys = {char_to_lower(letter)};
        } else {
            keys = steps_between(selected, place.item, back, forward);
            keys.push_back(key_enter);
        }
        clicks.left.push_back({place.area, std::move(keys)});
    }
    clicks.wheel_up.push_back({menu_window(menu), {back}});
    clicks.wheel_down.push_back({menu_window(menu), {forward}});
    return clicks;
}

// The ending keys are tested before the set, so they end the menu even if the set holds them too.
// With a null set, all other keys get the beep.
MenuKeyRead menu_read_key(KeySet set, const ClickMap& clicks) {
    if (set != nullptr) note_untold_keys(set);
    for (;;) {
        KeyCode key = read_key(clicks);
        int ending = action_of(menu_ending_bindings, key, menu_key_of_set);
        if (ending == menu_key_accept) return {menu_key_accept, key};
        if (ending == menu_key_cancel) return {menu_key_cancel, key};
        if (set != nullptr && key_in_set(key, set)) return {menu_key_of_set, key};
        refusal_beep();
    }
}

int32_t menu_find_hotkey(const Menu& menu, KeyCode key) {
    // Codes from 256 up are not letters. Cut to 8 bits, 321 would become 65 and pass for an A;
    // left whole, it matches no item.
    KeyCode wanted = key < 256 ? char_to_upper(static_cast<uint8_t>(key)) : key;
    for (int32_t item = 1; item <= menu.item_count; ++item) {
        uint8_t letter = hotkey_letter(menu, item);
        if (letter != ' ' && char_to_upper(letter) == wanted) return item;
    }
    return 0;
}

// Beeps on refusal, so call it when the user tries to choose, not merely to ask whether the item
// is enabled.
bool menu_item_choosable(const Menu& menu, int32_t item) {
    if (menu_item_enabled(menu, item)) return true;
    refusal_beep();
    return false;
}

void menu_draw_label_at(const Menu& menu, int32_t item, const ItemLabelAt& label, bool selected) {
    if (selected)
        menu_draw_item_selected(menu, item, label.row, label.column, label.text);
    else
        menu_draw_item(menu, item, label.row, label.column, label.text);
}

int32_t wrapping_menu_run(const Menu& menu, int32_t initial, const HintLine& hint,
                          const WrappingMenu& wrapping) {
    // Leaves before the status lines or the screen are touched; 0 is no item's number.
    if (menu.item_count < 1) return 0;
    const auto step_keys = key_set_of(wrapping.bindings);
    std::vector<KeyCode> keys = menu_key_set(menu, step_keys.data());
    show_hints(hint, wrapping.keys_hint);
    int32_t selected = menu_initial_item(menu, initial);
    wrapping.draw(menu, selected, true);
    set_cursor_visible(0);
    auto clicks_of = [&](int32_t item) { return wrapping.clicks_of(menu, item); };
    selected = menu_key_loop(menu, keys.data(), selected, clicks_of, [&](int32_t& item, KeyCode key) {
        bool chosen = false;
        // The old item loses its highlight here, before item changes, as its number is gone
        // afterwards.
        menu_draw_label_at(menu, item, wrapping.label_at(menu, item), false);
        switch (action_of(wrapping.bindings, key, StepAction::hotkey)) {
            case StepAction::previous:
                item = menu_item_before(menu, item);
                break;
            case StepAction::next:
                item = menu_item_after(menu, item);
                break;
            case StepAction::hotkey:
                // An unknown letter leaves the selection where it is. A disabled item's letter
                // still moves there, but the choice is refused and the menu goes on.
                if (int32_t found = menu_find_hotkey(menu, key); found != 0) {
                    item = found;
                    chosen = menu_item_choosable(menu, item);
                }
                break;
        }
        // Drawn last, and even when nothing moved, since the highlight was removed above; this
        // also puts the focus on the item.
        menu_draw_label_at(menu, item, wrapping.label_at(menu, item), true);
        return chosen;
    });
    clear_status_lines(colour_black);
    return selected;
}
