/*
 * Checks the two message lines at the foot of the screen, rows 22 and 23: their text, colours,
 * cursor and tones, and the keys that end them. Where a function waits for a key,
 * run_until_waiting stops it there so that its message can be read from the screen; where keys are
 * queued beforehand, the call runs to its end and the lines must be blank again.
 */
#include "console/status.h"

#include "console/cp437_text.h"
#include "console/keyboard.h"
#include "tests/support/fixture.h"

namespace {

using StatusLines = ScreenTest;
using scripted::Tone;

}  // namespace

TEST_F(StatusLines, HintsAreBlackOnGreenAndStay) {
    EXPECT_TRUE(show_hints("Elige una de las opciones", "ENTER: acepta."));
    // The 25 characters and 55 blanks make up the 80 columns, so what the row held before is
    // overwritten to its end.
    EXPECT_EQ(scripted::row_text(22), std::string("Elige una de las opciones") + std::string(55, ' '));
    EXPECT_EQ(scripted::row_text(23), std::string("ENTER: acepta.") + std::string(66, ' '));
    for (int row : {22, 23}) {
        // The high half of an attribute is the background and the low half the text: 0x20 is black
        // on green.
        EXPECT_EQ(scripted::cell_attr(row, 0), 0x20);
        EXPECT_EQ(scripted::cell_attr(row, 79) >> 4, colour_green);
    }
}

TEST_F(StatusLines, YesNoQuestionWaitsOneBlankAfterTheQuestion) {
    run_until_waiting([] { ask_yes_no("¿Quieres terminar el programa?"_cp); });
    EXPECT_EQ(row_from(22, 0, 31), "¿Quieres terminar el programa? ");
    EXPECT_EQ(scripted::cell_attr(22, 0), 0x07);
    EXPECT_EQ(row_from(23, 0, 26), "ENTER, s: Sí.  ESC, n: No ");
    EXPECT_EQ(scripted::cell_attr(23, 0), 0x02);
    EXPECT_EQ(scripted::cursor_row(), 22);
    EXPECT_EQ(scripted::cursor_col(), 31);
    EXPECT_TRUE(scripted::cursor_visible());
}

TEST_F(StatusLines, YesNoAnswersAndRefusesTheRestWithABeep) {
    struct Case {
        KeyCode key;
        bool yes;
    };
    sound_on = 1;
    for (Case c : {Case{key_enter, true}, Case{'s', true}, Case{'S', true}, Case{key_esc, false},
                   Case{'n', false}, Case{'N', false}}) {
        scripted::clear_tones();
        // Three keys that are no answer come first, hence three tones, and the fourth ends the
        // question.
        scripted::keys({'y', '1', key_up, c.key});
        EXPECT_EQ(ask_yes_no("¿Seguro?"_cp), c.yes) << c.key;
        EXPECT_EQ(scripted::tones().size(), 3u);
        expect_status_lines_blank();
        EXPECT_TRUE(scripted::cursor_visible());
    }
}

TEST_F(StatusLines, WaitMessageAddsDotsAndReturnsAtOnce) {
    EXPECT_TRUE(show_wait_message("Grabando la partida \"a.brk\""));
    EXPECT_EQ(row_from(22, 0, 33), "Grabando la partida \"a.brk\"...   ");
    EXPECT_EQ(scripted::cell_attr(22, 0), 0x07);
    EXPECT_EQ(row_from(23, 0, 30), "Espera un momento, por favor. ");
    EXPECT_EQ(scripted::cell_attr(23, 0), 0x02);
    // The text takes 27 columns and the dots 3, so column 30 is the blank and the cursor stands in
    // 31.
    EXPECT_EQ(scripted::cursor_col(), 31);
    EXPECT_EQ(scripted::cursor_row(), 22);
}

TEST_F(StatusLines, ErrorIsRedSoundsLongAndWaitsForTheSpaceBarOnly) {
    sound_on = 1;
    run_until_waiting([] { show_error("La partida no tiene ningún movimiento"_cp); });
    EXPECT_EQ(row_from(22, 0, 38), "La partida no tiene ningún movimiento ");
    EXPECT_EQ(row_from(23, 0, 31), "Pulsa ESPACIO para continuar:  ");
    // 0x47 is light grey on red, and finding it in the last column shows that the colour runs the
    // whole width.
    for (int row : {22, 23}) EXPECT_EQ(scripted::cell_attr(row, 79), 0x47);
    EXPECT_EQ(scripted::cursor_row(), 23);
    EXPECT_EQ(scripted::cursor_col(), 30);
    EXPECT_EQ(scripted::tones(), (std::vector<Tone>{{100, 1000}}));

    scripted::clear_tones();
    scripted::keys({key_enter, key_esc, key_space});
    show_error("x");
    // The long tone is the error's own; Enter and Esc are refused with a short one each, and the
    // space bar ends the wait.
    EXPECT_EQ(scripted::tones(), (std::vector<Tone>{{100, 1000}, {50, 100}, {50, 100}}));
    expect_status_lines_blank();
}

TEST_F(StatusLines, MessagesAreCutAtEightyCharacters) {
    std::string long_message(79, 'a');
    long_message += "bcd";
    // One key for two errors: the first is ended by it and the second stays on the screen to be
    // read.
    scripted::key(key_space);
    run_until_waiting([&] {
        show_error(long_message);
        show_error(long_message);
    });
    EXPECT_EQ(scripted::row_text(22), std::string(79, 'a') + "b");
}

TEST_F(StatusLines, PressAnyKeyTakesExtendedKeysToo) {
    run_until_waiting([] { press_any_key("Mejor de hoy puesto a cero."); });
    EXPECT_EQ(row_from(22, 0, 28), "Mejor de hoy puesto a cero. ");
    EXPECT_EQ(row_from(23, 0, 33), "Pulsa una tecla para continuar:  ");
    EXPECT_EQ(scripted::cell_attr(23, 0), 0x02);
    EXPECT_EQ(scripted::cursor_col(), 32);

    scripted::key(key_f1);
    press_any_key("");
    EXPECT_EQ(scripted::events_left(), 0u);
    expect_status_lines_blank();
}
