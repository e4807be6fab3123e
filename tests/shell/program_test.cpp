/*
 * Runs the whole program from scripted keys and checks how the bar, the game menu, play and replay
 * hand over to one another. A test queues keys and passing time, then runs program_main until it
 * wants a key the script does not hold, and reads the screen, the tones or the globals at that
 * point; the test that quits calls it directly. The game, its clock and the best of the day are
 * shared state that survives leaving play, which lets a script leave a game, use the menus and
 * take it up again.
 */
#include "shell/program.h"

#include "console/keyboard.h"
#include "game/game.h"
#include "game/record.h"
#include "tests/game/game_script.h"
#include "tests/support/fixture.h"
#include "tests/support/game_screen.h"
#include "tests/support/refusals.h"

namespace {

using Program = ScreenTest;
using scripted::Tone;

// ">Juego", ">Empezar", move zero on D4, then B4 over C4 into D4.
void start_game_and_play_two_moves() {
    // The first ENTER makes move zero where the cursor starts, on D4; two UPs take it to B4, and
    // SPACE and ENTER make the jump. Both moves take a piece off, so the game ends with 2 removed.
    scripted::keys({'j', 'e', key_enter, key_up, key_up, key_space, key_enter});
}

// The two moves and 65 seconds of play, then ESC back to the bar.
void script_a_game_left_with_esc() {
    start_game_and_play_two_moves();
    scripted::pass_ms(65000);
    scripted::key(key_esc);
}

// A game of one move, then ">Juego", ">Borrar mejor".
const std::initializer_list<KeyCode> ask_to_clear_the_best = {'j', 'e', key_enter, key_esc, 'j', 'b'};

const std::string play_hint = "CURSOR: elige casilla.  ESPACIO: acepta.  P: pausa.  ESC: menú principal";

}  // namespace

TEST_F(Program, StartsWithTheTitleTheFrameAndTheBarOnJuego) {
    run_until_waiting(program_main);
    EXPECT_EQ(scripted::row_text(0), std::string(10, ' ') +
                                         "Brincaldo   [ v 1.1 ]          Equipo Brincaldo, Marzo 1998" +
                                         std::string(11, ' '));
    EXPECT_EQ(scripted::cell_attr(0, 10), 0x04);
    EXPECT_EQ(scripted::row_text(1), "┌" + repeated("─", 78) + "┐");
    // The names start in columns 3, 19, 36, 51 and 68. The highlight also covers the blank before
    // a name, so the tests look for it in columns 2, 18, 35, 50 and 67.
    EXPECT_EQ(scripted::row_text(2),
              "│  Salida          Explica          Juego          Fichero          Opciones   │");
    EXPECT_EQ(scripted::row_text(3), "└" + repeated("─", 78) + "┘");
    EXPECT_EQ(scripted::cell_attr(1, 0), 0x02);
    EXPECT_TRUE(highlighted(2, 35));
    EXPECT_FALSE(highlighted(2, 2));
    EXPECT_EQ(hint_line(0), "Elige una de las opciones");
}

TEST_F(Program, EscAnsweredNoOpensTheBarOnSalida) {
    // The machine is found in mode 7, so the 3 seen below shows that the program set its own mode
    // and kept it after the no.
    reset_everything(7);
    scripted::keys({key_esc, 'n'});
    run_until_waiting(program_main);
    EXPECT_TRUE(highlighted(2, 2)) << "after no the bar opens on >Salida";
    EXPECT_EQ(scripted::video_mode(), 3);
}

TEST_F(Program, SalidaAnsweredYesAfterANoQuitsAndGivesBackTheModeAndCursor) {
    reset_everything(7);
    scripted::keys({key_esc, 'n', 's', 'n', key_right, key_left, key_enter, 's'});
    // Called directly, because here the program must return: if it asked for one more key,
    // ScriptExhausted would escape and fail the test. The script answers no twice, moves off
    // >Salida and back with the arrows, and says yes to the third question.
    EXPECT_EQ(program_main(), 0);
    EXPECT_EQ(scripted::video_mode(), 7);
    EXPECT_EQ(scripted::hardware_log().back(), "cursor 6 7");
}

TEST_F(Program, TheGameMenuAfterEscOpensOnSeguirOverAClearedScreen) {
    script_a_game_left_with_esc();
    scripted::key('j');
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(4, 34, 16), "┌" + repeated("─", 14) + "┐") << "the game menu's box";
    EXPECT_TRUE(highlighted(5, 35)) << ">Seguir";
    EXPECT_EQ(row_from(12, 0, 80), std::string(80, ' ')) << "the game screen was cleared";
}

TEST_F(Program, AGameLeftWithEscIsContinuedWithItsClockAndMoves) {
    script_a_game_left_with_esc();
    scripted::pass_ms(400000);  // spent in the menus: not counted
    scripted::keys({'j', 's'});
    run_until_waiting(program_main);
    // The 65 seconds of play read 1:05. With the 400 seconds in the menus counted, the clock would
    // stand at 465 seconds, or 7:45.
    EXPECT_EQ(shown_clock(), " 1 :  5");
    EXPECT_EQ(moves_line(0), " 0. D4");
    EXPECT_EQ(moves_line(1), " 1. B4 - D4");
    EXPECT_EQ(shown_removed(), 2);
}

TEST_F(Program, ASubmenuLeftWithEscClearsTheWorkAreaAndTheBarStaysOnIt) {
    scripted::keys({'j', key_esc});
    run_until_waiting(program_main);
    EXPECT_TRUE(highlighted(2, 35));
    // Rows 4 to 21 lie between the bar's frame and the two status lines.
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(scripted::row_text(row), std::string(80, ' ')) << row;
}

TEST_F(Program, TheBarOpensOnTheItemJustUsed) {
    for (auto [key, col] : {std::pair{'f', 50}, std::pair{'o', 67}, std::pair{'e', 18}}) {
        reset_everything();
        scripted::key(static_cast<KeyCode>(key));
        run_until_waiting(program_main);
        EXPECT_TRUE(highlighted(2, col)) << key;
    }
}

TEST_F(Program, ReplayWithoutMovesIsAnError) {
    // The program starts silent, so without this the error would leave no tone to check. It has to
    // come after SetUp, whose reset switches the sound off.
    sound_on = 1;
    scripted::keys({'j', 'r'});
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(0), "La partida no tiene ningún movimiento");
    EXPECT_EQ(scripted::cell_attr(22, 0), 0x47);
    EXPECT_EQ(scripted::tones(), (std::vector<Tone>{{100, 1000}}));
}

TEST_F(Program, AfterTheReplayErrorTheGameMenuStaysOnRepetir) {
    scripted::keys({'j', 'r', key_space});
    run_until_waiting(program_main);
    // The items stand one to a row from row 5, inside the box: >Seguir 5, >Empezar 6, >Repetir 7,
    // >Borrar mejor 8.
    EXPECT_TRUE(highlighted(7, 35)) << ">Repetir";
    EXPECT_EQ(row_from(4, 34, 1), "┌");
    EXPECT_EQ(hint_line(0), "Elige una de las opciones");
}

TEST_F(Program, TheBestOfTheDayIsAskedAndClearedOnlyOnYes) {
    struct Case {
        const char* what;
        std::vector<KeyCode> after_the_question;
        void (*expect)();
    };
    const Case cases[] = {
        {"asked",
         {},
         [] { EXPECT_EQ(hint_line(0), "¿Quieres poner a cero el contador de la mejor puntuación de hoy?"); }},
        {"yes is confirmed",
         {'s'},
         [] {
             EXPECT_EQ(hint_line(0), "Mejor de hoy puesto a cero.");
             EXPECT_EQ(hint_line(1), "Pulsa una tecla para continuar:");
             EXPECT_EQ(game.best_today, 0);
         }},
        {"after yes the menu stays on the item",
         {'s', key_enter},
         [] { EXPECT_TRUE(highlighted(8, 35)) << ">Borrar mejor"; }},
        {"a game continued after yes shows it cleared",
         {'s', key_enter, key_esc, 'j', 's'},
         [] {
             // Clearing the best leaves the game alone: its one removed piece is still counted,
             // and continuing does not raise the best from 0 again.
             EXPECT_EQ(shown_removed(), 1);
             EXPECT_EQ(shown_best(), 0);
         }},
        {"no changes nothing and stays on the item",
         {'n'},
         [] {
             EXPECT_EQ(game.best_today, 1);
             EXPECT_TRUE(highlighted(8, 35)) << ">Borrar mejor";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_everything();
        scripted::keys(ask_to_clear_the_best);
        for (KeyCode key : c.after_the_question) scripted::key(key);
        run_until_waiting(program_main);
        c.expect();
    }
}

namespace {

// A game of two moves and 3 seconds, replayed: three lapses make move zero,
// the capture and a try past the end.
void replay_to_the_end() {
    sound_on = 1;
    start_game_and_play_two_moves();
    scripted::pass_ms(3100);
    scripted::keys({key_esc, 'j', 'r'});
    script_lapses(3, 2);
}

}  // namespace

TEST_F(Program, AReplayRunsByItselfOneMovePerLapse) {
    replay_to_the_end();
    run_until_waiting(program_main);
    // The scripted day starts at noon, 12 * 3600 seconds. From there the run takes 3.1 seconds of
    // play, three lapses of 2 and a last 0.1, 9.2 in all.
    EXPECT_NEAR(scripted::now_seconds() - 12 * 3600, 3.1 + 3 * 2.0 + 0.1, 1e-6);
    EXPECT_EQ(hint_line(0), "Repetición automática de partida.  M: paso a manual.  ESC: salir");
    EXPECT_EQ(hint_line(1), "Posición final");
    EXPECT_EQ(moves_line(1), " 1. B4 - D4");
    EXPECT_EQ(shown_clock(), " 0 :  3") << "the replay does not run the clock";
    EXPECT_EQ(scripted::tones(), refusals(1)) << "one try past the end";
}

TEST_F(Program, AReplayTakenByHandToTheStart) {
    replay_to_the_end();
    // The replay stands after both moves, so the first a takes back the capture and the second
    // takes back move zero, which leaves the full board of 33.
    scripted::keys({'m', 'a', 'a'});
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(0), "Repetición manual de partida.  T: paso a automática.  ESC: salir");
    EXPECT_EQ(hint_line(1), "Posición inicial.  S: siguiente movimiento");
    EXPECT_EQ(moves_line(0), "Ninguno");
    EXPECT_EQ(shown_left(), 33);
}

TEST_F(Program, PlayGoesOnFromWhereTheReplayWasLeft) {
    replay_to_the_end();
    // Back at the start, the s makes move zero again before ESC, so play resumes with one move and
    // 1 removed. The best stays at the 2 reached before the replay.
    scripted::keys({'m', 'a', 'a', 's', key_esc, 'j', 's'});
    run_until_waiting(program_main);
    EXPECT_EQ(hint_line(0), play_hint);
    EXPECT_EQ(moves_line(0), " 0. D4");
    EXPECT_EQ(moves_line(1), "");
    EXPECT_EQ(shown_removed(), 1);
    EXPECT_EQ(shown_best(), 2);
    EXPECT_EQ(board_mark_attr(3, 3), 0x07) << "the cursor on the emptied D4";
    EXPECT_EQ(shown_clock(), " 0 :  3");
}
