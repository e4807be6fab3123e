/*
 * Runs the program from start-up to exit: it opens the screen, resets the game, then goes between
 * the menu bar and the submenu picked until the user confirms leaving. The title line and the
 * bar's frame are drawn once, before the loop, so a submenu has to keep to the work area, which is
 * wiped after each one.
 */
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
#include "shell/main_menu.h"
#include "shell/screens.h"
#include "shell/submenus.h"

namespace {

void draw_fixed_elements() {
    show_title_line("Brincaldo", program_version, "Equipo Brincaldo", "Marzo 1998");
    draw_frame(menu_bar_frame);
}

void clear_work_area() { fill_rect(colour_black, work_area); }

}  // namespace

int program_main() {
    // Told first, so the keys are known before any menu reads one.
    tell_keys_read(program_keys());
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
                // If the user stays, the bar reopens on this item, even when ESC brought the
                // question up.
                highlighted_item = item_quit;
                break;
        }
        clear_work_area();
    }
    screen_close();
    return 0;
}
