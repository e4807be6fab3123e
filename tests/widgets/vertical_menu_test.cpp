/*
 * Runs the menu code against a scripted console: each test queues keys, calls the menu, then reads
 * characters and attributes back from the screen. Where a test wants the screen of a menu still
 * waiting, it queues no key that ends the menu, so the call throws ScriptExhausted and leaves that
 * screen behind. Windows with a row for each item are tested as columns that wrap around; windows
 * with fewer rows are tested as lists that scroll and give their edge rows to arrow marks. Item
 * numbers count from 1, and 0 is the result of ESC.
 */
#include "console/widgets/vertical_menu.h"

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/cp437_text.h"
#include "console/screen.h"
#include "tests/support/fixture.h"
#include "tests/support/refusals.h"

namespace {

using VerticalMenu = ScreenTest;
using ScrollingList = ScreenTest;
using Rows = std::vector<std::string>;

// The character after '>' is the hotkey; the '>' itself takes no cell on the screen. A null
// pointer ends the array.
const char* const game_items[] = {">Empezar", ">Continuar", ">Repetir", ">Borrar mejor", nullptr};
const char* const ten_items[] = {">Uno",   ">Dos",  ">Tres",  ">Cuatro", ">Cinco", ">Seis",
                                 ">Siete", ">Ocho", ">Nueve", ">Diez",   nullptr};
// The labels of ten_items in the same order but without '>', because ten_from compares them with
// text read from the screen.
const char* const ten_names[] = {"Uno",  "Dos",   "Tres", "Cuatro", "Cinco",
                                 "Seis", "Siete", "Ocho", "Nueve",  "Diez"};

// The list window used throughout: 5 rows by 20 columns.
constexpr int list_top = 5, list_left = 10, list_bottom = 9, list_right = 29;

// Keys must be queued before the call, or it throws as soon as the menu asks for one.
int32_t run_ten(int32_t initial) {
    return vertical_menu({list_top, list_left, list_bottom, list_right}, ten_items, initial);
}

std::string trimmed(std::string text) {
    // For a text of blanks only, the search gives npos and this erases everything; below, npos + 1
    // wraps to 0, which is harmless on the empty string.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Each row of a window as "↑" or "↓" for a whole row of red marks, else its
// text without blanks around, with "*" before the highlighted one.
Rows window_rows(int top, int left, int bottom, int right) {
    Rows rows;
    int width = right - left + 1;
    for (int row = top; row <= bottom; ++row) {
        std::string text = row_from(row, left, width);
        bool marks = true;
        for (uint8_t mark : {uint8_t{24}, uint8_t{25}}) {
            // Set again for each mark, since a failed comparison with code 24 would otherwise make
            // code 25 fail too.
            marks = true;
            for (int col = left; col <= right; ++col)
                marks =
                    marks && scripted::cell_char(row, col) == mark && scripted::cell_attr(row, col) == 0x04;
            if (marks) {
                rows.push_back(mark == 24 ? "↑" : "↓");
                break;
            }
        }
        // Still true only if the loop above stopped at a mark and has already added its row.
        if (marks) continue;
        // The left cell is the blank before the label, so it has the plain highlight 0x70; the
        // hotkey's cell next to it has a colour of its own.
        rows.push_back(std::string(scripted::cell_attr(row, left) == 0x70 ? "*" : "").append(trimmed(text)));
    }
    return rows;
}

Rows list_rows() { return window_rows(list_top, list_left, list_bottom, list_right); }

// What a window of h rows over the ten items shows from item first on.
Rows ten_from(int first, int selected, int h = 5) {
    // An arrow hides the item whose row it takes. With first 3 and h 5 the window spans items 3 to
    // 7 but shows ↑, Cuatro, Cinco, Seis, ↓. The selected item must not fall on an arrow row, or
    // no "*" appears.
    Rows rows;
    int last = first + h - 1;
    for (int item = first; item <= last; ++item) {
        if (item == first && first > 1)
            rows.push_back("↑");
        else if (item == last && last < 10)
            rows.push_back("↓");
        else
            rows.push_back(std::string(item == selected ? "*" : "").append(ten_names[item - 1]));
    }
    return rows;
}

}  // namespace

TEST_F(VerticalMenu, ColumnClearsItsWindowAndWaitsWithItsHints) {
    // The filling reaches past the window on all four sides, so the checks below can tell a
    // cleared window from a cleared screen.
    for (int row = 4; row <= 9; ++row) put_text_at(row, 30, std::string(25, '#'));
    EXPECT_THROW(vertical_menu({5, 35, 8, 48}, game_items, 2), scripted::ScriptExhausted);

    EXPECT_EQ(window_rows(5, 35, 8, 48), (Rows{"Empezar", "*Continuar", "Repetir", "Borrar mejor"}));
    EXPECT_EQ(row_from(6, 35, 14), " Continuar    ");
    // The hotkey keeps its foreground, A, under the highlight; only the background changes from 0
    // to 7.
    EXPECT_EQ(scripted::cell_attr(6, 36), 0x7A);
    EXPECT_EQ(scripted::cell_attr(5, 36), 0x0A);
    // The highlight spans a blank, nine letters and a blank, columns 35 to 45, so 46 is the first
    // cell beyond it.
    EXPECT_EQ(scripted::cell_attr(6, 46) >> 4, colour_black) << "the highlight covers the label only";
    EXPECT_EQ(row_from(4, 30, 25), std::string(25, '#'));
    EXPECT_EQ(row_from(7, 30, 25), "##### Repetir      ######");
    EXPECT_EQ(row_from(22, 0, 26), "Elige una de las opciones ");
    EXPECT_EQ(row_from(23, 0, 48), "ENTER: acepta. ESC: anula. ARRIBA, ABAJO: mueve ");
    EXPECT_FALSE(scripted::cursor_visible());
}

TEST_F(VerticalMenu, ColumnWrapsAroundAndHotkeysChooseAtOnce) {
    struct Case {
        int32_t initial;
        std::vector<uint16_t> keys;
        int32_t result;
        Rows rows;
    };
    // The third case goes from 2 to 3, 4 and back to 3. Hotkeys work in either case and need no
    // ENTER. ESC returns 0 but leaves the highlight where it was, here on item 4.
    const Case cases[] = {
        {1, {key_up, key_enter}, 4, {"Empezar", "Continuar", "Repetir", "*Borrar mejor"}},
        {4, {key_down, key_enter}, 1, {"*Empezar", "Continuar", "Repetir", "Borrar mejor"}},
        {2, {key_down, key_down, key_up, key_enter}, 3, {"Empezar", "Continuar", "*Repetir", "Borrar mejor"}},
        {1, {'r'}, 3, {"Empezar", "Continuar", "*Repetir", "Borrar mejor"}},
        {4, {'C'}, 2, {"Empezar", "*Continuar", "Repetir", "Borrar mejor"}},
        {3, {key_down, key_esc}, 0, {"Empezar", "Continuar", "Repetir", "*Borrar mejor"}},
    };
    for (const Case& c : cases) {
        for (uint16_t key : c.keys) scripted::key(key);
        EXPECT_EQ(vertical_menu({5, 35, 8, 48}, game_items, c.initial), c.result) << "initial " << c.initial;
        EXPECT_EQ(window_rows(5, 35, 8, 48), c.rows) << "initial " << c.initial;
        expect_status_lines_blank();
        EXPECT_FALSE(scripted::cursor_visible());
    }

    const char* const options[] = {">Sonido", ">Lapso", nullptr};
    for (uint16_t key : {'l', 'L'}) {
        scripted::key(key);
        EXPECT_EQ(vertical_menu({5, 67, 6, 74}, options, 1), 2);
    }
}

TEST_F(VerticalMenu, ColumnRefusesOtherKeysAndDisabledItemsWithABeep) {
    sound_on = 1;
    Menu menu = menu_create(menu_kind_vertical, {5, 35, 8, 48}, 4, game_items);
    // The array counts from 0, so this disables item 3, Repetir.
    menu.enabled[2] = 0;
    // The first three keys are refused. 'r' beeps but still moves the highlight to item 3, where
    // ENTER is refused as well; that makes five. The cursor then goes down to item 4, which ENTER
    // accepts.
    scripted::keys({key_left, key_page_down, 'x', 'r', key_enter, key_down, key_enter});
    EXPECT_EQ(menu_column_run(menu, 1, "Elige"), 4);
    EXPECT_EQ(scripted::tones(), refusals(5));
    // The blank before the label, the hotkey and the last letter: a disabled item has one colour
    // throughout, its hotkey included.
    for (int col : {35, 36, 42}) EXPECT_EQ(scripted::cell_attr(7, col), 0x04) << col;
}

TEST_F(ScrollingList, OpensWithTheWindowAroundTheInitialItem) {
    struct Case {
        int32_t initial;
        Rows rows;
    };
    // The item opens in the middle row unless the list ends first: for 10 the window stops at
    // items 6 to 10, so Diez takes the last row and there is no ↓.
    for (const Case& c :
         {Case{1, {"*Uno", "Dos", "Tres", "Cuatro", "↓"}}, Case{5, {"↑", "Cuatro", "*Cinco", "Seis", "↓"}},
          Case{10, {"↑", "Siete", "Ocho", "Nueve", "*Diez"}}}) {
        EXPECT_THROW(run_ten(c.initial), scripted::ScriptExhausted);
        EXPECT_EQ(list_rows(), c.rows) << "initial " << c.initial;
    }
    EXPECT_EQ(row_from(23, 0, 62), "ENTER: acepta. ESC: anula. ARRIBA, ABAJO, REPAG, AVPAG: mueve ");
    EXPECT_EQ(row_from(22, 0, 26), "Elige una de las opciones ");
    EXPECT_FALSE(scripted::cursor_visible());
}

TEST_F(ScrollingList, LinesAndPagesMoveTheWindow) {
    struct Case {
        int32_t initial;
        uint16_t key;
        Rows rows;
    };
    // A page is three items, the rows between the two arrows: 3 goes to 6 and 10 to 7. A page that
    // would pass an end stops there, as from 8 to 10 and from 2 to 1.
    for (const Case& c : {Case{5, key_down, {"↑", "Cinco", "*Seis", "Siete", "↓"}},
                          Case{5, key_up, {"↑", "Tres", "*Cuatro", "Cinco", "↓"}},
                          Case{8, key_page_down, {"↑", "Siete", "Ocho", "Nueve", "*Diez"}},
                          Case{10, key_page_up, {"↑", "Seis", "*Siete", "Ocho", "↓"}},
                          Case{2, key_page_up, {"*Uno", "Dos", "Tres", "Cuatro", "↓"}},
                          Case{3, key_page_down, {"↑", "Cinco", "*Seis", "Siete", "↓"}}}) {
        scripted::key(c.key);
        EXPECT_THROW(run_ten(c.initial), scripted::ScriptExhausted);
        EXPECT_EQ(list_rows(), c.rows) << "initial " << c.initial << ", key " << c.key;
    }
}

// Down, the list scrolls once the highlight would pass row h / 2; up, once
// it would pass row h - 1 - h / 2; at the ends the highlight goes on alone.
TEST_F(ScrollingList, OneLineMovesKeepTheHighlightInTheMiddle) {
    // With 5 rows both limits are row 2; with 6 they are 3 and 2, which tells the two directions
    // apart.
    for (int h : {5, 6}) {
        // Gives the first item of the window; 11 - h is the largest that still fills it. With h 6
        // and item 6, moving down gives 3 and moving up gives 4.
        auto first_for = [h](int selected, int middle) { return std::clamp(selected - middle, 1, 11 - h); };
        for (int steps = 0; steps <= 9; ++steps) {
            for (int i = 0; i < steps; ++i) scripted::key(key_down);
            EXPECT_THROW(vertical_menu({5, 10, 5 + h - 1, 29}, ten_items, 1), scripted::ScriptExhausted);
            int down_to = 1 + steps;
            EXPECT_EQ(window_rows(5, 10, 5 + h - 1, 29), ten_from(first_for(down_to, h / 2), down_to, h))
                << "h " << h << ", down to " << down_to;

            for (int i = 0; i < steps; ++i) scripted::key(key_up);
            EXPECT_THROW(vertical_menu({5, 10, 5 + h - 1, 29}, ten_items, 10), scripted::ScriptExhausted);
            int up_to = 10 - steps;
            EXPECT_EQ(window_rows(5, 10, 5 + h - 1, 29), ten_from(first_for(up_to, h - 1 - h / 2), up_to, h))
                << "h " << h << ", up to " << up_to;
        }
    }
}

TEST_F(ScrollingList, EndsBeepInsteadOfWrapping) {
    sound_on = 1;
    scripted::keys({key_up, key_page_up, key_enter});
    EXPECT_EQ(run_ten(1), 1);
    EXPECT_EQ(list_rows(), (Rows{"*Uno", "Dos", "Tres", "Cuatro", "↓"}));
    scripted::keys({key_down, key_page_down, key_esc});
    EXPECT_EQ(run_ten(10), 0);
    EXPECT_EQ(list_rows(), (Rows{"↑", "Siete", "Ocho", "Nueve", "*Diez"}));
    // Counts both runs together, two refused keys in each.
    EXPECT_EQ(scripted::tones(), refusals(4));
    expect_status_lines_blank();
}

TEST_F(ScrollingList, HotkeysRedrawAroundTheirItemAndDisabledOnesBeep) {
    sound_on = 1;
    // Ocho is outside the window that opens on item 1, so the hotkey has to redraw the list before
    // it returns.
    scripted::key('o');
    EXPECT_EQ(run_ten(1), 8);
    EXPECT_EQ(list_rows(), (Rows{"↑", "Siete", "*Ocho", "Nueve", "Diez"}));
    EXPECT_TRUE(scripted::tones().empty());

    Menu menu =
        menu_create(menu_kind_vertical, {list_top, list_left, list_bottom, list_right}, 10, ten_items);
    menu.enabled[7] = 0;
    // The disabled Ocho is highlighted with a beep and ENTER on it beeps again, which gives the
    // two tones checked below; one row down, Nueve is accepted.
    scripted::keys({'O', key_enter, key_down, key_enter});
    EXPECT_EQ(menu_list_run(menu, 2, "Elige"), 9);
    EXPECT_EQ(list_rows(), (Rows{"↑", "Siete", "Ocho", "*Nueve", "Diez"}));
    EXPECT_EQ(scripted::cell_attr(7, 11), 0x04) << "Ocho is disabled";
    EXPECT_EQ(scripted::tones().size(), 2u);
}

TEST_F(ScrollingList, ItemsWithoutHotkeysScrollAndAreChosen) {
    std::vector<std::string> texts;
    for (int item = 1; item <= 20; ++item) texts.push_back("Elemento " + std::to_string(item));
    std::vector<const char*> items;
    // Taken only once texts is complete, because a growing vector moves its strings and would
    // leave these pointers dangling.
    for (const std::string& text : texts) items.push_back(text.c_str());
    Menu menu =
        menu_create(menu_kind_vertical, {list_top, list_left, list_bottom, list_right}, 20, items.data());
    // The highlight goes from 1 to 4, 7 and 8.
    scripted::keys({key_page_down, key_page_down, key_down, key_enter});
    EXPECT_EQ(menu_list_run(menu, 1, "Elige"), 8);
    EXPECT_EQ(list_rows(), (Rows{"↑", "Elemento 7", "*Elemento 8", "Elemento 9", "↓"}));
    EXPECT_EQ(row_from(7, 10, 12), " Elemento 8 ");
}

// The mark rows of such windows leave nothing between them to scroll.
TEST_F(ScrollingList, WindowsUnderThreeRowsMoveOneItemAndStayInside) {
    const char* const four[] = {">Uno", ">Dos", ">Tres", ">Cuatro", nullptr};
    for (int h : {1, 2}) {
        for (int row = 4; row <= 7; ++row) put_text_at(row, 0, std::string(80, '#'));
        // A page of h - 2 rows would be 0 or -1 here, so page keys must move by one item: 2, 3, 4,
        // 3, 2, 3, and ENTER takes 3.
        scripted::keys(
            {key_page_down, key_down, key_page_down, key_page_up, key_up, key_page_down, key_enter});
        EXPECT_EQ(vertical_menu({5, 10, 5 + h - 1, 29}, four, 1), 3) << "h " << h;
        for (int row = 4; row <= 7; ++row) {
            bool inside = row >= 5 && row < 5 + h;
            EXPECT_EQ(row_from(row, 0, 10), std::string(10, '#')) << row;
            EXPECT_EQ(row_from(row, 30, 50), std::string(50, '#')) << row;
            if (!inside) {
                EXPECT_EQ(row_from(row, 10, 20), std::string(20, '#')) << row;
            }
        }
        // The last move went down, so the highlight rests in row h / 2 of the window: the second
        // of two rows, or the only one.
        EXPECT_EQ(scripted::cell_attr(5 + (h == 2 ? 1 : 0), 10), 0x70) << "h " << h;
    }
}
