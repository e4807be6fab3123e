/*
 * Lists the screens that read keys, each with its keys, its hints and the exceptions between them,
 * and flattens that list into the key codes the program reads. The keys are drawn from the binding
 * tables themselves, so a key added to a table listed here reaches program_keys with no change in
 * this file.
 */
#include "shell/screens.h"

#include <algorithm>

#include "console/status.h"
#include "console/widgets/field_editors.h"
#include "console/widgets/menu.h"
#include "console/widgets/menu_bar.h"
#include "console/widgets/vertical_menu.h"
#include "game/screen_keys.h"

namespace {

// A binding whose first code is 0 has no key to list and is skipped; the rest keep the table's
// order.
template <typename Action, std::size_t N>
std::vector<Key> records_of(const KeyBinding<Action> (&table)[N]) {
    std::vector<Key> keys;
    for (const KeyBinding<Action>& binding : table)
        if (binding.key.codes[0] != 0) keys.push_back(binding.key);
    return keys;
}

// Every menu ends on ENTER and ESC, then reads its own keys.
template <typename Action, std::size_t N>
std::vector<Key> menu_records_of(const KeyBinding<Action> (&table)[N]) {
    // The ending keys go first; one that the menu's own table repeated would stand here twice, and
    // program_keys would drop the repeat.
    std::vector<Key> keys = records_of(menu_ending_bindings);
    for (const Key& key : records_of(table)) keys.push_back(key);
    return keys;
}

// Both exception lists stay empty, so a replay screen's hints have to name exactly the keys it
// reads.
ScreenKeys replay_screen(std::string_view name, const ReplayScreen& screen) {
    return {name, records_of(screen.keys), screen.hints, {}, {}};
}

}  // namespace

const std::vector<ScreenKeys>& program_screens() {
    // Built on the first call and kept from then on, so the reference returned stays valid for
    // later callers.
    static const std::vector<ScreenKeys> screens = {
        {"menu bar", menu_records_of(menu_bar_bindings), {menu_choose_hint, menu_bar_hint}, {}, {}},
        {"vertical menu",
         menu_records_of(menu_column_bindings),
         {menu_choose_hint, menu_column_hint},
         {},
         {}},
        {"scrolling list", menu_records_of(menu_list_bindings), {menu_choose_hint, menu_list_hint}, {}, {}},
        {"yes/no question", records_of(yes_no_bindings), {{}, yes_no_hint}, {}, {}},
        {"error", records_of(error_bindings), {{}, error_hint}, {}, {}},
        {"text editor",
         records_of(text_editor_bindings),
         text_editor_hints,
         {key_up, key_down},
         {key_home, key_end}},
        {"number editor", records_of(number_editor_bindings), number_editor_hints, {}, {}},
        {"play", records_of(play_keys), play_hints, {}, {}},
        {"move zero", records_of(move_zero_keys), move_zero_hints, {}, {}},
        {"destination", records_of(destination_keys), destination_hints, {}, {}},
        replay_screen("replay paused", replay_paused),
        replay_screen("replay running", replay_running),
        replay_screen("replay automatic at the end", replay_automatic_final),
        replay_screen("replay by hand at the start", replay_initial),
        replay_screen("replay by hand between moves", replay_between),
        replay_screen("replay by hand at the end", replay_manual_final),
    };
    return screens;
}

// A key may carry several codes, such as 'p' and 'P', with 0 in the unused places. Each code is
// kept where it first turns up: ESC ends all three menus, yet is listed once.
std::vector<KeyCode> program_keys() {
    std::vector<KeyCode> keys;
    for (const ScreenKeys& screen : program_screens())
        for (const Key& key : screen.keys)
            for (KeyCode code : key.codes)
                if (code != 0 && std::find(keys.begin(), keys.end(), code) == keys.end())
                    keys.push_back(code);
    return keys;
}
