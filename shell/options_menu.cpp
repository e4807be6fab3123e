#include "shell/options_menu.h"

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/widgets/field_editors.h"
#include "console/widgets/vertical_menu.h"
#include "game/replay.h"
#include "shell/submenus.h"

namespace {

enum OptionsItem { item_sound = 1, item_lapse };

const char* const options_items[] = {">Sonido", ">Lapso", nullptr};

constexpr Frame options_frame = {.cell_height = 2, .cell_width = 8, .top = 4, .left = 66};
constexpr Frame lapse_frame = {.cell_height = 6, .cell_width = 30, .top = 10, .left = 25};

constexpr int lapse_text_column = 27;
constexpr Field lapse_field = {.row = 15, .column = 39, .width = 2};
constexpr int16_t lapse_lowest = 1;
constexpr int16_t lapse_highest = 10;

void ask_sound() { sound_on = ask_yes_no("¿Quieres tener sonido en el programa?"_cp) ? 1 : 0; }

}  // namespace

void options_menu() {
    draw_frame(options_frame);
    int32_t highlighted = item_sound;
    for (;;) {
        highlighted = vertical_menu(frame_inside(options_frame), options_items, highlighted);
        switch (highlighted) {
            case 0:
                return;
            case item_sound:
                ask_sound();
                break;
            case item_lapse:
                ask_replay_lapse();
                break;
        }
    }
}

void ask_replay_lapse() {
    draw_frame(lapse_frame);
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    put_text_at(11, lapse_text_column, "Fija el lapso entre dos");
    put_text_at(12, lapse_text_column, "movimientos en la repetición"_cp);
    put_text_at(13, lapse_text_column, "automática:"_cp);
    replay_lapse = edit_number(replay_lapse, lapse_lowest, lapse_highest, lapse_field);
    fill_rect(colour_black, frame_area(lapse_frame));
}
