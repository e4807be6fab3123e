// The main menu bar: its items, and where it lays out their labels, under
// which the submenus open.
#pragma once

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/screen.h"
#include "console/widgets/menu.h"

enum MainItem { item_quit = 1, item_help, item_game, item_file, item_options };

inline constexpr const char* main_menu_items[] = {">Salida"_cp,  ">Explica"_cp,  ">Juego"_cp,
                                                  ">Fichero"_cp, ">Opciones"_cp, nullptr};

// It fills the bar's area: one row inside, the width of the screen.
constexpr Frame menu_bar_frame = {.cell_height = rect_height(menu_bar_area) - 2,
                                  .cell_width = rect_width(menu_bar_area) - 2,
                                  .top = menu_bar_area.top,
                                  .left = menu_bar_area.left};

// The column of the item's label on the bar.
constexpr int main_menu_column(MainItem item) {
    return bar_item_column(frame_inside(menu_bar_frame), main_menu_items, item);
}

// A submenu's box whose inside starts under its item's label.
constexpr int box_left_under(MainItem item) { return main_menu_column(item) - 1; }
