/*
 * Drives the file submenu by scripted keys and checks the rows it draws, the settings it keeps and
 * the files it leaves in the folder. A test first queues keys and passing time, then
 * run_until_waiting plays them through program_main, and only after that are the screen and the
 * globals read. To look at a later moment a test resets everything and queues the whole script
 * again with a few keys more. Files on disk are compared with, or made from, the bytes that
 * game_file_bytes builds.
 */
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "game/file_names.h"
#include "game/game.h"
#include "game/game_file.h"
#include "shell/program.h"
#include "tests/game/game_file_bytes.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"

namespace {

using FileMenu = FolderTest;

// Both ends are included. The dialogs' box takes rows 11 to 17, so blank rows 10 to 21 mean that
// no dialog is left on the screen.
void expect_rows_blank(int first, int last) {
    for (int row = first; row <= last; ++row) EXPECT_EQ(scripted::row_text(row), blanks(80)) << "row " << row;
}

// ">Juego", ">Empezar", move zero on D4, B4 over C4 into D4, 65 seconds, back to the bar.
const std::vector<Jump> two_moves = {{3, 3, 0, 0}, {1, 3, 3, 3}};
// Queues the game without running it. The 65 seconds must agree with the time given to
// game_file_bytes where the saved file is compared.
void play_two_moves() {
    scripted::keys({'j', 'e', key_enter, key_up, key_up, key_space, key_enter});
    scripted::pass_ms(65000);
    scripted::key(key_esc);
}

void type_name(const char* name) {
    scripted::type(name);
    scripted::key(key_enter);
}

}  // namespace

TEST_F(FileMenu, ShowsItsItemsWithTheDirectoryAndTheExtensionBeside) {
    game_directory = "juegos/";
    scripted::key('f');
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(4, 20, 41), "┌" + repeated("─", 39) + "┐");
    EXPECT_EQ(row_from(5, 20, 6), "│ Leer");
    EXPECT_EQ(row_from(6, 20, 8), "│ Grabar");
    // Frame, blank, ten letters and three blanks fill 15 columns, so the value starts at column 20
    // + 15 = 35, where the later tests read it. With 7 characters of value and 18 blanks the
    // closing frame is the 41st character.
    EXPECT_EQ(row_from(7, 20, 41), "│ Directorio   juegos/" + blanks(18) + "│");
    EXPECT_EQ(row_from(8, 20, 41), "│ Extensión    brk" + blanks(22) + "│");
    EXPECT_EQ(row_from(9, 20, 41), "└" + repeated("─", 39) + "┘");
    EXPECT_TRUE(highlighted(5, 21)) << ">Leer first";
    EXPECT_EQ(scripted::cell_attr(8, 35), 0x02);
}

TEST_F(FileMenu, SavingAGameWithoutMovesIsAnErrorWithoutADialog) {
    scripted::keys({'f', 'g'});
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(0), "La partida no tiene ningún movimiento");
    expect_rows_blank(10, 21);
    EXPECT_TRUE(folder_entries(folder).empty());
}

TEST_F(FileMenu, SavesThePlayedGameUnderTheTypedNameAndOffersTheNameAgain) {
    play_two_moves();
    scripted::keys({'f', 'g'});
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(11, 22, 37), "┌" + repeated("─", 35) + "┐");
    EXPECT_EQ(row_from(13, 22, 37), "│   Escribe el nombre del fichero:  │");
    EXPECT_EQ(row_from(17, 22, 37), "└" + repeated("─", 35) + "┘");

    // The three rounds below make the same save, so the file of the round before is removed first
    // and each one starts without a PARTIDA.brk.
    auto save_as_partida = [] {
        std::filesystem::remove("PARTIDA.brk");
        reset_everything();
        play_two_moves();
        scripted::keys({'f', 'g'});
        type_name("PARTIDA");
    };
    save_as_partida();
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(0), "Partida grabada");
    EXPECT_EQ(read_bytes("PARTIDA.brk"), game_file_bytes(65, two_moves));

    save_as_partida();
    scripted::key(key_enter);
    run_until_waiting(program_main);
    EXPECT_TRUE(highlighted(6, 21)) << "back on >Grabar";
    expect_rows_blank(10, 21);

    save_as_partida();
    // Enter ends the message of the save and 'l' opens the dialog for loading, whose field must
    // already hold the name.
    scripted::keys({key_enter, 'l'});
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(15, 28, 8), "PARTIDA ") << "the name is offered again";
}

TEST_F(FileMenu, ALoadedGameIsReplayedAndContinuedFromTheFullBoard) {
    write_bytes("PARTIDA.brk", game_file_bytes(125, whole_winning_game));
    // Enter ends the message after the loading and ESC leaves the submenu, so that the next keys
    // start from the bar.
    auto load_and_leave = [] {
        scripted::keys({'f', 'l'});
        type_name("PARTIDA");
        scripted::keys({key_enter, key_esc});
    };
    load_and_leave();
    scripted::keys({'j', 'r'});
    // One lapse for each recorded move: move zero and 31 jumps. They take 32 of the 33 pegs and
    // leave the last on row 4, column 2, which is E3.
    script_lapses(32, 2);
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(1), "Posición final");
    EXPECT_EQ(shown_clock(), " 2 :  5");
    EXPECT_EQ(shown_removed(), 32);
    for (int16_t row = 0; row < 7; ++row)
        for (int16_t col = 0; col < 7; ++col)
            if (model_playable(row, col)) {
                EXPECT_EQ(board_mark(row, col), row == 4 && col == 2 ? "#" : " ") << cell_name(row, col);
            }

    reset_everything();
    // The game played first removes two pieces, which is the best result expected at the end,
    // while the clock must show the 125 seconds of the loaded file as 2 minutes and 5.
    play_two_moves();
    load_and_leave();
    scripted::keys({'j', 's'});
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(0), "Movimiento cero: hay que retirar una pieza. ESC: anula");
    EXPECT_EQ(shown_clock(), " 2 :  5");
    EXPECT_EQ(shown_removed(), 0);
    EXPECT_EQ(shown_best(), 2) << "the best of today is kept";
}

TEST_F(FileMenu, TheDirectoryAndTheExtensionMakeThePath) {
    std::filesystem::create_directory("juegos");
    play_two_moves();
    scripted::keys({'f', 'd'});
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(13, 22, 37), "│     Escribe el directorio:        │");

    auto set_both = [] {
        reset_everything();
        play_two_moves();
        scripted::keys({'f', 'd'});
        type_name("juegos/");
        // F5 empties the field, so that "sol" replaces "brk" instead of being typed into it. The
        // slash of "juegos/" is typed as part of the directory.
        scripted::keys({'e', key_f5});
        type_name("sol");
    };
    set_both();
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(7, 35, 8), "juegos/ ");
    EXPECT_EQ(row_from(8, 35, 4), "sol ");
    EXPECT_TRUE(highlighted(8, 21)) << "on >Extensión";
    expect_rows_blank(10, 21);

    set_both();
    scripted::key('g');
    type_name("PARTIDA");
    scripted::key(key_enter);
    run_until_waiting(program_main);
    EXPECT_EQ(folder_entries("juegos"), std::vector<std::string>{"PARTIDA.sol"});
}

TEST_F(FileMenu, EscInADialogChangesNothing) {
    write_bytes("PARTIDA.brk", game_file_bytes(125, whole_winning_game));
    scripted::keys({'f', 'd'});
    type_name("x/");
    // Three dialogs are left with ESC: the directory after one more letter, the extension after F5
    // has emptied it, and the name after a whole word. The last 'l' opens the name's dialog again
    // to show its field blank.
    scripted::keys({'d', 'y', key_esc, 'e', key_f5, key_esc, 'l'});
    scripted::type("PARTIDA");
    scripted::keys({key_esc, 'l'});
    run_until_waiting(program_main);
    EXPECT_EQ(game_directory, "x/");
    EXPECT_EQ(game_extension, "brk");
    EXPECT_EQ(game_file_name, "");
    EXPECT_EQ(row_from(7, 35, 3), "x/ ");
    EXPECT_EQ(row_from(8, 35, 3), "brk");
    EXPECT_EQ(row_from(15, 28, 8), blanks(8)) << "no name was kept";
    EXPECT_EQ(game.record.last, -1) << "nothing was loaded";
}

// A name of 8 characters, an extension of 3, a directory of 24: a key more
// takes the last place, as in any full field.
TEST_F(FileMenu, EachFieldHoldsItsLongestText) {
    struct Case {
        KeyCode item;
        const char* typed;
        const std::string* setting;
        const char* kept;
    };
    // In the directory the first 24 characters end in "guarda"; then 'd' takes the place of that
    // last 'a', and '/' the place of the 'd', which leaves "guard/".
    const Case cases[] = {
        {'l', "ABCDEFGHI", &game_file_name, "ABCDEFGI"},
        {'e', "abcd", &game_extension, "abd"},
        {'d', "carpeta/de/juegos/guardad/", &game_directory, "carpeta/de/juegos/guard/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_everything();
        scripted::keys({'f', c.item, key_f5});
        type_name(c.typed);
        run_until_waiting(program_main);
        EXPECT_EQ(*c.setting, c.kept);
    }
}

// The web page brings in exactly the names this editor can type: as long as
// the name it keeps, and not a character longer.
TEST_F(FileMenu, ThePageBringsInNamesAsLongAsTheEditorTakesAndNoLonger) {
    scripted::keys({'f', 'l', key_f5});
    type_name("ABCDEFGHIJKLMNOPQRST");
    run_until_waiting(program_main);
    std::string kept = game_file_name;
    // The limit is measured from what the field kept, not written here. Had all 20 letters been
    // kept, the field's end would not have been reached and the checks below would prove nothing.
    ASSERT_LT(kept.size(), 20U);
    EXPECT_EQ(folder_name_of(kept + ".brk").refusal, Refusal::none) << kept;
    EXPECT_EQ(folder_name_of(kept + "X.brk").refusal, Refusal::too_long) << kept;
}
