/*
 * Opens the help menu and its pages by scripted keys and compares the screen with the expected
 * text, row by row. The page texts are kept as lines without their margin; a small record adds the
 * row and column where each begins, and one routine checks the whole work area against it, blank
 * rows included. Reading a page and pressing a key moves the highlight to the next topic, and the
 * tests rely on that to reach a page with ENTER alone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "shell/program.h"
#include "tests/support/fixture.h"

namespace {

using HelpPages = ScreenTest;

// An empty string holds the place of a blank row, so it cannot be dropped without moving the lines
// below it. Blanks at the end of a line make no difference, because expect_page compares rows
// filled out to 80 columns.
const std::vector<std::string> objective_page = {
    "Este programa permite jugar al Brincaldo, conocido juego de mesa que",
    "se puede comprar en tiendas de juegos.",
    "",
    "Se parte de un tablero en forma de cruz lleno de piezas y el objetivo",
    "es dejar al final una sola.                                          ",
    "",
    "Lo primero es retirar una pieza, a elección del jugador. Después hay ",
    "que ir capturando piezas. Las capturas se realizan en cualquier",
    "dirección, pasando la pieza que captura sobre la que se toma, cayendo",
    "sobre un hueco libre.",
    "",
    "Si el Brincaldo te parece sencillo y lo resuelves pronto, hay",
    "variaciones que lo hacen más complicado. Por ejemplo: que la pieza",
    "que quede al final esté en el hueco dejado por la primera pieza que",
    "quitaste, o fijar de antemano dónde debe quedar la última pieza, o...",
};

const std::vector<std::string> options_page = {
    "La opción Juego permite comenzar una partida nueva, seguir la que",
    "esté en juego, ver repetida la partida y borrar la mejor puntuación",
    "obtenida hasta el momento.",
    "",
    "La opción Fichero permite grabar y leer partidas a ficheros.",
    "",
    "En Opciones se pueden definir dos cosas: si el sonido está encendido",
    "o apagado, y el lapso que debe pasar entre dos movimientos cuando",
    "se repiten partidas en modo automático.",
};

// The table is lined up with blanks inside the strings, on top of the page's own margin. The
// sixteen lines fill rows 5 to 20.
const std::vector<std::string> keys_page = {
    "El QL y el PC tienen distintos teclados y algunas teclas",
    "no tienen correspondiente directo.",
    "",
    "Este programa asigna a ciertas combinaciones de teclas del QL",
    "la función de algunas teclas del PC. Ésta es la relación:",
    "",
    "         Tecla PC        Equivalente QL",
    "         --------        --------------",
    "",
    "         Inicio          Alt-Izquierda",
    "         Fin             Alt-Derecha",
    "         RePag           Alt-Arriba",
    "         AvPag           Alt-Abajo",
    "         Insert          Mayúsculas-Fijamayúsculas",
    "         Supr            Ctrl-Derecha",
    "         Retroceso       Ctrl-Izquierda",
};

// Points to the text instead of copying it. Line i of the page belongs on row first_row + i.
struct ExpectedPage {
    const std::vector<std::string>* lines;
    int first_row;
    int column;
};

const ExpectedPage objective = {&objective_page, 6, 5};
const ExpectedPage options = {&options_page, 5, 4};
const ExpectedPage keys = {&keys_page, 5, 9};

// Screen cells of a UTF-8 text: one per character.
int cells(const std::string& utf8) {
    int count = 0;
    // Bytes of the form 10xxxxxx continue a character and take no cell of their own: "Sí" is three
    // bytes and two cells.
    for (unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
    return count;
}

// The whole work area: the page's lines at their rows and column, light grey
// on black, and nothing else.
void expect_page(const ExpectedPage& page) {
    const std::vector<std::string>& lines = *page.lines;
    for (int row = 4; row <= 21; ++row) {
        // Rows outside the text count as blank. For the first page, which begins on row 6 and has
        // 15 lines, row 4 gives -2 and row 21 gives 15, both out of range.
        int i = row - page.first_row;
        std::string line = i >= 0 && i < static_cast<int>(lines.size()) ? lines[i] : "";
        int width = cells(line);
        // The filling is worked out from cells and not from bytes; with bytes, each accented
        // letter would make the expected row one blank too short.
        EXPECT_EQ(row_from(row, 0, 80), blanks(page.column) + line + blanks(80 - page.column - width))
            << "row " << row;
        // The colour is looked at in the first column of each line that has text; blank rows are
        // compared by their characters alone.
        if (width > 0) {
            EXPECT_EQ(scripted::cell_attr(row, page.column), 0x07) << "row " << row;
        }
    }
}

// ">Explica", then ENTER and a key for each page before the one wanted, then ENTER.
void open_page(int pages_before) {
    scripted::key('e');
    // ENTER opens the highlighted topic, and the space ends the page and moves the highlight on,
    // so n rounds read n pages and leave the next one ready.
    for (int i = 0; i < pages_before; ++i) scripted::keys({key_enter, key_space});
    scripted::key(key_enter);
}

void expect_waiting_for_a_key() {
    // While a page waits, the upper status row is empty and the prompt stands on the lower one.
    EXPECT_EQ(scripted::row_text(22), blanks(80));
    EXPECT_EQ(row_from(23, 0, 33), "Pulsa una tecla para continuar:  ");
}

}  // namespace

TEST_F(HelpPages, TheMenuShowsTheIntroductionAndTheTopicsWithTheFirstHighlighted) {
    scripted::key('e');
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(6, 15, 51), "Puedes pedir explicación sobre diferentes aspectos ");
    EXPECT_EQ(row_from(7, 15, 50), "de este programa. Elige el que desees y pulsa ESC ");
    EXPECT_EQ(row_from(8, 15, 24), "cuando hayas terminado. ");
    EXPECT_EQ(scripted::cell_attr(6, 15), 0x07);
    EXPECT_EQ(row_from(11, 28, 26), "  Objetivo del programa   ");
    EXPECT_EQ(row_from(12, 29, 24), " Manejo de las opciones ");
    EXPECT_EQ(row_from(13, 29, 24), " Contactar con el autor ");
    EXPECT_EQ(row_from(14, 29, 24), " Teclas PC y teclas QL  ");
    EXPECT_TRUE(highlighted(11, 29));
    EXPECT_FALSE(highlighted(12, 29));
    EXPECT_EQ(row_from(10, 28, 26), blanks(26)) << "no box around the topics";
}

TEST_F(HelpPages, EnterAloneReadsThePagesInOrderAndTheFifthIsTheFirstAgain) {
    // The list has one entry more than there are topics, to show the way round from the last to
    // the first. The null stands for the author page, which has no full text here and is
    // recognised by its first line.
    const ExpectedPage* in_order[] = {&objective, &options, nullptr, &keys, &objective};
    for (int pages_before = 0; pages_before < 5; ++pages_before) {
        reset_everything();
        open_page(pages_before);
        run_until_waiting(program_main);
        SCOPED_TRACE(testing::Message() << "page shown after " << pages_before << " pages");
        expect_waiting_for_a_key();
        if (in_order[pages_before] != nullptr)
            expect_page(*in_order[pages_before]);
        else
            EXPECT_EQ(row_from(5, 5, 56), "Este programa ha sido realizado por el Equipo Brincaldo.");
    }
}

TEST_F(HelpPages, TheLastLineOfTheFirstPageEndsAtColumn73) {
    open_page(0);
    run_until_waiting(program_main);
    // The four characters take columns 70 to 73, and the six after them must be blank, so nothing
    // is cut off or runs on to the edge.
    EXPECT_EQ(row_from(20, 70, 4), "o...");
    EXPECT_EQ(row_from(20, 74, 6), blanks(6));
}

TEST_F(HelpPages, TheAuthorPageHasItsShape) {
    open_page(2);
    run_until_waiting(program_main);
    int longest = 0;
    for (int row = 4; row <= 21; ++row) {
        std::string text = scripted::row_text(row);
        std::size_t last = text.find_last_not_of(' ');
        bool empty = last == std::string::npos;
        // The page runs from row 5 to row 20, with rows 7, 12, 14 and 16 as the gaps between its
        // paragraphs. Its shape is checked here, not its wording.
        bool expected_empty = row < 5 || row > 20 || row == 7 || row == 12 || row == 14 || row == 16;
        EXPECT_EQ(empty, expected_empty) << "row " << row;
        if (empty) continue;
        EXPECT_EQ(row_from(row, 0, 5), blanks(5)) << "row " << row;
        EXPECT_NE(row_from(row, 5, 1), " ") << "row " << row;
        // Cutting after the last character that is not a blank is safe in bytes, because a blank
        // is a single byte. The 5 is the left margin, so a longest line of 69 ends in column 73.
        longest = std::max(longest, cells(text.substr(0, last + 1)) - 5);
    }
    EXPECT_EQ(longest, 69);
    std::string page;
    // The rows are joined whole, margins included, so a phrase is found only if it stands on one
    // line of the page.
    for (int row = 5; row <= 20; ++row) page += scripted::row_text(row);
    for (const char* part : {"Equipo Brincaldo", "registro de incidencias", "licencia MIT", "LICENSE"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

TEST_F(HelpPages, AKeyAfterAPageBringsBackTheMenuOnTheNextTopic) {
    // F1 serves as a key that has no meaning on the page, to show that any key ends it.
    scripted::keys({'e', key_enter, key_f1});
    run_until_waiting(program_main);
    EXPECT_TRUE(highlighted(12, 29));
    EXPECT_EQ(row_from(6, 15, 6), "Puedes");
    EXPECT_EQ(row_from(10, 0, 80), blanks(80)) << "the page is gone";
    EXPECT_EQ(row_from(22, 0, 25), "Elige una de las opciones");

    reset_everything();
    // The hotkey goes straight to the last topic, so the wrap to the first is seen without reading
    // the pages before it.
    scripted::keys({'e', 't', key_space});
    run_until_waiting(program_main);
    EXPECT_TRUE(highlighted(11, 29)) << "after the last topic the first";
}

TEST_F(HelpPages, EscLeavesAtOnceWithoutAPrompt) {
    scripted::keys({'e', key_esc});
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(22, 0, 25), "Elige una de las opciones") << "back on the menu bar";
    EXPECT_EQ(row_from(23, 0, 52), "ENTER: acepta. ESC: anula. IZQUIERDA, DERECHA: mueve");
    EXPECT_TRUE(highlighted(2, 18)) << ">Explica";
    // The introduction and the topics must both be gone, so the whole work area is checked.
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(scripted::row_text(row), blanks(80)) << row;
}
