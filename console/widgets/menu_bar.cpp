#include "console/widgets/menu_bar.h"

#include "console/screen.h"
#include "console/status.h"

namespace {

MenuItemSpot bar_spot(const Menu& menu, int32_t item) {
    return {menu.top, menu.columns[item - 1], menu.labels[item - 1]};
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
    return menu_bar_run(menu, initial, menu_choose_hint);
}

void menu_bar_draw(const Menu& menu, int32_t selected, bool highlight) {
    fill_rect(menu.colours.normal_background, menu_window(menu));
    for (int32_t item = 1; item <= menu.item_count; ++item)
        menu_draw_spot(menu, item, bar_spot(menu, item), highlight && item == selected);
}

int32_t menu_bar_run(const Menu& menu, int32_t initial, const HintLine& hint) {
    return menu_line_run(menu, initial, hint,
                         {menu_bar_bindings, menu_bar_hint, menu_bar_draw, bar_spot, bar_clicks});
}
