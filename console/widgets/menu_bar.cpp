#include "console/widgets/menu_bar.h"

#include "console/cp437_text.h"
#include "console/screen.h"
#include "console/status.h"

namespace {

constexpr KeyCode bar_keys[] = {key_left, key_right, 0};

void draw_bar_item(const Menu& menu, int32_t item, bool selected) {
    const std::string& label = menu.labels[item - 1];
    int column = menu.columns[item - 1];
    if (selected)
        menu_draw_item_selected(menu, item, menu.top, column, label);
    else
        menu_draw_item(menu, item, menu.top, column, label);
}

}  // namespace

int32_t menu_bar(uint8_t row, uint8_t left, uint8_t right, const char* const* items, int32_t initial) {
    Menu menu = menu_create(menu_kind_bar, row, left, row, right, count_items(items), menu_source_array,
                            {.texts = items});
    return menu_bar_run(menu, initial, "Elige una de las opciones"_cp);
}

void menu_bar_draw(const Menu& menu, int32_t selected, bool highlight) {
    fill_rect(menu.normal_background, menu.top, menu.left, menu.top + menu.height - 1,
              menu.left + menu.width - 1);
    for (int32_t item = 1; item <= menu.item_count; ++item)
        draw_bar_item(menu, item, highlight && item == selected);
}

int32_t menu_bar_run(const Menu& menu, int32_t initial, std::string_view hint) {
    if (menu.item_count < 1) return 0;
    std::vector<KeyCode> keys = menu_key_set(menu, bar_keys);
    show_hints(hint, "ENTER: acepta. ESC: anula. IZQUIERDA, DERECHA: mueve"_cp);
    int32_t selected = menu_initial_item(menu, initial);
    menu_bar_draw(menu, selected, true);
    set_cursor_visible(0);
    selected = menu_key_loop(menu, keys.data(), selected, [&](int32_t& selected) {
        bool chosen = false;
        draw_bar_item(menu, selected, false);
        if (last_key == key_left) {
            selected = selected == 1 ? menu.item_count : selected - 1;
        } else if (last_key == key_right) {
            selected = selected == menu.item_count ? 1 : selected + 1;
        } else if (int32_t found = menu_find_hotkey(menu, last_key); found != 0) {
            selected = found;
            chosen = menu_item_choosable(menu, selected);
        }
        draw_bar_item(menu, selected, true);
        return chosen;
    });
    clear_status_lines(colour_black);
    return selected;
}
