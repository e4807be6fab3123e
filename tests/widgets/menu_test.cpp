/*
 * Checks the parts the menus are built from, without running a whole menu: creation and layout,
 * the set of keys a menu answers to, the search for a hotkey, the drawing of single items and the
 * reading of one key. Creation turns each marked text into a padded label and a hotkey position,
 * and the later steps work from those. Item numbers passed to functions start at 1, while the
 * menu's own arrays start at 0.
 */
#include "console/widgets/menu.h"

#include "console/cp437_text.h"
#include "tests/support/fixture.h"
#include "tests/support/refusals.h"

namespace {

using MenuObject = ScreenTest;

const char* const main_bar_items[] = {">Salida", ">Explica", ">Juego", ">Fichero", ">Opciones", nullptr};

// The default window is five rows by twenty columns; items must end in nullptr, which is how they
// are counted.
Menu vertical_of(const char* const* items, int top = 5, int left = 10, int bottom = 9, int right = 29) {
    return menu_create(menu_kind_vertical, {top, left, bottom, right}, count_items(items), items);
}

}  // namespace

TEST_F(MenuObject, CreateCopiesLabelsWithHotkeyPositionsAndDefaults) {
    struct Case {
        const char* text;
        const char* label;
        int hotkey_pos;
    };
    // The position is an index into the padded label, and 0, the leading space, means no hotkey.
    // Only the first ">" counts: "Gr>aba>r" gives " Grabar " with its a at 3. After "Fin>" the
    // position is 4, the trailing space.
    const Case cases[] = {
        {">Salida", " Salida ", 1}, {"Sin letra", " Sin letra ", 0}, {"Gr>aba>r", " Grabar ", 3},
        {"Fin>", " Fin ", 4},       {">>Doble", " Doble ", 1},       {"", "  ", 0},
    };
    std::vector<const char*> texts;
    for (const Case& c : cases) texts.push_back(c.text);
    texts.push_back(nullptr);
    // The empty text is counted as an item, since only nullptr ends the list.
    ASSERT_EQ(count_items(texts.data()), 6);

    // Both edges belong to the window: 48 - 35 + 1 = 14 columns and 8 - 5 + 1 = 4 rows, fewer than
    // the six items.
    Menu menu = vertical_of(texts.data(), 5, 35, 8, 48);
    EXPECT_EQ(menu.kind, menu_kind_vertical);
    EXPECT_EQ(menu.top, 5);
    EXPECT_EQ(menu.left, 35);
    EXPECT_EQ(menu.width, 14);
    EXPECT_EQ(menu.height, 4);
    EXPECT_EQ(menu.item_count, 6);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(menu.labels[i], cases[i].label) << cases[i].text;
        EXPECT_EQ(menu.hotkey_pos[i], cases[i].hotkey_pos) << cases[i].text;
        EXPECT_EQ(menu.enabled[i], 1);
    }
    EXPECT_TRUE(menu.columns.empty());
    const TextColour colours[] = {menu.colours.normal_background,   menu.colours.normal_foreground,
                                  menu.colours.selected_background, menu.colours.selected_foreground,
                                  menu.colours.hotkey_colour,       menu.colours.selected_hotkey_colour,
                                  menu.colours.disabled_colour,     menu.colours.mark_colour};
    EXPECT_EQ(std::vector<TextColour>(std::begin(colours), std::end(colours)),
              (std::vector<TextColour>{0, 7, 7, 0, 2, 2, 4, 4}));
}

TEST_F(MenuObject, BarLayoutSpreadsTheFreeWidthEvenly) {
    Menu bar = menu_create(menu_kind_bar, {2, 1, 2, 78}, 5, main_bar_items);
    EXPECT_EQ(bar.height, 1);
    EXPECT_EQ(bar.width, 78);
    // The labels take 43 of 78 columns, leaving 35. Four gaps of 8 use 32, and the other 3 fall as
    // 1 before the first label and 2 after the last.
    EXPECT_EQ(bar.columns, (std::vector<uint8_t>{2, 18, 35, 50, 67}));

    // A lone item takes all the free width around it, the smaller half first.
    const char* const one[] = {">Salir", nullptr};
    Menu single = menu_create(menu_kind_bar, {2, 1, 2, 78}, 1, one);
    // " Salir " is 7 wide, so 71 columns are free: 35 before it and 36 after, which puts it at
    // column 36.
    EXPECT_EQ(single.columns, (std::vector<uint8_t>{1 + (78 - 7) / 2}));
}

TEST_F(MenuObject, KeySetAddsEachHotkeyInBothCasesAfterTheBaseKeys) {
    // Key lists end in 0, both the one given and the one returned.
    const KeyCode bar_keys[] = {key_left, key_right, 0};
    Menu bar = menu_create(menu_kind_bar, {2, 1, 2, 78}, 5, main_bar_items);
    EXPECT_EQ(menu_key_set(bar, bar_keys),
              (std::vector<KeyCode>{331, 333, 's', 'S', 'e', 'E', 'j', 'J', 'f', 'F', 'o', 'O', 0}));

    // No key for a text without ">" or one ending in it; accented letters pair
    // through the code-page-437 tables.
    const char* const mixed[] = {"Nada", "Fin>", ">éxito"_cp, "Ma>ñana"_cp, ">ábaco"_cp, nullptr};
    const KeyCode up_down[] = {key_up, key_down, 0};
    // The hotkey of "Fin>" would be a blank, so it adds nothing. Code page 437 has É and Ñ but no
    // Á, which is why á (160) is paired with a plain A.
    EXPECT_EQ(menu_key_set(vertical_of(mixed), up_down),
              (std::vector<KeyCode>{328, 336, 130, 144, 164, 165, 160, 'A', 0}));
}

TEST_F(MenuObject, HotkeySearchIgnoresCaseAndPrefersTheLowerItem) {
    const char* const items[] = {"Nada", ">éxito"_cp, ">Juego", ">jugar", nullptr};
    Menu menu = vertical_of(items);
    struct Case {
        KeyCode key;
        int32_t item;
    };
    // An accent counts, so e does not find éxito. The code 256 + j has the low byte of j and must
    // not match, which a comparison cut to eight bits would let through.
    for (Case c : {Case{'j', 3}, Case{'J', 3}, Case{130, 2}, Case{144, 2}, Case{'e', 0}, Case{'n', 0},
                   Case{256 + 'j', 0}})
        EXPECT_EQ(menu_find_hotkey(menu, c.key), c.item) << c.key;
}

TEST_F(MenuObject, ItemsAreDrawnInTheirColoursWithABrightHotkey) {
    const char* const items[] = {">Empezar", "Co>ntinuar", ">Borrar mejor", nullptr};
    // Twelve columns, two fewer than " Borrar mejor " needs.
    Menu menu = vertical_of(items, 5, 10, 9, 21);
    menu.enabled[2] = 0;
    menu_draw_item(menu, 1, 5, 10, menu.labels[0]);
    menu_draw_item_selected(menu, 2, 6, 10, menu.labels[1]);
    menu_draw_item(menu, 3, 7, 10, menu.labels[2]);
    menu_draw_item_selected(menu, 3, 8, 10, menu.labels[2]);

    EXPECT_EQ(row_from(5, 10, 12), " Empezar    ");
    EXPECT_EQ(scripted::cell_attr(5, 10), 0x07);
    // The hotkey colour 2 is drawn bright, 2 + 8 = 10, hence the A.
    EXPECT_EQ(scripted::cell_attr(5, 11), 0x0A);
    EXPECT_EQ(scripted::cell_attr(5, 12), 0x07);
    EXPECT_EQ(row_from(6, 10, 11), " Continuar ");
    EXPECT_EQ(scripted::cell_attr(6, 10), 0x70);
    EXPECT_EQ(scripted::cell_attr(6, 12), 0x70);
    // The hotkey of "Co>ntinuar" is at position 3, so it falls in column 10 + 3.
    EXPECT_EQ(scripted::cell_attr(6, 13), 0x7A);
    EXPECT_EQ(scripted::cell_attr(6, 21) >> 4, colour_black) << "the highlight covers the label only";
    // Cut at the window's width; a disabled item shows no hotkey.
    EXPECT_EQ(row_from(7, 10, 13), " Borrar mejo ");
    for (int col = 10; col < 22; ++col) {
        EXPECT_EQ(scripted::cell_attr(7, col), 0x04) << col;
        EXPECT_EQ(scripted::cell_attr(8, col), 0x74) << col;
    }
}

TEST_F(MenuObject, ReadKeySortsKeysAndRefusesTheRestWithABeep) {
    const char* const items[] = {">Uno", nullptr};
    Menu menu = vertical_of(items);
    const KeyCode set[] = {key_up, 'u', key_enter, key_esc, 0};
    sound_on = 1;
    struct Case {
        KeyCode key;
        int result;
    };
    for (Case c : {Case{key_enter, menu_key_accept}, Case{key_esc, menu_key_cancel},
                   Case{key_up, menu_key_of_set}, Case{'u', menu_key_of_set}}) {
        scripted::clear_tones();
        // Two keys outside the set come first; one call must beep for each and go on reading until
        // the third.
        scripted::keys({'x', key_down, c.key});
        MenuKeyRead read = menu_read_key(set);
        EXPECT_EQ(read.result, c.result) << c.key;
        EXPECT_EQ(read.key, c.key);
        EXPECT_EQ(scripted::tones(), refusals(2)) << c.key;
    }

    // Without a set only ENTER, ESC and the menu's own keys count.
    scripted::clear_tones();
    // The u accepted above is refused once there is no set, which accounts for the single tone.
    scripted::keys({'u', key_enter});
    EXPECT_EQ(menu_read_key(nullptr).result, menu_key_accept);
    EXPECT_EQ(scripted::tones().size(), 1u);
}
