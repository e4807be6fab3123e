/*
 * Queues keystrokes, lamp changes and pauses on the scripted machine, then runs the text or number
 * editor over them. A script closed by ENTER or ESC lets the editor return, so its result can be
 * compared. A script without either leaves it waiting for a key; run_until_waiting then hands
 * control back and the test reads the field, cursor and status rows from the screen. Events are
 * consumed in the order they were queued, so they must be queued before the editor starts. Screen,
 * queue and tones are shared, hence the reset between runs that could disturb each other.
 */
#include "console/widgets/field_editors.h"

#include <vector>

#include "console/cp437_text.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "tests/support/fixture.h"

namespace {

using TextEditor = ScreenTest;
using NumberEditor = ScreenTest;
using scripted::Tone;

// The file dialog's field: light grey on black at row 15, column 28.
constexpr int field_row = 15;
constexpr int field_col = 28;
constexpr uint8_t field_attr = 0x07;

// Marks the row around the field, so that drawing outside it shows.
void mark_field_row() {
    // Neither this attribute nor the letter x occurs in an expected field, so a cell the editor
    // failed to paint is noticed as well as one painted by mistake.
    console_set_attribute(0x1E);
    put_text_at(field_row, 0, std::string(80, 'x'));
}

// The field is exactly as wide as the longest text allowed, so the whole text is visible and the
// text never has to scroll.
EditedText edit_field(std::string_view initial, int max_length) {
    return edit_text(initial, {.row = field_row, .column = field_col, .width = max_length});
}

// Drops the accepted flag, for tests that look only at the text or the screen.
std::string edit(std::string_view initial, int max_length) { return edit_field(initial, max_length).text; }

// Counted from the field's first cell: screen column 31 is offset 3.
int cursor_offset() { return scripted::cursor_col() - field_col; }

}  // namespace

TEST_F(TextEditor, KeysChangeTheTextAndTheCursorAsAUserSeesThem) {
    struct Case {
        const char* initial;
        // Serves as both the length limit and the width of the field.
        int max_length;
        std::vector<KeyCode> keys;
        // Padded with spaces to max_length, because row_from returns that many cells.
        const char* field;  // the M cells of the field
        // An offset in the field. In a full field it stops on the last cell, so with eight letters
        // it is at most 7, not 8.
        int cursor;
    };
    // Typing starts in insert mode at offset 0, and a letter pushed past the limit is lost: Z
    // before ABCDEFGH gives ZABCDEFG. INS switches to replacing, so X, INS, Y turns ABC into XABC
    // and then XYBC. In a three-cell field a, b and c fill it, the cursor stays at 2, and d
    // replaces c: "abd". BACKSPACE at offset 0 removes the letter under the cursor, while DEL
    // after the last letter does nothing.
    const std::vector<Case> cases = {
        {"ABC", 8, {'X'}, "XABC    ", 1},
        {"ABC", 8, {'X', key_ins, 'Y'}, "XYBC    ", 2},
        {"ABC", 8, {key_end}, "ABC     ", 3},
        {"ABC", 8, {key_end, 'Z'}, "ABCZ    ", 4},
        {"ABCDEFGH", 8, {key_end}, "ABCDEFGH", 7},
        {"ABCDEFGH", 8, {key_end, 'Z'}, "ABCDEFGZ", 7},
        {"ABCDEFGH", 8, {key_ins, key_end, 'Z'}, "ABCDEFGZ", 7},
        {"ABCDEFGH", 8, {'Z'}, "ZABCDEFG", 1},
        {"ABCDEFGH", 8, {key_end, key_left, 'Z'}, "ABCDEFZG", 7},
        {"", 3, {'a', 'b', 'c', 'd'}, "abd", 2},
        {"ABC", 8, {key_f5}, "        ", 0},
        {"ABC", 8, {key_f5, key_end}, "        ", 0},
        {"ABC", 8, {key_end, key_f5, 'Q'}, "Q       ", 1},
        {"ABC", 8, {'X', 'Y', key_f4}, "ABC     ", 0},
        {"ABC", 8, {key_f5, key_f4, key_end}, "ABC     ", 3},
        {"ABC", 8, {key_backspace}, "BC      ", 0},
        {"ABC", 8, {key_end, key_backspace}, "AB      ", 2},
        {"ABC", 8, {key_end, key_del}, "ABC     ", 3},
        {"ABC", 8, {key_right, key_del}, "AC      ", 1},
        {"ABC", 8, {key_right, key_right, key_right, key_right, key_right}, "ABC     ", 3},
        {"ABCDEFGH", 8, std::vector<KeyCode>(9, key_right), "ABCDEFGH", 7},
        {"ABC", 8, {key_right, key_left, key_left}, "ABC     ", 0},
        {"ABC", 8, {key_end, key_home}, "ABC     ", 0},
        {"ABC", 8, {1, key_tab, 255, key_f1, key_up, key_page_down}, "ABC     ", 0},
        {"ABCDEFGHIJ", 8, {}, "ABCDEFGH", 0},
    };
    for (const Case& c : cases) {
        reset_everything();
        // The marks go down after the reset and before the run, so any x seen later is one the
        // editor left alone.
        mark_field_row();
        for (KeyCode key : c.keys) scripted::key(key);
        // No case ends in ENTER or ESC, so there is no returned text and the screen is the only
        // evidence.
        run_until_waiting([&] { edit(c.initial, c.max_length); });
        SCOPED_TRACE(testing::Message() << c.initial << " after " << c.keys.size() << " keys");
        EXPECT_EQ(row_from(field_row, field_col, c.max_length), c.field);
        EXPECT_EQ(scripted::cursor_row(), field_row);
        EXPECT_EQ(cursor_offset(), c.cursor);
        EXPECT_TRUE(scripted::cursor_visible());
        // Checks the padding too: the field keeps its colour across all its cells, not just under
        // the letters.
        for (int col = field_col; col < field_col + c.max_length; ++col)
            EXPECT_EQ(scripted::cell_attr(field_row, col), field_attr) << col;
        // With eight cells from column 28, the neighbours are columns 27 and 36.
        EXPECT_EQ(row_from(field_row, field_col - 1, 1), "x");
        EXPECT_EQ(row_from(field_row, field_col + c.max_length, 1), "x");
    }
}

TEST_F(TextEditor, RefusedKeysBeepAndChangeNothing) {
    sound_on = 1;
    scripted::keys({1, key_tab, 255, key_f1, key_enter});
    EXPECT_EQ(edit("ABC", 8), "ABC");
    // Five keys but four tones: ENTER is the one accepted.
    EXPECT_EQ(scripted::tones(), std::vector<Tone>(4, Tone{50, 100}));
}

// Each status row is split in two: hints in columns 0 to 69 closed by a bar at 70, and a nine-cell
// indicator in columns 71 to 79.
TEST_F(TextEditor, ShowsItsHintsAndIndicatorsWhileItRuns) {
    run_until_waiting([] { edit("ABC", 8); });
    EXPECT_EQ(row_from(22, 0, 71), "Escribe y edita el texto. Puedes usar CURSOR, RETROCESO, SUPRIMIR     │");
    EXPECT_EQ(row_from(23, 0, 71), "ENTER: acepta. ESC: anula. F4: original. F5: borra                    │");
    EXPECT_EQ(row_from(22, 71, 9), "Insertar ");
    EXPECT_EQ(row_from(23, 71, 9), "minúscula");
    for (int row : {22, 23})
        for (int col : {0, 70, 71, 79}) EXPECT_EQ(scripted::cell_attr(row, col), 0x20) << row << "," << col;
    // The shift keeps only the background half of the attribute, as the foreground of a blank cell
    // does not show.
    EXPECT_EQ(scripted::cell_attr(22, 69) >> 4, colour_green);

    reset_everything();
    scripted::key(key_ins);
    run_until_waiting([] { edit("ABC", 8); });
    EXPECT_EQ(row_from(22, 71, 9), "Sustituir");

    reset_everything();
    // INS is a toggle, so pressing it twice brings the first indicator back.
    scripted::keys({key_ins, key_ins});
    run_until_waiting([] { edit("ABC", 8); });
    EXPECT_EQ(row_from(22, 71, 9), "Insertar ");
}

TEST_F(TextEditor, TheCapsLockIndicatorFollowsTheLampBetweenKeys) {
    // Checks both ends of the indicator, columns 71 and 79, so that a change of colour covering
    // only part of it fails.
    auto expect_caps = [](bool on) {
        EXPECT_EQ(row_from(23, 71, 9), on ? "MAYUSCULA" : "minúscula");
        EXPECT_EQ(scripted::cell_attr(23, 71), on ? 0x40 : 0x20);
        EXPECT_EQ(scripted::cell_attr(23, 79), on ? 0x40 : 0x20);
    };
    scripted::caps_lock(true);
    run_until_waiting([] { edit("ABC", 8); });
    expect_caps(true);

    // Switched while no key is pressed: the next idle poll shows it.
    reset_everything();
    // The first pause passes with the lamp off and the editor already waiting; the second gives it
    // time to notice the change without any key.
    scripted::pass_ms(200);
    scripted::caps_lock(true);
    scripted::pass_ms(200);
    run_until_waiting([] { edit("ABC", 8); });
    expect_caps(true);

    // The way back: having shown the lamp on, the indicator must return to its first text and
    // colour.
    reset_everything();
    scripted::caps_lock(true);
    scripted::pass_ms(200);
    scripted::caps_lock(false);
    scripted::pass_ms(200);
    run_until_waiting([] { edit("ABC", 8); });
    expect_caps(false);

    // The indicator only tells: the keys are stored as they come.
    reset_everything();
    scripted::caps_lock(true);
    scripted::type("aB");
    scripted::key(key_enter);
    EXPECT_EQ(edit("", 8), "aB");
}

TEST_F(TextEditor, ACapsLockStateThatCannotBeReadShowsABlankIndicator) {
    scripted::caps_lock_unknown();
    scripted::pass_ms(200);
    // Even a lamp switched on afterwards leaves the indicator blank, and the insert indicator
    // above it is unaffected.
    scripted::caps_lock(true);
    scripted::pass_ms(200);
    run_until_waiting([] { edit("ABC", 8); });
    EXPECT_EQ(row_from(23, 71, 9), "         ");
    for (int col : {71, 79}) EXPECT_EQ(scripted::cell_attr(23, col) >> 4, colour_black) << col;
    EXPECT_EQ(row_from(22, 71, 9), "Insertar ");
}

TEST_F(TextEditor, AccentedLettersAreStoredAsTheirCodePageCodesAndShownAsTyped) {
    mark_field_row();
    scripted::type("ñáéÑü");
    scripted::key(key_enter);
    // The result holds one code-page byte per letter, whereas row_from gives text that can be
    // compared with an ordinary literal.
    EXPECT_EQ(edit("", 8), "ñáéÑü"_cp);
    EXPECT_EQ(row_from(field_row, field_col, 8), "ñáéÑü   ");
    // Reads the raw cell, 164 being ñ in code page 437, so two wrong conversions that cancel out
    // cannot pass.
    EXPECT_EQ(scripted::cell_char(field_row, field_col), 164);
}

TEST_F(TextEditor, EnterAcceptsAndEscGivesBackTheInitialText) {
    struct Case {
        std::vector<KeyCode> keys;
        const char* result;
        // Repeats the key that ends the script; the expected accepted flag is worked out from it.
        KeyCode last;
    };
    for (const Case& c :
         {Case{{key_enter}, "ABC", key_enter}, Case{{'X', key_f5, 'Y', key_enter}, "Y", key_enter},
          Case{{'X', 'Y', key_esc}, "ABC", key_esc}, Case{{key_f5, key_esc}, "ABC", key_esc}}) {
        reset_everything();
        mark_field_row();
        for (KeyCode key : c.keys) scripted::key(key);
        EditedText edited = edit_field("ABC", 8);
        EXPECT_EQ(edited.text, c.result);
        EXPECT_EQ(edited.accepted, c.last == key_enter);
        // Ten cells: a mark, the eight of the field, a mark. For "Y" that is x, Y, seven spaces,
        // x. After ESC the initial text must be back on the screen too, not only in the result.
        EXPECT_EQ(row_from(field_row, field_col - 1, 10),
                  std::string("x") + c.result + std::string(8 - std::string(c.result).size(), ' ') + "x");
        expect_status_lines_blank();
        EXPECT_TRUE(scripted::cursor_visible());
        // Nothing may be left in the queue, which proves the editor did not end before the last
        // key.
        EXPECT_EQ(scripted::events_left(), 0u);
    }
}

namespace {

// Bounds 1 to 10 in a two-cell field, columns 39 and 40.
int16_t edit_lapse(int16_t value) { return edit_number(value, 1, 10, {.row = 15, .column = 39, .width = 2}); }

}  // namespace

TEST_F(NumberEditor, EveryKeyIsClampedToTheBounds) {
    struct Case {
        int16_t initial;
        std::vector<KeyCode> keys;
        int16_t result;
    };
    // Clamping follows each key, not just the last: END then LEFT goes from 10 to 0 and becomes 1.
    // F4 and ESC go back to the initial value, but that is clamped as well, so 12 with ESC gives
    // 10 and -4 with F4 gives 1.
    const std::vector<Case> cases = {
        {5, {key_right, key_enter}, 10},
        {5, {key_end, key_left, key_enter}, 1},
        {5, {key_home, key_enter}, 1},
        {5, {key_end, key_enter}, 10},
        {5, {key_end, key_f4, key_enter}, 5},
        {5, {key_up, key_up, key_down, key_up, key_enter}, 7},
        {5, {key_down, key_down, key_down, key_down, key_down, key_enter}, 1},
        {5, {key_right, key_esc}, 5},
        {2, {key_right, key_enter}, 10},
        {12, {key_esc}, 10},
        {12, {key_enter}, 10},
        {-4, {key_f4, key_enter}, 1},
    };
    for (const Case& c : cases) {
        reset_everything();
        for (KeyCode key : c.keys) scripted::key(key);
        EXPECT_EQ(edit_lapse(c.initial), c.result) << c.initial << " after " << c.keys.size() << " keys";
        EXPECT_EQ(scripted::events_left(), 0u);
    }
}

TEST_F(NumberEditor, ShowsTheValueRightAlignedWithItsHintsAndTheCursorHidden) {
    run_until_waiting([] { edit_lapse(5); });
    // Columns 38 to 41: the 5 stands in column 40, the last of the field, with a padding space
    // before it and a blank on either side of the field.
    EXPECT_EQ(row_from(15, 38, 4), "  5 ");
    EXPECT_EQ(scripted::cell_attr(15, 40), 0x07);
    EXPECT_FALSE(scripted::cursor_visible());
    EXPECT_EQ(row_from(22, 0, 65), "ARRIBA: +1. ABAJO: -1. DERECHA: +10. IZQUIERDA: -10. F4: original");
    EXPECT_EQ(row_from(23, 0, 53), "ENTER: acepta. ESC: anula. INICIO: menor. FIN: mayor ");
    EXPECT_EQ(scripted::cell_attr(22, 0), 0x20);
    EXPECT_EQ(scripted::cell_attr(23, 79) >> 4, colour_green);

    reset_everything();
    // Only the display keeps the 12; ENTER or ESC would return 10.
    run_until_waiting([] { edit_lapse(12); });
    EXPECT_EQ(row_from(15, 39, 2), "12") << "an initial value out of bounds is shown as it is";

    reset_everything();
    run_until_waiting([] { edit_number(0, -20, 20, {.row = 15, .column = 39, .width = 3}); });
    EXPECT_EQ(row_from(15, 39, 3), "  0");

    reset_everything();
    // From 8, two steps up reach 10. The value stays on the screen after ENTER, while the hints
    // go.
    scripted::keys({key_up, key_up, key_enter});
    EXPECT_EQ(edit_lapse(8), 10);
    EXPECT_EQ(row_from(15, 39, 2), "10");
    expect_status_lines_blank();
    EXPECT_FALSE(scripted::cursor_visible());
}

TEST_F(NumberEditor, NegativeValuesAndStepsPastTheSixteenBitRangeAreClamped) {
    // -3 goes to -13, then to -23, which is clamped to -20.
    scripted::keys({key_left, key_left});
    run_until_waiting([] { edit_number(-3, -20, 20, {.row = 15, .column = 39, .width = 3}); });
    EXPECT_EQ(row_from(15, 39, 3), "-20");

    reset_everything();
    scripted::keys({key_right, key_enter});
    // The sum 32775 does not fit in 16 bits and would wrap to -32761, so it has to be clamped
    // before it is narrowed.
    EXPECT_EQ(edit_number(32765, -32768, 32767, {.row = 15, .column = 39, .width = 5}), 32767);
    scripted::keys({key_left, key_enter});
    // No reset is needed, since the ENTER before used up the queue. The width is 6 because -32768
    // needs room for its sign.
    EXPECT_EQ(edit_number(-32765, -32768, 32767, {.row = 15, .column = 39, .width = 6}), -32768);
}

TEST_F(NumberEditor, OtherKeysBeepAndAreIgnored) {
    sound_on = 1;
    // INS means something to the text editor but is refused here like any letter.
    scripted::keys({'a', key_ins, key_page_up, key_enter});
    EXPECT_EQ(edit_lapse(5), 5);
    EXPECT_EQ(scripted::tones(), std::vector<Tone>(3, Tone{50, 100}));
}
