/*
 * Plays the options menu through the whole program: the tests queue keys, run program_main until
 * the script is used up, and read the screen, the tones or the scripted clock where the user would
 * be waiting. The keys must therefore be queued before the run. The lapse and the sound setting
 * are globals that outlive a run, so the loops over cases reset everything before each run.
 */
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "shell/program.h"
#include "tests/support/fixture.h"

namespace {

using OptionsMenu = ScreenTest;
using scripted::Tone;

// The box takes columns 66 to 75 with its borders, so column 67, where the tests look for the
// highlight, is the first cell inside it.
void expect_options_box() {
    EXPECT_EQ(row_from(4, 66, 10), "┌" + repeated("─", 8) + "┐");
    EXPECT_EQ(row_from(5, 66, 10), "│ Sonido │");
    EXPECT_EQ(row_from(6, 66, 10), "│ Lapso  │");
    EXPECT_EQ(row_from(7, 66, 10), "└" + repeated("─", 8) + "┘");
}

// ">Opciones", ">Lapso".
void open_lapse_dialog() { scripted::keys({'o', 'l'}); }

}  // namespace

TEST_F(OptionsMenu, TheLapseDialogShowsTheLapseInItsBox) {
    open_lapse_dialog();
    run_until_waiting(program_main);
    expect_options_box();
    EXPECT_EQ(row_from(10, 25, 32), "┌" + repeated("─", 30) + "┐");
    EXPECT_EQ(row_from(17, 25, 32), "└" + repeated("─", 30) + "┘");
    const char* const lines[] = {"Fija el lapso entre dos", "movimientos en la repetición", "automática:"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row_from(11 + i, 27, 29).find(lines[i]), 0u) << lines[i];
    for (int row = 11; row <= 16; ++row) {
        EXPECT_EQ(row_from(row, 25, 2), "│ ") << row;
        EXPECT_EQ(row_from(row, 55, 2), " │") << row;
    }
    EXPECT_EQ(row_from(14, 25, 32), "│" + blanks(30) + "│");
    // The number is two cells wide, padded with a blank: 25 + 1 + 13 puts it in columns 39 and 40,
    // so a lone digit stands in column 40.
    EXPECT_EQ(row_from(15, 25, 32), "│" + blanks(13) + " 2" + blanks(15) + "│");
    EXPECT_EQ(scripted::cell_attr(11, 27), 0x02);
    EXPECT_EQ(scripted::cell_attr(15, 40), 0x07);
    EXPECT_FALSE(scripted::cursor_visible());
    EXPECT_EQ(row_from(22, 0, 65), "ARRIBA: +1. ABAJO: -1. DERECHA: +10. IZQUIERDA: -10. F4: original");
}

TEST_F(OptionsMenu, TheLapseIsHeldBetweenOneAndTenAndTheDialogGoes) {
    struct Case {
        std::vector<KeyCode> keys;
        const char* shown;
    };
    // The lapse starts at 2. RIGHT makes 12, held to 10; END then LEFT makes 0, held to 1. ESC
    // drops the 4 reached by two UPs, and F4 brings back the 2 before ENTER.
    const std::vector<Case> cases = {
        {{key_right, key_enter}, "10"},    {{key_end, key_left, key_enter}, " 1"},
        {{key_home, key_enter}, " 1"},     {{key_end, key_enter}, "10"},
        {{key_up, key_up, key_esc}, " 2"}, {{key_end, key_f4, key_enter}, " 2"},
    };
    for (const Case& c : cases) {
        reset_everything();
        open_lapse_dialog();
        for (KeyCode key : c.keys) scripted::key(key);
        run_until_waiting(program_main);
        EXPECT_TRUE(highlighted(6, 67)) << "back in the menu on >Lapso";
        expect_options_box();
        for (int row = 10; row <= 17; ++row) EXPECT_EQ(row_from(row, 25, 32), blanks(32)) << row;

        // The first run leaves the dialog closed, so the same keys are run again with an l added:
        // it opens the dialog from the menu and shows the value that was kept.
        reset_everything();
        open_lapse_dialog();
        for (KeyCode key : c.keys) scripted::key(key);
        scripted::key('l');
        run_until_waiting(program_main);
        EXPECT_EQ(row_from(15, 39, 2), c.shown) << "opened again after " << c.keys.size() << " keys";
    }
}

TEST_F(OptionsMenu, TheNextAutomaticReplayWaitsTheLapseSet) {
    // ">Juego", ">Empezar", move zero on D4, then B4 over C4 into D4, and back to the bar.
    scripted::keys({'j', 'e', key_enter, key_up, key_up, key_space, key_enter, key_esc});
    open_lapse_dialog();
    scripted::keys({key_up, key_up, key_enter, key_esc, 'j', 'r'});
    scripted::pass_ms(1);  // no key: one lapse, then move zero
    double start = scripted::now_seconds();
    run_until_waiting(program_main);
    // Two UPs took the lapse from 2 to 4 and the keys take no scripted time, so the run lasts 1 ms
    // plus one lapse; a lapse still at 2 would give 2.001.
    EXPECT_NEAR(scripted::now_seconds() - start, 0.001 + 4.0, 1e-6);
    EXPECT_EQ(row_from(8, 5, 6), " 0. D4");
    EXPECT_EQ(row_from(9, 5, 11), blanks(11)) << "the capture comes after the next lapse";
}

TEST_F(OptionsMenu, TheProgramStartsSilentAndTheSoundQuestionSwitchesIt) {
    scripted::keys({'x', 'o', 's'});
    run_until_waiting(program_main);
    EXPECT_EQ(row_from(22, 0, 38), "¿Quieres tener sonido en el programa? ");
    EXPECT_EQ(row_from(23, 0, 25), "ENTER, s: Sí.  ESC, n: No");
    expect_options_box();
    EXPECT_TRUE(scripted::tones().empty()) << "no beep before sound is switched on";

    reset_everything();
    // The first x comes before the sound is on and leaves no tone, so the single tone belongs to
    // the second x.
    scripted::keys({'x', 'o', 's', 's', key_esc, 'x'});
    run_until_waiting(program_main);
    EXPECT_EQ(scripted::tones(), (std::vector<Tone>{{50, 100}})) << "the refused key on the bar";
    EXPECT_TRUE(highlighted(2, 67)) << "back on the bar";
}

TEST_F(OptionsMenu, EveryAnswerToTheSoundQuestionSetsTheSound) {
    struct Case {
        KeyCode answer;
        bool on;
    };
    for (Case c : {Case{key_enter, true}, Case{'s', true}, Case{'S', true}, Case{'n', false},
                   Case{'N', false}, Case{key_esc, false}}) {
        reset_everything();
        // Sound on first, then asked again; a refused key in the menu tells.
        scripted::keys({'o', 's', 's', 's', c.answer, 'x'});
        run_until_waiting(program_main);
        EXPECT_EQ(scripted::tones().size(), c.on ? 1u : 0u) << "answer " << c.answer;
        EXPECT_TRUE(highlighted(5, 67)) << "back in the menu on >Sonido";
        EXPECT_EQ(row_from(22, 0, 25), "Elige una de las opciones");
    }
}
