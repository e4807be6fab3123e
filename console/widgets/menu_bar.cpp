#include "console/widgets/menu_bar.h"

#include "console/cp437_text.h"
#include "console/screen.h"
#include "console/status.h"

namespace {

constexpr auto bar_keys = key_set_of(menu_bar_bindings);

void draw_bar_item(const Menu& menu, int32_t item, bool selected) {
    const std::string& label = menu.labels[item - 1];
    int column = menu.columns[item - 1];
    if (selected)
        menu_draw_item_selected(menu, item, menu.top, column, label);
    else
        menu_draw_item(menu, item, menu.top, column, label);
}

ClickMap bar_clicks(const Menu& menu, int32_t selected) {
    std::vector<MenuItemPlace> places;
    for (int32_t item = 1; item <= menu.item_count; ++item) {
        int column = menu.columns[item - 1];
        int width = static_cast<int>(menu.labels[item - 1].size());
        places.push_back({item, {menu.top, column, menu.top, column + width - 1}});
    }
    return menu_click_map(menu, selected, places, key_left, key_right);
}

}  // namespace

int32_t menu_bar(Rect bar, const char* const* items, int32_t initial) {
    Menu menu = menu_create(menu_kind_bar, bar, count_items(items), menu_source_array, {.texts = items});
    return menu_bar_run(menu, initial, "Elige una de las opciones"_cp);
}

void menu_bar_draw(const Menu& menu, int32_t selected, bool highlight) {
    fill_rect(menu.colours.normal_background, menu_window(menu));
    for (int32_t item = 1; item <= menu.item_count; ++item)
        draw_bar_item(menu, item, highlight && item == selected);
}

int32_t menu_bar_run(const Menu& menu, int32_t initial, std::string_view hint) {
    if (menu.item_count < 1) return 0;
    std::vector<KeyCode> keys = menu_key_set(menu, bar_keys.data());
    show_hints(hint, menu_bar_hint);
    int32_t selected = menu_initial_item(menu, initial);
    menu_bar_draw(menu, selected, true);
    set_cursor_visible(0);
    auto clicks_of = [&](int32_t item) { return bar_clicks(menu, item); };
    selected = menu_key_loop(menu, keys.data(), selected, clicks_of, [&](int32_t& item, KeyCode key) {
        bool chosen = false;
        draw_bar_item(menu, item, false);
        switch (action_of(menu_bar_bindings, key, BarAction::hotkey)) {
            case BarAction::previous:
                item = menu_item_before(menu, item);
                break;
            case BarAction::next:
                item = menu_item_after(menu, item);
                break;
            case BarAction::hotkey:
                if (int32_t found = menu_find_hotkey(menu, key); found != 0) {
                    item = found;
                    chosen = menu_item_choosable(menu, item);
                }
                break;
        }
        draw_bar_item(menu, item, true);
        return chosen;
    });
    clear_status_lines(colour_black);
    return selected;
}
