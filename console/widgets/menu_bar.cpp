/*
 * Runs a one-row menu by handing the shared wrapping loop what sets a bar apart: its keys, hint,
 * drawing, label positions and click areas. Drawing and clicks both place items by the menu's
 * stored columns, so a click matches the label shown. Those columns must be filled before either
 * runs.
 */
#include "console/widgets/menu_bar.h"

#include "console/screen.h"
#include "console/status.h"

namespace {

ItemLabelAt bar_label_at(const Menu& menu, int32_t item) {
    return {menu.top, menu.columns[item - 1], menu.labels[item - 1]};
}

ClickMap bar_clicks(const Menu& menu, int32_t selected) {
    std::vector<MenuItemArea> places;
    for (int32_t item = 1; item <= menu.item_count; ++item) {
        int column = menu.columns[item - 1];
        int width = static_cast<int>(menu.labels[item - 1].size());
        // The right edge is inclusive: a label of 6 cells at column 10 takes columns 10 to 15.
        places.push_back({item, {menu.top, column, menu.top, column + width - 1}});
    }
    return menu_click_map(menu, selected, places, key_left, key_right);
}

}  // namespace

int32_t menu_bar(Rect bar, const char* const* items, int32_t initial) {
    Menu menu = menu_create(menu_kind_bar, bar, count_items(items), items);
    return menu_bar_run(menu, initial, menu_choose_hint);
}

void menu_bar_draw(const Menu& menu, int32_t selected, bool highlight) {
    fill_rect(menu.colours.normal_background, menu_window(menu));
    for (int32_t item = 1; item <= menu.item_count; ++item)
        menu_draw_label_at(menu, item, bar_label_at(menu, item), highlight && item == selected);
}

int32_t menu_bar_run(const Menu& menu, int32_t initial, const HintLine& hint) {
    return wrapping_menu_run(menu, initial, hint,
                             {menu_bar_bindings, menu_bar_hint, menu_bar_draw, bar_label_at, bar_clicks});
}
