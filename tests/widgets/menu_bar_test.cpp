/*
 * Runs horizontal menus on the scripted machine and compares the item chosen, the colours left on
 * the bar and the beeps. Keys are queued first; the bar then consumes them until one chooses or
 * cancels, or until the script runs out and ScriptExhausted is thrown. Items are numbered from 1
 * and 0 means that nothing was chosen, while the arrays are indexed from 0.
 */
#include "console/widgets/menu_bar.h"

#include "console/cp437_text.h"
#include "console/status.h"
#include "tests/support/fixture.h"
#include "tests/support/refusals.h"

namespace {

using MenuBar = ScreenTest;

// The letter after ">" is the item's hotkey, and nullptr ends the list.
const char* const main_items[] = {">Salida", ">Explica", ">Juego", ">Fichero", ">Opciones", nullptr};
constexpr int main_columns[] = {2, 18, 35, 50, 67};
// Lengths include the space drawn on either side: " Salida " takes 8 cells.
constexpr int label_lengths[] = {8, 9, 7, 9, 10};

int32_t run_main_bar(int32_t initial) { return menu_bar({2, 1, 2, 78}, main_items, initial); }

// The item shown black on light grey, or 0 when none is.
int highlighted_item() {
    // Gives -1 when more than one item is highlighted, so a highlight left behind by a move fails
    // the comparison.
    int found = 0;
    for (int i = 0; i < 5; ++i)
        if (scripted::cell_attr(2, main_columns[i]) == 0x70) found = found == 0 ? i + 1 : -1;
    return found;
}

}  // namespace

TEST_F(MenuBar, MainBarIsSpreadOverItsRowAndWaitsWithItsHints) {
    // With no key queued the bar draws itself and then throws on waiting, which leaves the screen
    // to be examined.
    EXPECT_THROW(run_main_bar(3), scripted::ScriptExhausted);

    EXPECT_EQ(row_from(2, 1, 78),
              "  Salida          Explica          Juego          Fichero          Opciones   ");
    for (int i = 0; i < 5; ++i) {
        bool selected = i == 2;
        int col = main_columns[i];
        EXPECT_EQ(scripted::cell_attr(2, col), selected ? 0x70 : 0x07) << col;
        // The hotkey is the label's second cell, after the leading space.
        EXPECT_EQ(scripted::cell_attr(2, col + 1), selected ? 0x7A : 0x0A) << col;
        EXPECT_EQ(scripted::cell_attr(2, col + 2), selected ? 0x70 : 0x07) << col;
        EXPECT_EQ(scripted::cell_attr(2, col + label_lengths[i] - 1), selected ? 0x70 : 0x07) << col;
    }
    // Juego covers columns 35 to 41, so 34 and 42 show that the highlight ends with the label.
    for (int col : {1, 34, 42, 78}) EXPECT_EQ(scripted::cell_attr(2, col) >> 4, colour_black) << col;
    EXPECT_EQ(row_from(22, 0, 26), "Elige una de las opciones ");
    EXPECT_EQ(row_from(23, 0, 53), "ENTER: acepta. ESC: anula. IZQUIERDA, DERECHA: mueve ");
    EXPECT_EQ(scripted::cell_attr(23, 0), 0x20);
    EXPECT_FALSE(scripted::cursor_visible());
}

TEST_F(MenuBar, MovesWrapAroundAndHotkeysChooseAtOnce) {
    struct Case {
        int32_t initial;
        std::vector<uint16_t> keys;
        int32_t result;
        int highlighted;
    };
    // Hotkeys choose without ENTER. ESC returns 0 yet leaves the highlight where the moves took
    // it: LEFT from 1 wraps to 5 and stays there.
    const Case cases[] = {
        {1, {key_left, key_enter}, 5, 5},
        {5, {key_right, key_enter}, 1, 1},
        {2, {key_right, key_right, key_left, key_enter}, 3, 3},
        {1, {'j'}, 3, 3},
        {5, {'J'}, 3, 3},
        {3, {'o'}, 5, 5},
        {2, {key_right, 'S'}, 1, 1},
        {4, {key_esc}, 0, 4},
        {1, {key_left, key_esc}, 0, 5},
    };
    for (const Case& c : cases) {
        for (uint16_t key : c.keys) scripted::key(key);
        EXPECT_EQ(run_main_bar(c.initial), c.result) << "initial " << c.initial;
        EXPECT_EQ(highlighted_item(), c.highlighted) << "initial " << c.initial;
        // The cases share one machine without a reset, so a key left over would spoil the next
        // one.
        EXPECT_EQ(scripted::events_left(), 0u);
        expect_status_lines_blank();
        EXPECT_FALSE(scripted::cursor_visible());
    }
}

TEST_F(MenuBar, OtherKeysBeepAndChangeNothing) {
    sound_on = 1;
    scripted::keys({key_up, key_down, key_home, key_end, 'x', 164, key_f4, ' ', key_enter});
    EXPECT_EQ(run_main_bar(2), 2);
    // Nine keys, of which only ENTER is accepted.
    EXPECT_EQ(scripted::tones(), refusals(8));
    EXPECT_EQ(highlighted_item(), 2);
}

TEST_F(MenuBar, DisabledItemsAreRedAndRefusedWithABeep) {
    sound_on = 1;
    Menu bar = menu_create(menu_kind_bar, {2, 1, 2, 78}, 5, main_items);
    // Index 2 is item 3, Juego; the next is Fichero.
    bar.enabled[2] = 0;
    bar.enabled[3] = 0;
    // Juego by its letter, then by ENTER; Fichero is passed over to Opciones.
    scripted::keys({'j', key_enter, key_right, key_enter, key_right, key_enter});
    // The letter beeps but still moves the highlight to Juego, or the ENTER after it would have
    // returned 1. The two refused ENTERs make three beeps.
    EXPECT_EQ(menu_bar_run(bar, 1, "Elige"), 5);
    EXPECT_EQ(scripted::tones(), refusals(3));
    for (int col : {35, 36, 41, 50, 51, 58}) EXPECT_EQ(scripted::cell_attr(2, col), 0x04) << col;
    EXPECT_EQ(scripted::cell_attr(2, 68), 0x7A);

    // A disabled item that is highlighted keeps its red, on light grey.
    scripted::keys({key_esc});
    EXPECT_EQ(menu_bar_run(bar, 3, "Elige"), 0);
    for (int col : {35, 36, 41}) EXPECT_EQ(scripted::cell_attr(2, col), 0x74) << col;
}

TEST_F(MenuBar, AccentedHotkeysMatchInBothCases) {
    const char* const items[] = {">Salida", ">éxito"_cp, "Ma>ñana"_cp, nullptr};
    struct Case {
        const char* typed;
        int32_t result;
    };
    for (Case c : {Case{"é", 2}, Case{"É", 2}, Case{"ñ", 3}, Case{"Ñ", 3}, Case{"s", 1}}) {
        scripted::type(c.typed);
        EXPECT_EQ(menu_bar({2, 1, 2, 78}, items, 1), c.result) << c.typed;
    }
    // The three labels take 23 of the 78 columns. Gaps of 27 put the second at 1 + 8 + 27 = 36.
    EXPECT_EQ(row_from(2, 36, 7), " éxito ");
}

TEST_F(MenuBar, EmptyBarReturnsAtOnceWithoutDrawing) {
    const char* const none[] = {nullptr};
    // No key is queued, so a bar that waited would throw instead of returning 0.
    EXPECT_EQ(menu_bar({2, 1, 2, 78}, none, 1), 0);
    EXPECT_EQ(scripted::row_text(22), std::string(80, ' '));
    EXPECT_EQ(scripted::cell_attr(22, 0), 0x07);
}
