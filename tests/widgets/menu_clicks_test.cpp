// Clicks on menus that the program itself does not have: disabled items,
// lists without hotkeys, hotkeys that two items share.
#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/widgets/vertical_menu.h"
#include "tests/support/fixture.h"

namespace {

using MenuClicks = ScreenTest;

// What a run leaves to be seen or heard. Two runs count as the same only if the choice, the whole
// screen and the tones agree.
struct Outcome {
    int32_t chosen = -1;  // -1: still waiting
    std::string screen;
    std::vector<scripted::Tone> tones;
    bool operator==(const Outcome&) const = default;
};

// Starts each run from a reset machine, so that a run by mouse and one by keys differ only in
// their input. A script that ends before the menu does leaves chosen at -1.
Outcome run_menu(const std::function<int32_t()>& menu, const std::vector<MouseEvent>& mouse,
                 const std::vector<KeyCode>& keys) {
    reset_everything();
    sound_on = 1;
    // Comes before the clicks are queued: a click made before the mouse is asked for is not seen.
    mouse_enable();
    for (const MouseEvent& event : mouse) scripted::mouse(event);
    for (KeyCode key : keys) scripted::key(key);
    Outcome outcome;
    try {
        outcome.chosen = menu();
    } catch (const scripted::ScriptExhausted&) {
    }
    outcome.screen = scripted::screen_dump();
    outcome.tones = scripted::tones();
    return outcome;
}

// A press and its release on the same cell.
std::vector<MouseEvent> click_at(int row, int col) {
    return {{MouseButton::left, true, row, col}, {MouseButton::left, false, row, col}};
}

const char* const game_items[] = {">Empezar", ">Continuar", ">Repetir", ">Borrar mejor", nullptr};
// Uno and Una share the letter u, which picks the upper one.
const char* const shared_letters[] = {">Uno", ">Otro", ">Una", nullptr};
constexpr Rect column_window = {5, 35, 8, 48};
constexpr Rect list_window = {5, 10, 7, 29};

int32_t column_with_repetir_disabled() {
    Menu menu = menu_create(menu_kind_vertical, column_window, 4, game_items);
    // Repetir, the third item, drawn in row 5 + 2 = 7.
    menu.enabled[2] = 0;
    return menu_column_run(menu, 1, "Elige");
}

int32_t column_with_shared_letters() {
    return vertical_menu({column_window.top, column_window.left, column_window.top + 2, column_window.right},
                         shared_letters, 1);
}

// Twenty items, three rows: a mark row above and below the one between.
int32_t list_without_hotkeys() {
    // The pointers are taken in a second loop, once texts has stopped growing, because growth can
    // move the strings and leave earlier pointers dangling.
    std::vector<std::string> texts;
    for (int item = 1; item <= 20; ++item) texts.push_back("Elemento " + std::to_string(item));
    std::vector<const char*> items;
    for (const std::string& text : texts) items.push_back(text.c_str());
    Menu menu = menu_create(menu_kind_vertical, list_window, 20, items.data());
    // Starts on item 5, the one that ENTER, or a click between the marks, chooses.
    return menu_list_run(menu, 5, "Elige");
}

struct Case {
    const char* what;
    std::function<int32_t()> menu;
    std::vector<MouseEvent> mouse;
    std::vector<KeyCode> keys;
};

}  // namespace

TEST_F(MenuClicks, AClickIsTheKeysThatChooseTheItem) {
    // Each click is paired with the keys that must have the same effect. Una needs DOWN, DOWN,
    // ENTER, as its letter would choose Uno. Beside the list there are no keys, so the click must
    // do nothing.
    const Case cases[] = {
        {"a disabled item, refused as its hotkey", column_with_repetir_disabled, click_at(7, 40), {'r'}},
        {"an item whose letter an item above has",
         column_with_shared_letters,
         click_at(7, 40),
         {key_down, key_down, key_enter}},
        {"the first item with that letter", column_with_shared_letters, click_at(5, 40), {'u'}},
        {"the mark row below a list",
         list_without_hotkeys,
         click_at(list_window.bottom, 15),
         {key_page_down}},
        {"the mark row above a list", list_without_hotkeys, click_at(list_window.top, 15), {key_page_up}},
        {"the item between the marks", list_without_hotkeys, click_at(list_window.top + 1, 15), {key_enter}},
        {"beside the list", list_without_hotkeys, click_at(list_window.top + 1, list_window.right + 1), {}},
    };
    for (const Case& c : cases) {
        Outcome by_mouse = run_menu(c.menu, c.mouse, {});
        Outcome by_keys = run_menu(c.menu, {}, c.keys);
        EXPECT_EQ(by_mouse.chosen, by_keys.chosen) << c.what;
        EXPECT_EQ(by_mouse.screen, by_keys.screen) << c.what;
        EXPECT_EQ(by_mouse.tones, by_keys.tones) << c.what;
        if (!c.keys.empty()) {
            // Compares with a run without input; otherwise a click and keys that were both ignored
            // would agree and pass.
            EXPECT_NE(by_mouse, run_menu(c.menu, {}, {})) << c.what << " shows nothing";
        }
    }
}

TEST_F(MenuClicks, AClickBeforeTheProgramAskedForTheMouseIsNeverSeen) {
    reset_everything();
    // No mouse_enable has been called here, so ENTER acts on the starting item as if there had
    // been no click.
    scripted::mouse({MouseButton::left, true, 7, 40});
    scripted::key(key_enter);
    EXPECT_EQ(column_with_repetir_disabled(), 1);
}
