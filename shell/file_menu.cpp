#include <string>
#include <string_view>
#include <utility>

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/widgets/field_editors.h"
#include "console/widgets/vertical_menu.h"
#include "game/game.h"
#include "game/game_file.h"
#include "shell/submenus.h"

namespace {

enum FileItem { item_read = 1, item_save, item_directory, item_extension };

const char* const file_menu_items[] = {">Leer", ">Grabar", ">Directorio", ">Extensión"_cp, nullptr};

// Too wide to open under its label on the main bar (it would pass the
// screen's edge), the box keeps a place of its own, left of it.
constexpr Frame file_menu_frame = {.cell_height = 4, .cell_width = 39, .top = work_area.top, .left = 20};
// The items take the left of the box; the directory and the extension are
// shown beside their items, the last two, in the rest of it.
constexpr int settings_column = 35;
constexpr Rect file_items_window = [] {
    Rect window = frame_inside(file_menu_frame);
    window.right = settings_column - 1;
    return window;
}();
constexpr int directory_row = file_items_window.top + item_directory - 1;
constexpr int extension_row = file_items_window.top + item_extension - 1;
constexpr Rect settings_area = {.top = directory_row,
                                .left = settings_column,
                                .bottom = extension_row,
                                .right = frame_inside(file_menu_frame).right};
// Below the box, where the dialogs go.
constexpr Rect dialog_area = {.top = frame_area(file_menu_frame).bottom + 1,
                              .left = 0,
                              .bottom = work_area.bottom,
                              .right = screen_cols - 1};

// A blank row under the menu's box. Inside it, the prompt on the second row
// and the field two rows below, from the same column; the file name's longer
// prompt starts two columns further left.
constexpr Frame file_dialog_frame = {
    .cell_height = 5, .cell_width = 35, .top = dialog_area.top + 1, .left = 22};
constexpr int dialog_prompt_row = frame_inside(file_dialog_frame).top + 1;
constexpr int dialog_field_row = dialog_prompt_row + 2;
constexpr int dialog_prompt_column = frame_inside(file_dialog_frame).left + 5;
constexpr int dialog_field_column = dialog_prompt_column;
constexpr int name_prompt_column = dialog_prompt_column - 2;

constexpr int longest_directory = 24;
constexpr int longest_extension = 3;

void show_file_settings() {
    fill_rect(colour_black, settings_area);
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    put_text_at(directory_row, settings_area.left, game_directory);
    put_text_at(extension_row, settings_area.left, game_extension);
}

// The dialog of the three questions, opening on the current text.
EditedText ask_in_dialog(std::string_view prompt, int prompt_column, std::string_view current, int longest) {
    draw_frame(file_dialog_frame);
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    put_text_at(dialog_prompt_row, prompt_column, prompt);
    Rect prompt_row = frame_inside(file_dialog_frame);
    prompt_row.top = prompt_row.bottom = dialog_prompt_row;
    return edit_text(
        current,
        {.row = dialog_field_row, .column = dialog_field_column, .width = longest, .prompt = prompt_row});
}

EditedText ask_directory(std::string_view current) {
    return ask_in_dialog("Escribe el directorio:", dialog_prompt_column, current, longest_directory);
}

EditedText ask_extension(std::string_view current) {
    return ask_in_dialog("Escribe la extensión:"_cp, dialog_prompt_column, current, longest_extension);
}

EditedText ask_file_name(std::string_view current) {
    return ask_in_dialog("Escribe el nombre del fichero:", name_prompt_column, current,
                         longest_game_file_name);
}

// Asks with the setting's text; true when the user accepted, and the setting then holds the answer.
bool accepted_into(std::string& setting, EditedText (*ask)(std::string_view)) {
    EditedText answer = ask(setting);
    if (answer.accepted) setting = std::move(answer.text);
    return answer.accepted;
}

}  // namespace

void read_game_asking_name() {
    if (accepted_into(game_file_name, ask_file_name))
        load_game_file(game_directory, game_file_name, game_extension);
}

void save_game_asking_name() {
    if (game.record.last == -1)
        show_error(no_moves_message);
    else if (accepted_into(game_file_name, ask_file_name))
        save_game_file(game_directory, game_file_name, game_extension);
}

void file_menu() {
    draw_frame(file_menu_frame);
    int32_t highlighted = item_read;
    bool settings_due = true;
    do {
        if (settings_due) show_file_settings();
        settings_due = false;
        highlighted = vertical_menu(file_items_window, file_menu_items, highlighted);
        switch (highlighted) {
            case item_read:
                read_game_asking_name();
                break;
            case item_save:
                save_game_asking_name();
                break;
            case item_directory:
                settings_due = accepted_into(game_directory, ask_directory);
                break;
            case item_extension:
                settings_due = accepted_into(game_extension, ask_extension);
                break;
        }
        fill_rect(colour_black, dialog_area);
    } while (highlighted != 0);
}
