/*
 * Runs the Options submenu and its two settings, the sound and the replay lapse. Each choice is
 * stored straight into the program's variable, and the menu then comes back on the same row until
 * vertical_menu returns 0. The lapse dialog is laid out at compile time from its frame and its
 * prompt, so moving the box or rewording the prompt moves the field with them.
 */
#include "shell/options_menu.h"

#include <iterator>
#include <string_view>

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/widgets/field_editors.h"
#include "console/widgets/vertical_menu.h"
#include "game/replay.h"
#include "shell/main_menu.h"
#include "shell/submenus.h"

namespace {

enum class OptionsAction { sound, lapse };

// Labels and actions share a row, so a row moved or added keeps its own action.
constexpr MenuRow<OptionsAction> options_rows[] = {{">Sonido", OptionsAction::sound},
                                                   {">Lapso", OptionsAction::lapse}};
constexpr auto options_labels = menu_labels(options_rows);

constexpr Frame options_frame = {.cell_height = menu_row_count(options_rows),
                                 .cell_width = 8,
                                 .top = work_area.top,
                                 .left = box_left_under(item_options)};
constexpr Frame lapse_frame = {.cell_height = 6, .cell_width = 30, .top = 10, .left = 25};

// The prompt from the top of the box's inside, a blank column in; the field a
// blank row below it, a blank column past the end of its last line.
constexpr std::string_view lapse_prompt[] = {"Fija el lapso entre dos", "movimientos en la repetición"_cp,
                                             "automática:"_cp};
constexpr int lapse_prompt_row = frame_inside(lapse_frame).top;
constexpr int lapse_prompt_column = frame_inside(lapse_frame).left + 1;
constexpr int lapse_prompt_rows = static_cast<int>(std::size(lapse_prompt));
// The size serves as a width because the text has one byte per character in code page 437:
// "automática:" gives 11, where UTF-8 would give 12.
constexpr int lapse_prompt_last_width = static_cast<int>(lapse_prompt[lapse_prompt_rows - 1].size());
// With the box at row 10, column 25, its inside starts at 11, 26 and the prompt at 11, 27. Three
// lines and a blank row put the field on row 15, and 27 + 11 + 1 puts it at column 39.
constexpr Field lapse_field = {.row = lapse_prompt_row + lapse_prompt_rows + 1,
                               .column = lapse_prompt_column + lapse_prompt_last_width + 1,
                               .width = 2,
                               .prompt = {.top = lapse_prompt_row,
                                          .left = lapse_prompt_column,
                                          .bottom = lapse_prompt_row + lapse_prompt_rows - 1,
                                          .right = frame_inside(lapse_frame).right}};

// Either answer replaces the setting: a no turns the sound off, whatever it was before.
void ask_sound() { sound_on = ask_yes_no("¿Quieres tener sonido en el programa?"_cp) ? 1 : 0; }

}  // namespace

void options_menu() {
    draw_frame(options_frame);
    int32_t highlighted = 1;
    for (;;) {
        highlighted = vertical_menu(frame_inside(options_frame), options_labels.data(), highlighted);
        if (highlighted == 0) return;
        switch (options_rows[highlighted - 1].action) {
            case OptionsAction::sound:
                ask_sound();
                break;
            case OptionsAction::lapse:
                ask_replay_lapse();
                break;
        }
    }
}

void ask_replay_lapse() {
    draw_frame(lapse_frame);
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    for (int i = 0; i < lapse_prompt_rows; ++i)
        put_text_at(lapse_prompt_row + i, lapse_prompt_column, lapse_prompt[i]);
    // What edit_number returns is stored as it comes, with no sign here of whether the user
    // accepted.
    replay_lapse = edit_number(replay_lapse, replay_lapse_lowest, replay_lapse_highest, lapse_field);
    fill_rect(colour_black, frame_area(lapse_frame));
}
