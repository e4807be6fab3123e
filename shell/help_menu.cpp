#include "shell/help_menu.h"

#include <algorithm>

#include "console/screen.h"
#include "console/status.h"
#include "console/widgets/vertical_menu.h"
#include "shell/help_pages.h"
#include "shell/submenus.h"

namespace {

const char* const help_items[help_item_count + 1] = {">Objetivo del programa", ">Manejo de las opciones",
                                                     ">Contactar con el autor", ">Teclas PC y teclas QL",
                                                     nullptr};

constexpr int help_items_column = 29;

// No box around it: the introduction above says what it is. Two blank rows
// under the introduction, a row per topic, as wide as the widest label.
Rect help_items_window() {
    int top = help_introduction.first_row + count_items(help_introduction.lines) + 2;
    int width = 0;
    for (int i = 0; i < help_item_count; ++i)
        width = std::max(width, static_cast<int>(make_item_label(help_items[i]).size()));
    return {top, help_items_column, top + help_item_count - 1, help_items_column + width - 1};
}

void show_page(const HelpPage& page) { show_help_page(page.lines, page.first_row, page.column); }

// The page is what the player reads while it waits for a key: the focus on
// its first line, saying all it shows.
Focus page_focus(const HelpPage& page) {
    Rect shown = {page.first_row, page.column, page.first_row + count_items(page.lines) - 1, screen_cols - 1};
    return {page.first_row, page.column, screen_words(shown)};
}

}  // namespace

void show_help_page(const char* const* lines, int first_row, int column) {
    console_set_background(colour_black);
    console_set_foreground(colour_light_grey);
    for (int i = 0; lines[i] != nullptr; ++i) put_text_at(first_row + i, column, lines[i]);
}

void help_menu() {
    int32_t highlighted = 1;
    for (;;) {
        fill_rect(colour_black, work_area);
        show_page(help_introduction);
        int32_t chosen = vertical_menu(help_items_window(), help_items, highlighted);
        fill_rect(colour_black, work_area);
        if (chosen == 0) return;
        show_page(help_pages[chosen - 1]);
        press_any_key_under(page_focus(help_pages[chosen - 1]));
        // The next topic comes up highlighted, so the pages read in order with ENTER alone.
        highlighted = chosen < help_item_count ? chosen + 1 : 1;
    }
}
