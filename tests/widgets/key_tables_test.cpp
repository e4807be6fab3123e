// Every key that a screen's hint line names is one the screen takes: a key
// named there but missing from the table would only beep.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/hint_keys.h"
#include "console/key_bindings.h"
#include "console/status.h"
#include "console/widgets/field_editors.h"
#include "console/widgets/menu.h"
#include "console/widgets/menu_bar.h"
#include "console/widgets/vertical_menu.h"

namespace {

// Flattens a table into the key codes it takes, in table order. A binding can hold several codes;
// a 0 among them is an empty slot and is left out.
template <typename Action, std::size_t N>
std::vector<KeyCode> keys_of(const KeyBinding<Action> (&bindings)[N]) {
    std::vector<KeyCode> keys;
    for (const KeyBinding<Action>& binding : bindings)
        for (KeyCode code : binding.key.codes)
            if (code != 0) keys.push_back(code);
    return keys;
}

// Every menu ends on ENTER and ESC, then its own keys.
template <typename Action, std::size_t N>
std::vector<KeyCode> menu_keys_of(const KeyBinding<Action> (&bindings)[N]) {
    std::vector<KeyCode> keys = keys_of(menu_ending_bindings);
    for (KeyCode key : keys_of(bindings)) keys.push_back(key);
    return keys;
}

// One screen's hint lines set against the keys that its table takes.
struct ScreenKeys {
    const char* screen;
    std::vector<const char*> hints;
    std::vector<KeyCode> taken;
    // The exceptions, in the order in which the hints name them, since the two lists are compared
    // element by element. An exception that the table later comes to take fails the test too, and
    // has to be removed here.
    std::vector<KeyCode> named_but_not_taken;
};

}  // namespace

TEST(KeyTables, EveryKeyAHintNamesIsInItsTable) {
    const ScreenKeys screens[] = {
        // The field is one row: CURSOR moves along it only.
        {"text editor",
         {text_editor_hints[0], text_editor_hints[1]},
         keys_of(text_editor_bindings),
         {key_up, key_down}},
        {"number editor",
         {number_editor_hints[0], number_editor_hints[1]},
         keys_of(number_editor_bindings),
         {}},
        {"yes/no question", {yes_no_hint}, keys_of(yes_no_bindings), {}},
        {"error", {error_hint}, keys_of(error_bindings), {}},
        {"menu bar", {menu_bar_hint}, menu_keys_of(menu_bar_bindings), {}},
        {"vertical menu", {menu_column_hint}, menu_keys_of(menu_column_bindings), {}},
        {"scrolling list", {menu_list_hint}, menu_keys_of(menu_list_bindings), {}},
    };
    for (const ScreenKeys& s : screens) {
        SCOPED_TRACE(s.screen);
        std::vector<KeyCode> not_taken;
        int names = 0;
        for (const char* line : s.hints) {
            for (const HintKey& name : hint_keys(line)) {
                ++names;
                // One name can stand for several keys, and each is looked up by itself: for CURSOR
                // in the text editor, up and down are missing from the table and go into
                // not_taken, while left and right are found.
                for (KeyCode key : name.keys)
                    if (std::find(s.taken.begin(), s.taken.end(), key) == s.taken.end())
                        not_taken.push_back(key);
            }
        }
        EXPECT_GT(names, 0) << "a hint that names no key checks nothing";
        // The check goes one way only: a key that the table takes but no hint names passes
        // unnoticed.
        EXPECT_EQ(not_taken, s.named_but_not_taken);
    }
}
