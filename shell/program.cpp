#include "shell/program.h"

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/widgets/menu_bar.h"
#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "shell/command_line.h"
#include "shell/submenus.h"

namespace {

enum MainItem { item_quit = 1, item_help, item_game, item_file, item_options };

const char* const main_menu_items[] = {">Salida"_cp,  ">Explica"_cp,  ">Juego"_cp,
                                       ">Fichero"_cp, ">Opciones"_cp, nullptr};

// It fills the bar's area: one row inside, the width of the screen.
constexpr Frame menu_bar_frame = {.cell_height = rect_height(menu_bar_area) - 2,
                                  .cell_width = rect_width(menu_bar_area) - 2,
                                  .top = menu_bar_area.top,
                                  .left = menu_bar_area.left};

void draw_fixed_elements() {
    show_title_line("Brincaldo", program_version, "Equipo Brincaldo", "Marzo 1998");
    draw_frame(menu_bar_frame);
}

void clear_work_area() { fill_rect(colour_black, work_area); }

}  // namespace

int program_main() {
    screen_open();
    game_reset();
    game.best_today = 0;
    draw_fixed_elements();
    int32_t highlighted_item = item_game;
    bool running = true;
    while (running) {
        highlighted_item = menu_bar(frame_inside(menu_bar_frame), main_menu_items, highlighted_item);
        switch (highlighted_item) {
            case item_help:
                help_menu();
                break;
            case item_game:
                game_menu();
                break;
            case item_file:
                file_menu();
                break;
            case item_options:
                options_menu();
                break;
            default:  // ESC or ">Salida"
                running = !ask_yes_no("¿Quieres terminar el programa?"_cp);
                highlighted_item = item_quit;
                break;
        }
        clear_work_area();
    }
    screen_close();
    return 0;
}
