/*
 * Runs a menu of one item per row, as a plain column when the items fit and as a scrolling list
 * when they do not. The column hands its drawing and click functions to the shared wrapping loop.
 * The list keeps a selection and a window of shown items that move together: each key takes the
 * highlight off, shifts the window by a one-row scroll or a full redraw if needed, then highlights
 * the new selection.
 */
#include "console/widgets/vertical_menu.h"

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "console/status.h"

namespace {

// Built from the same table that list_move looks keys up in, so a key bound there is both read and
// acted on.
constexpr auto list_keys = key_set_of(menu_list_bindings);

int bottom_row(const Menu& menu) { return menu_window(menu).bottom; }

// The window's rows from first to last.
Rect window_rows(const Menu& menu, int first, int last) {
    Rect rows = menu_window(menu);
    rows.top = first;
    rows.bottom = last;
    return rows;
}

void draw_item(const Menu& menu, int32_t item, int row, bool selected) {
    std::string text;
    menu_item_text(menu, item, text);
    if (selected)
        menu_draw_item_selected(menu, item, row, menu.left, text);
    else
        menu_draw_item(menu, item, row, menu.left, text);
}

void clear_window_row(const Menu& menu, int row) {
    fill_rect(menu.colours.normal_background, window_rows(menu, row, row));
}

// The first and last rows stay put: they hold the marks or the ends of the list.
void scroll_back(const Menu& menu, MenuListWindow& window) {
    --window.first;
    --window.last;
    console_set_background(menu.colours.normal_background);
    scroll_rect(scroll_down, 1, window_rows(menu, menu.top + 1, bottom_row(menu) - 1));
    // The window has just left the end of the list: the bottom row held the last item and now
    // takes the marks.
    if (window.last == menu.item_count - 1) menu_draw_marks(menu, bottom_row(menu), mark_down);
    // The top row hides the window's first item behind marks, so the row below shows the second:
    // going from 6-10 to 5-9, that is item 6.
    draw_item(menu, window.first + 1, menu.top + 1, false);
    // Item 1 is back in view, so its row stops being a mark row. The marks fill the width and a
    // label may not, hence the clearing.
    if (window.first == 1) {
        clear_window_row(menu, menu.top);
        draw_item(menu, 1, menu.top, false);
    }
}

void scroll_forward(const Menu& menu, MenuListWindow& window) {
    ++window.first;
    ++window.last;
    console_set_background(menu.colours.normal_background);
    scroll_rect(scroll_up, 1, window_rows(menu, menu.top + 1, bottom_row(menu) - 1));
    if (window.first == 2) menu_draw_marks(menu, menu.top, mark_up);
    // Drawn unselected even when it is the new selection: menu_list_run highlights that one after
    // the move.
    draw_item(menu, window.last - 1, bottom_row(menu) - 1, false);
    if (window.last == menu.item_count) {
        clear_window_row(menu, bottom_row(menu));
        draw_item(menu, window.last, bottom_row(menu), false);
    }
}

// A list does not wrap: a step or a page past either end is refused.
bool goes_past_an_end(const Menu& menu, ListAction action, int32_t selected) {
    bool back = action == ListAction::previous || action == ListAction::page_back;
    bool forward = action == ListAction::next || action == ListAction::page_forward;
    // Only a move starting on the end item is refused. A page back from item 3 that overshoots
    // stops at item 1 without a beep.
    return (back && selected == 1) || (forward && selected == menu.item_count);
}

// Moves the selection of a scrolling list by the key; true when a hotkey chose
// an item that can be chosen.
bool list_move(const Menu& menu, KeyCode key, int32_t& selected, MenuListWindow& window) {
    const int32_t h = menu.height;
    // Below 3 rows the mark rows leave nothing between them to scroll or page
    // over: such a window moves by whole redraws, one item per page.
    const bool scrolls = h >= 3;
    // The two mark rows show no items, so a page is the rows between them: 8 in a window of 10.
    const int32_t page = std::max(h - 2, 1);
    auto redraw = [&] {
        window = menu_list_window(menu, selected);
        menu_list_draw(menu, selected, true);
    };
    ListAction action = action_of(menu_list_bindings, key, ListAction::hotkey);
    if (goes_past_an_end(menu, action, selected)) {
        refusal_beep();
        return false;
    }
    switch (action) {
        case ListAction::previous:
            // The window scrolls only when the selection passes its middle, so the highlight stays
            // there until an end of the list is in view. With 5 rows showing 6 to 10, going from 8
            // to 7 gives 10 - 7 = 3 > 2, and the window becomes 5 to 9.
            --selected;
            if (!scrolls)
                redraw();
            else if (window.first > 1 && window.last - selected > h / 2)
                scroll_back(menu, window);
            break;
        case ListAction::next:
            ++selected;
            if (!scrolls)
                redraw();
            else if (window.last < menu.item_count && selected - window.first > h / 2)
                scroll_forward(menu, window);
            break;
        case ListAction::page_back:
            selected = std::max(selected - page, 1);
            redraw();
            break;
        case ListAction::page_forward:
            selected = std::min(selected + page, menu.item_count);
            redraw();
            break;
        case ListAction::hotkey:
            if (int32_t found = menu_find_hotkey(menu, key); found != 0) {
                selected = found;
                redraw();
                // The selection has moved to the hotkey's item even when it cannot be chosen; the
                // check then beeps and the menu stays open.
                return menu_item_choosable(menu, selected);
            }
            break;
    }
    return false;
}

Rect item_row(const Menu& menu, int row) { return window_rows(menu, row, row); }

ItemLabelAt column_label_at(const Menu& menu, int32_t item) {
    std::string text;
    menu_item_text(menu, item, text);
    return {menu.top + item - 1, menu.left, text};
}

ClickMap column_clicks(const Menu& menu, int32_t selected) {
    std::vector<MenuItemArea> places;
    for (int32_t item = 1; item <= menu.item_count; ++item)
        places.push_back({item, item_row(menu, menu.top + item - 1)});
    return menu_click_map(menu, selected, places, key_up, key_down);
}

// The shown items, and on the mark rows a page back or forward.
ClickMap list_clicks(const Menu& menu, int32_t selected, const MenuListWindow& window) {
    std::vector<MenuItemArea> places;
    bool marked_above = window.first != 1;
    bool marked_below = window.last != menu.item_count;
    // Items hidden behind marks get no area: with 4 to 8 of 20 items in 5 rows, only 5 to 7 do,
    // and the outer rows type PAGE UP and PAGE DOWN instead.
    for (int32_t item = window.first + (marked_above ? 1 : 0); item <= window.last - (marked_below ? 1 : 0);
         ++item)
        places.push_back({item, item_row(menu, menu.top + item - window.first)});
    ClickMap clicks = menu_click_map(menu, selected, places, key_up, key_down);
    if (marked_above) clicks.left.push_back({item_row(menu, menu.top), {key_page_up}});
    if (marked_below) clicks.left.push_back({item_row(menu, bottom_row(menu)), {key_page_down}});
    return clicks;
}

}  // namespace

int32_t vertical_menu(Rect window, const char* const* items, int32_t initial) {
    Menu menu = menu_create(menu_kind_vertical, window, count_items(items), items);
    // A count equal to the height still fits, so a list run from here has more items than rows, as
    // menu_list_window needs.
    if (menu.item_count > menu.height) return menu_list_run(menu, initial, menu_choose_hint);
    return menu_column_run(menu, initial, menu_choose_hint);
}

void menu_column_draw(const Menu& menu, int32_t selected, bool highlight) {
    fill_rect(menu.colours.normal_background, menu_window(menu));
    for (int32_t item = 1; item <= menu.item_count; ++item)
        draw_item(menu, item, menu.top + item - 1, highlight && item == selected);
}

int32_t menu_column_run(const Menu& menu, int32_t initial, const HintLine& hint) {
    return wrapping_menu_run(
        menu, initial, hint,
        {menu_column_bindings, menu_column_hint, menu_column_draw, column_label_at, column_clicks});
}

// Centres the selection, then shifts the whole window back inside the list. With 20 items and 5
// rows, item 1 gives -1 to 3, moved to 1 to 5; item 19 gives 17 to 21, moved to 16 to 20. Fewer
// items than rows would leave first below 1.
MenuListWindow menu_list_window(const Menu& menu, int32_t selected) {
    MenuListWindow window;
    window.first = selected - menu.height / 2;
    window.last = window.first + menu.height - 1;
    if (window.first < 1) {
        window.last += 1 - window.first;
        window.first = 1;
    }
    if (window.last > menu.item_count) {
        window.first -= window.last - menu.item_count;
        window.last = menu.item_count;
    }
    return window;
}

void menu_list_draw(const Menu& menu, int32_t selected, bool highlight) {
    fill_rect(menu.colours.normal_background, menu_window(menu));
    MenuListWindow window = menu_list_window(menu, selected);
    for (int32_t item = window.first; item <= window.last; ++item) {
        int row = menu.top + item - window.first;
        if (item == window.first && window.first != 1)
            menu_draw_marks(menu, row, mark_up);
        else if (item == window.last && window.last != menu.item_count)
            menu_draw_marks(menu, row, mark_down);
        else
            draw_item(menu, item, row, highlight && item == selected);
    }
}

void menu_draw_marks(const Menu& menu, int row, char mark) {
    console_set_background(menu.colours.normal_background);
    console_set_foreground(menu.colours.mark_colour);
    // console_goto takes the column first and counts from 1; the menu's positions count from 0.
    console_goto(menu.left + 1, row + 1);
    console_put_string(std::string(menu.width, mark));
}

int32_t menu_list_run(const Menu& menu, int32_t initial, const HintLine& hint) {
    if (menu.item_count < 1) return 0;
    std::vector<KeyCode> keys = menu_key_set(menu, list_keys.data());
    show_hints(hint, menu_list_hint);
    int32_t selected = menu_initial_item(menu, initial);
    MenuListWindow window = menu_list_window(menu, selected);
    menu_list_draw(menu, selected, true);
    set_cursor_visible(0);
    std::string text;
    menu_item_text(menu, selected, text);
    // The window is captured by reference, so after a scroll the next wait gets areas for the
    // items now shown.
    auto clicks_of = [&](int32_t item) { return list_clicks(menu, item, window); };
    selected = menu_key_loop(menu, keys.data(), selected, clicks_of, [&](int32_t& item, KeyCode key) {
        // The highlight must come off before list_move, since a scroll moves the cells already on
        // screen and would carry it along. Afterwards item and window may both have changed, so
        // row and text are worked out anew.
        menu_draw_item(menu, item, menu.top + item - window.first, menu.left, text);
        bool chosen = list_move(menu, key, item, window);
        menu_item_text(menu, item, text);
        menu_draw_item_selected(menu, item, menu.top + item - window.first, menu.left, text);
        return chosen;
    });
    clear_status_lines(colour_black);
    return selected;
}
