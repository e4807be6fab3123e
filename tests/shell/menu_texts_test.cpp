// The menus' items as the user reads them, each hotkey letter marked ">" as
// the item is written in the source: a changed text or hot letter is named
// here at once.
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "tests/support/fixture.h"

namespace {

// A row as UTF-8, with ">" before each lone cell whose colours differ from
// both its neighbours': a hotkey letter inside its label.
std::string marked_row(int row) {
    std::string text;
    for (int col = 0; col < screen_cols; ++col) {
        uint8_t attr = scripted::cell_attr(row, col);
        bool lone = col > 0 && col + 1 < screen_cols && attr != scripted::cell_attr(row, col - 1) &&
                    attr != scripted::cell_attr(row, col + 1);
        if (lone) text += '>';
        text += scripted::text_at(row, col, 1);
    }
    return text;
}

struct Menu {
    const char* name;
    std::vector<KeyCode> keys;  // that open it
    std::vector<std::string> items;
    bool across;  // the bar; else one item a row, below each other
};

// Where the item starts in the row, from a byte on: its text whole, a blank after it.
std::size_t find_item(const std::string& shown, const std::string& item, std::size_t from = 0) {
    for (std::size_t at = shown.find(item, from); at != std::string::npos; at = shown.find(item, at + 1))
        if (shown.compare(at + item.size(), 1, " ") == 0) return at;
    return std::string::npos;
}

// Where the item starts on the screen, in its row's bytes; npos when nowhere.
struct Place {
    int row = -1;
    std::size_t at = std::string::npos;
};

Place find_on_screen(const std::string& item) {
    for (int row = 0; row < screen_rows; ++row)
        if (std::size_t at = find_item(marked_row(row), item); at != std::string::npos) return {row, at};
    return {};
}

}  // namespace

TEST_F(ScreenTest, TheMenusShowTheirItemsWithTheirHotkeys) {
    const Menu menus[] = {
        {"the menu bar", {}, {">Salida", ">Explica", ">Juego", ">Fichero", ">Opciones"}, true},
        {"Explica",
         {'e'},
         {">Objetivo del programa", ">Manejo de las opciones", ">Contactar con el autor",
          ">Teclas PC y teclas QL"},
         false},
        {"Juego", {'j'}, {">Seguir", ">Empezar", ">Repetir", ">Borrar mejor"}, false},
        {"Fichero", {'f'}, {">Leer", ">Grabar", ">Directorio", ">Extensión"}, false},
        {"Opciones", {'o'}, {">Sonido", ">Lapso"}, false},
    };
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.name);
        reset_everything();
        for (KeyCode key : menu.keys) scripted::key(key);
        run_until_waiting(program_main);
        Place first = find_on_screen(menu.items.front());
        ASSERT_NE(first.at, std::string::npos) << "no «" << menu.items.front() << "» on the screen";
        std::size_t after = first.at;
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const std::string& item = menu.items[i];
            int row = menu.across ? first.row : first.row + static_cast<int>(i);
            std::string shown = marked_row(row);
            std::size_t at = find_item(shown, item, menu.across ? after : 0);
            // An item is its text whole with a blank after it, hotkey marked.
            if (at == std::string::npos) {
                ADD_FAILURE() << "no «" << item << "» followed by a blank "
                              << (menu.across ? "next on the bar" : "on the row below the item before it")
                              << ", row " << row << ": " << shown;
            } else if (menu.across) {
                after = at;
            } else {
                EXPECT_EQ(at, first.at) << "«" << item << "» on row " << row
                                        << " is not in line with the items above it: " << shown;
            }
        }
        if (!menu.across) {
            int below = first.row + static_cast<int>(menu.items.size());
            std::string shown = marked_row(below);
            EXPECT_NE(shown.compare(first.at, 1, ">"), 0)
                << "an item this test does not list, row " << below << ": " << shown;
        }
    }
}
