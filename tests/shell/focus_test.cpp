// The focus in every state of the program, as a player reaches it by keys:
// where a screen reader following the cursor stands, whether the cursor
// shows there, and what is said of it.
#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "shell/program.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"

namespace {

using TheFocus = ScreenTest;

// The script runs after a reset and only queues input. The place and the words are those of the
// focus, which can stand somewhere even while the program's cursor is hidden. Empty words are not
// compared.
struct FocusCase {
    const char* state;
    std::function<void()> script;
    int row, col;
    bool cursor_shown;
    std::string words;  // its phrases, one a line
};

void game_started() { scripted::keys({'j', 'e'}); }
void peg_on_d4_removed() { scripted::keys({'j', 'e', key_enter}); }

// The full board has 33 pegs, so move zero leaves 32 and the first capture 31.
const std::string pieces_left(int left) { return "Quedan: " + std::to_string(left); }

}  // namespace

TEST_F(TheFocus, StandsWhereThePlayersAttentionIsInEveryState) {
    const std::string press_a_key = "Pulsa una tecla para continuar:";
    const FocusCase cases[] = {
        {"the menu bar's item", [] {}, 2, 36, false, "Juego"},
        {"a menu's item", [] { scripted::key('j'); }, 5, 36, false, "Seguir"},
        {"move zero's cell", game_started, board_mark_row(3), board_mark_col(3), false, "D4: ficha"},
        {"the cell after move zero", peg_on_d4_removed, board_mark_row(3), board_mark_col(3), false,
         "0. D4\n" + pieces_left(32) + "\nD4: hueco"},
        {"the cell the cursor moved to",
         [] {
             peg_on_d4_removed();
             scripted::key(key_up);
         },
         board_mark_row(2), board_mark_col(3), false, "C4: ficha"},
        {"the hole marked while choosing one",
         [] {
             // B4 is chosen, but the focus goes on to D4, the hole it can jump into, and the words
             // name both cells.
             peg_on_d4_removed();
             scripted::keys({key_up, key_up, key_space});
         },
         board_mark_row(3), board_mark_col(3), false, "D4: hueco donde puede saltar la pieza de B4"},
        {"the cell after a capture",
         [] {
             peg_on_d4_removed();
             scripted::keys({key_up, key_up, key_space, key_enter});
         },
         board_mark_row(3), board_mark_col(3), false, "1. B4 - D4\n" + pieces_left(31) + "\nD4: ficha"},
        {"the peg again after its choice is cancelled",
         [] {
             // ESC gives up the choice, so the focus returns from the hole on D4 to the peg on B4.
             peg_on_d4_removed();
             scripted::keys({key_up, key_up, key_space, key_esc});
         },
         board_mark_row(1), board_mark_col(3), false, "B4: ficha"},
        {"the cell after a move is taken back",
         [] {
             // After the capture the focus is on D4; taking the move back returns it to B4, where
             // the jump began, and the count goes from 31 up to 32 again.
             peg_on_d4_removed();
             scripted::keys({key_up, key_up, key_space, key_enter, 'a'});
         },
         board_mark_row(1), board_mark_col(3), false,
         "Deshecho: B4 - D4\n" + pieces_left(32) + "\nB4: ficha"},
        {"a message waiting for a key",
         [] {
             peg_on_d4_removed();
             // The cursor is still on D4, which move zero has just emptied, so choosing a piece
             // there is refused with a message.
             scripted::key(key_space);
         },
         23, 32, true, "En esa casilla no hay pieza.\n" + press_a_key},
        {"the paused game",
         [] {
             peg_on_d4_removed();
             scripted::key('p');
         },
         23, 32, true, "El juego está en situación de PAUSA\n" + press_a_key},
        {"the board again after the message",
         [] {
             peg_on_d4_removed();
             // The refused key starts the message and Enter ends it. The focus is then on the
             // board again, with the same words as right after move zero.
             scripted::keys({key_space, key_enter});
         },
         board_mark_row(3), board_mark_col(3), false, "0. D4\n" + pieces_left(32) + "\nD4: hueco"},
        {"a question's answer", [] { scripted::key(key_esc); }, 22, 31, true,
         "¿Quieres terminar el programa?\nENTER, s: Sí. ESC, n: No"},
        {"an error waiting for its key",
         [] {
             scripted::keys({'j', 'r'});
         },
         23, 30, true, "La partida no tiene ningún movimiento\nPulsa ESPACIO para continuar:"},
        {"the name editor as it opens",
         [] {
             scripted::keys({'f', 'l'});
         },
         15, 28, true, "Escribe el nombre del fichero:\nVacío\nCursor al final\nInsertar\nminúscula"},
        {"the name editor's cursor",
         [] {
             scripted::keys({'f', 'l'});
             scripted::type("AB");
             // The field starts at column 28, so one step left from behind "AB" puts the cursor on
             // the B, at column 29.
             scripted::key(key_left);
         },
         15, 29, true, "AB\nCursor sobre: B\nInsertar\nminúscula"},
        {"the lapse's field",
         [] {
             scripted::keys({'o', 'l'});
         },
         15, 39, false, "Fija el lapso entre dos movimientos en la repetición automática:\n2"},
        {"a help page",
         [] {
             scripted::keys({'e', key_enter});
         },
         6, 5, true, ""},
        {"the replay's current move",
         [] {
             // The recorded game is move zero alone. After 'r' starts the replay, 'm' makes it
             // manual and 's' steps to that one move, which is also the final position.
             scripted::keys({'j', 'e', key_enter, key_esc, 'j', 'r', 'm', 's'});
         },
         8, 6, false,
         "0. D4\n" + pieces_left(32) +
             "\nD4: hueco\nRepetición manual de partida. T: paso a automática. ESC: salir\nPosición final. "
             "A: anterior "
             "movimiento"},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.state);
        reset_everything();
        c.script();
        run_until_waiting(program_main);
        EXPECT_EQ(scripted::focus_row(), c.row);
        EXPECT_EQ(scripted::focus_col(), c.col);
        EXPECT_EQ(scripted::cursor_visible(), c.cursor_shown);
        // The help page's case leaves its words empty, as the test of the help page below checks
        // them.
        if (!c.words.empty()) {
            EXPECT_EQ(scripted::focus_words(), c.words);
        }
        // Where the program's cursor shows, the focus is where it stands, but
        // on a help page, whose reader starts at its first line.
        if (c.cursor_shown && c.row != 6) {
            // Row 6 singles out the help page: no other case with a shown cursor has its focus in
            // that row.
            EXPECT_EQ(scripted::cursor_row(), c.row);
            EXPECT_EQ(scripted::cursor_col(), c.col);
        }
    }
}

TEST_F(TheFocus, AHelpPageSaysAllItShowsAndThenItsLine) {
    scripted::keys({'e', key_enter});
    run_until_waiting(program_main);
    std::string words = scripted::focus_words();
    // Searching backwards from position 0 can match nowhere else, so this asks whether the words
    // begin with the text.
    EXPECT_EQ(words.rfind("Este programa permite jugar al Brincaldo, conocido juego de mesa que se puede", 0),
              0u)
        << words;
    EXPECT_NE(words.find("dejar al final una sola. Lo primero es retirar una pieza"), std::string::npos)
        << words;
    const std::string end = "o...\nPulsa una tecla para continuar:";
    // The prompt must come last, after the page's own text, so a reader hears the page before
    // being told to press a key.
    EXPECT_EQ(words.substr(words.size() - end.size()), end);
}

TEST_F(TheFocus, EachKeySaysWhatChangedAndAKeyThatChangesNothingNothing) {
    peg_on_d4_removed();
    // Up to A4, then up against the edge, a refused key, a cell and back.
    scripted::keys({key_up, key_up, key_up, key_up, 'z', key_left, key_right});
    run_until_waiting(program_main);
    EXPECT_EQ(scripted::said(), (std::vector<std::string>{
                                    "Juego", "Seguir", "Empezar. D4: ficha", "0. D4. Quedan: 32. D4: hueco",
                                    "C4: ficha", "B4: ficha", "A4: ficha", "A3: ficha", "A4: ficha"}));
}

TEST_F(TheFocus, TheClocksSecondsSayNothingWhilePlayingOrChoosingAHole) {
    peg_on_d4_removed();
    scripted::keys({key_up, key_up});
    // The time passes in steps of one second, first with the cursor on B4 and then with its peg
    // chosen, so that the clock has a chance to change in both states.
    for (int second = 0; second < 3; ++second) scripted::pass_ms(1000);
    scripted::key(key_space);
    for (int second = 0; second < 3; ++second) scripted::pass_ms(1000);
    scripted::key(key_esc);
    run_until_waiting(program_main);
    const std::vector<std::string>& said = scripted::said();
    // Stops the test before the iterators below could reach back past the beginning of a shorter
    // list.
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(
        std::vector<std::string>(said.end() - 3, said.end()),
        (std::vector<std::string>{"B4: ficha", "D4: hueco donde puede saltar la pieza de B4", "B4: ficha"}));
    // Silence alone would also result from a clock that stood still, so the clock's reading is
    // checked as well.
    EXPECT_EQ(shown_clock(), " 0 :  5") << "the clock ran";
}

TEST_F(TheFocus, AHotkeyThatOpensAMenuSaysTheItemAndTheMenusChoice) {
    // key_left moves the bar to Explica, so that 'f' has to change the item and open its menu with
    // one key, and both are said together.
    scripted::keys({key_left, 'f'});
    run_until_waiting(program_main);
    EXPECT_EQ(scripted::said(), (std::vector<std::string>{"Juego", "Explica", "Fichero. Leer"}));
}

TEST_F(TheFocus, TheLastMoveSaysTheMoveThePiecesLeftAndTheEndAndThenTheMenuBarAlone) {
    PegModel model = full_model();
    scripted::keys({'j', 'e'});
    // The removal is scripted before the jumps, since on a full board no peg has a hole to jump
    // into. The 31 jumps then leave 33 - 1 - 31 = 1 peg.
    script_removal(model, 3, 3);
    script_jumps(model, winning_jumps);
    // This Enter ends the closing message, which brings back the menu bar and with it the last
    // entry, "Juego".
    scripted::key(key_enter);
    run_until_waiting(program_main);
    const std::vector<std::string>& said = scripted::said();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2],
              "31. E1 - E3. Quedan: 1. E3: ficha. Enhorabuena: has terminado con éxito el brincaldo. Pulsa "
              "una tecla para continuar:");
    EXPECT_EQ(said.back(), "Juego") << "the board the message was over is gone at once, and was just said";
}

TEST_F(TheFocus, TheReplaySaysEachMoveAndWhereItStands) {
    scripted::keys({'j', 'e', key_enter, key_up, key_up, key_space, key_enter, key_esc, 'j', 'r'});
    // Two moves are recorded but a single lapse passes, so the replay has shown move zero alone
    // when 'p' pauses it.
    script_lapses(1, 2);
    scripted::key('p');
    run_until_waiting(program_main);
    const std::vector<std::string>& said = scripted::said();
    ASSERT_GE(said.size(), 3u);
    // The replay opens on the full board, before move zero, hence "Ninguno" for the move and 33
    // pieces left.
    EXPECT_EQ(said[said.size() - 3],
              "Repetir. Ninguno. Quedan: 33. Repetición automática de partida. M: paso a manual. ESC: salir. "
              "P: pausa en "
              "la repetición");
    EXPECT_EQ(said[said.size() - 2], "0. D4. Quedan: 32. D4: hueco");
    EXPECT_EQ(said.back(), "Situación de pausa. P: seguir");
}
