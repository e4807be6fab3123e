// The mouse as a user meets it: on each screen a click, or a turn of the
// wheel, gives the same screen and the same tones as the keys it stands for.
#include <ostream>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "game/board_view.h"
#include "game/panels.h"
#include "platform/terminal/key_decoder.h"
#include "platform/web/web_pointer.h"
#include "shell/program.h"
#include "tests/support/fixture.h"

namespace {

using scripted::Tone;

// What a run leaves that a user could see or hear. Two outcomes are equal when all fields agree,
// so one tone more, or a hidden cursor resting in another cell, is already a difference.
struct Outcome {
    std::string screen;
    std::vector<Tone> tones;
    int cursor_row;
    int cursor_col;
    bool cursor_visible;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Outcome; without it a failed comparison would print raw bytes. The leading newline lines up the
// screen's first row with the others.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "\n"
         << outcome.screen << outcome.tones.size() << " tones, the cursor at " << outcome.cursor_row << ","
         << outcome.cursor_col << (outcome.cursor_visible ? "" : " hidden");
}

// The program from its start, with the sound on so that refusals are heard.
Outcome run_program(const std::vector<KeyCode>& prefix, const std::vector<MouseEvent>& mouse,
                    const std::vector<KeyCode>& keys) {
    // The reset comes first so that nothing of the run before is left, and all the input is queued
    // before the program starts, which then takes it in the order prefix, mouse, keys.
    reset_everything();
    sound_on = 1;
    for (KeyCode key : prefix) scripted::key(key);
    for (const MouseEvent& event : mouse) scripted::mouse(event);
    for (KeyCode key : keys) scripted::key(key);
    run_until_waiting(program_main);
    return {scripted::screen_dump(), scripted::tones(), scripted::cursor_row(), scripted::cursor_col(),
            scripted::cursor_visible()};
}

// Where a text is on the screen the prefix leads to, as a user would look for it.
struct Cell {
    // Rows and columns count from zero, so -1 marks a text that was not found.
    int row = -1;
    int col = -1;
};

// Runs the program afresh on the prefix and takes the first match from from_row down; a caller
// raises from_row to pass over the same word higher up. The text must lie within one row.
Cell find_text(const std::vector<KeyCode>& prefix, const std::string& text, int from_row = 0) {
    run_program(prefix, {}, {});
    for (int row = from_row; row < screen_rows; ++row) {
        std::string line = scripted::row_text(row);
        std::size_t at = line.find(text);
        if (at == std::string::npos) continue;
        // Columns are characters; the row is UTF-8.
        int col = 0;
        // UTF-8 continuation bytes are 10xxxxxx, which the mask turns into 0x80, so they add
        // nothing. In "│ Leer" the word is found at byte 4, as the line character takes three
        // bytes and the blank one, and its column comes out as 2.
        for (std::size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        return {row, col};
    }
    // This marks the test as failed without leaving it, so the caller goes on with the cell -1,-1
    // and later failures may only follow from this one.
    ADD_FAILURE() << "no «" << text << "» on the screen";
    return {};
}

// A click is two events, the press and then the release in the same cell.
std::vector<MouseEvent> click_at(Cell cell, MouseButton button = MouseButton::left) {
    return {{button, true, cell.row, cell.col}, {button, false, cell.row, cell.col}};
}

// A turn of the wheel has no release, so it is one pressed event.
std::vector<MouseEvent> wheel_at(Cell cell, MouseButton turn) { return {{turn, true, cell.row, cell.col}}; }

// A cell of the board, named as on the screen: "B4".
Cell board(const char* name) {
    // "B4" gives row 1 and column 3. The name is not checked: it must be a letter from A to G and
    // a digit from 1 to 7.
    auto row = static_cast<int16_t>(name[0] - 'A');
    auto col = static_cast<int16_t>(name[1] - '1');
    return {board_screen_row(row), board_screen_col(col)};
}

// A left click at a cell as each way of reporting it gives the program its
// events: the terminal's SGR and X10 reports through the key decoder, and the
// browser's pointer at the last pixel of the cell's last line.
std::vector<MouseEvent> decoded(const std::u32string& reports) {
    // One decoder takes the whole string, since a report is spread over several characters and the
    // part already read has to be remembered. Decoded keys that are not mouse events are dropped.
    KeyDecoder decoder;
    std::vector<MouseEvent> events;
    for (char32_t c : reports) {
        DecodedKeys keys = decode_character(decoder, c, 0);
        for (int i = 0; i < keys.count; ++i)
            if (is_mouse(keys.keys[i])) events.push_back(keys.mouse);
    }
    return events;
}

std::vector<MouseEvent> sgr_click(Cell cell) {
    // SGR reports put the column before the row and count both from one: row 6, column 10 is
    // written "11;7". Button 0 is the left one, and the last letter tells the press, M, from the
    // release, m.
    std::string place = std::to_string(cell.col + 1) + ";" + std::to_string(cell.row + 1);
    std::string reports = "\x1b[<0;" + place + "M\x1b[<0;" + place + "m";
    return decoded(std::u32string(reports.begin(), reports.end()));
}

std::vector<MouseEvent> x10_click(Cell cell) {
    // X10 reports send each number as one character with 32 added, and places count from one,
    // hence 33: column 10 travels as 43, a '+'. The button goes the same way: the blank is 32 + 0,
    // left button down, and '#' is 32 + 3, a release that does not say of which button.
    auto column = static_cast<char32_t>(33 + cell.col), row = static_cast<char32_t>(33 + cell.row);
    return decoded({0x1b, '[', 'M', ' ', column, row, 0x1b, '[', 'M', '#', column, row});
}

std::vector<MouseEvent> pointer_click(Cell cell) {
    // A quarter of a pixel short of the next cell both across and down. Rounding to the nearest
    // cell instead of cutting off the fraction would put the click in the neighbour.
    CanvasPoint corner{.x = (cell.col + 1) * cell_width - 0.25, .y = (cell.row + 1) * cell_height - 0.25};
    std::vector<MouseEvent> events;
    for (bool pressed : {true, false})
        if (auto event = pointer_event(0, pressed, corner)) events.push_back(*event);
    return events;
}

struct Case {
    const char* what;
    std::vector<KeyCode> prefix;
    std::vector<MouseEvent> mouse;
    std::vector<KeyCode> keys;  // that the mouse stands for; none: the mouse does nothing
};

// Plays each case twice from the start, once with the mouse and once with the keys, and compares
// the outcomes. When a case has no keys the second run is the prefix alone, so the mouse must not
// even have sounded a tone.
void expect_mouse_as_keys(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Outcome by_mouse = run_program(c.prefix, c.mouse, {});
        Outcome by_keys = run_program(c.prefix, {}, c.keys);
        EXPECT_EQ(by_mouse, by_keys) << c.what;
        if (!c.keys.empty()) {
            // Two inputs that both do nothing would also compare equal. The prefix alone must
            // therefore leave something different, if only by the tone of a refusal.
            Outcome before = run_program(c.prefix, {}, {});
            EXPECT_NE(by_mouse, before) << c.what << ": the keys change nothing, the case shows nothing";
        }
    }
}

// ">Juego", ">Empezar".
const std::vector<KeyCode> new_game = {'j', 'e'};
// Move zero on D4, the cursor's first cell.
const std::vector<KeyCode> after_move_zero = {'j', 'e', key_enter};
// Then B4 over C4 into D4, and the peg on C2 chosen: its one destination is C4.
const std::vector<KeyCode> choosing_for_c2 = {'j',       'e',      key_enter, key_up, key_up,   key_space,
                                              key_enter, key_left, key_left,  key_up, key_space};

}  // namespace

TEST_F(ScreenTest, ClicksOnTheMenusAreTheirHotkeysAndTheWheelTheirArrows) {
    Cell fichero = find_text({}, "Fichero", 2);
    // The items are looked up with the submenu open and from the work area down, which leaves out
    // the bar above it.
    Cell empezar = find_text({'j'}, "Empezar", work_area.top);
    Cell seguir = find_text({'j'}, "Seguir", work_area.top);
    expect_mouse_as_keys({
        {"an item of the bar", {}, click_at(fichero), {'f'}},
        {"the wheel over the bar", {}, wheel_at(fichero, MouseButton::wheel_down), {key_right}},
        {"the wheel back over the bar", {}, wheel_at(fichero, MouseButton::wheel_up), {key_left}},
        {"an item of a submenu", {'j'}, click_at(empezar), {'e'}},
        {"the wheel over a submenu", {'j'}, wheel_at(seguir, MouseButton::wheel_down), {key_down}},
        {"the right button on an item", {'j'}, click_at(empezar, MouseButton::right), {}},
        {"the middle button on an item", {'j'}, click_at(empezar, MouseButton::middle), {}},
        {"the title line", {}, click_at({title_row, 40}), {}},
        {"an empty part of the work area", {'j'}, click_at({work_area.bottom, 5}), {}},
        {"the bar behind a submenu", {'j'}, click_at(fichero), {}},
        {"the wheel outside the submenu",
         {'j'},
         wheel_at({work_area.bottom, 5}, MouseButton::wheel_down),
         {}},
    });
}

TEST_F(ScreenTest, ClicksOnTheKeyNamesOfTheHintsTypeThoseKeys) {
    // Each text is looked up after the same keys that its cases play as prefix, because the hint
    // lines change with the state of the program.
    Cell bar_esc = find_text({}, "ESC", status_row_second);
    Cell bar_right = find_text({}, "DERECHA", status_row_second);
    Cell question_no = find_text({key_esc}, "n: No", status_row_second);
    Cell question_yes = find_text({'o', 's'}, "ENTER", status_row_second);
    Cell question_si = find_text({'o', 's'}, "Sí", status_row_second);
    Cell question_no_word = find_text({key_esc}, "No", status_row_second);
    Cell play_pause = find_text(after_move_zero, "P: pausa", status_row_first);
    Cell play_back = find_text(after_move_zero, "A: anterior", status_row_second);
    Cell play_cursor = find_text(after_move_zero, "CURSOR", status_row_first);
    Cell play_words = find_text(after_move_zero, "elige casilla", status_row_first);
    Cell play_menu_word = find_text(after_move_zero, "principal", status_row_first);
    // "P: pausa" has eight characters, so offset 7 is its last letter and offset 8 the full stop:
    // key, colon and word all count as the key, the full stop does not. Offset 3 from "Sí"
    // likewise lies past its two letters and the character after them.
    expect_mouse_as_keys({
        {"ESC on the bar's hint", {}, click_at(bar_esc), {key_esc}},
        {"DERECHA on the bar's hint", {}, click_at({bar_right.row, bar_right.col + 3}), {key_right}},
        {"the question's n", {key_esc}, click_at(question_no), {'n'}},
        {"the question's ENTER", {'o', 's'}, click_at(question_yes), {key_enter}},
        {"the question's word Sí", {'o', 's'}, click_at({question_si.row, question_si.col + 1}), {'s'}},
        {"the question's word No", {key_esc}, click_at(question_no_word), {'n'}},
        {"the colon after the question's n",
         {key_esc},
         click_at({question_no.row, question_no.col + 1}),
         {'n'}},
        {"the blanks between the question's phrases",
         {'o', 's'},
         click_at({question_si.row, question_si.col + 3}),
         {}},
        {"P on the play hint", after_move_zero, click_at(play_pause), {'p'}},
        {"the word of P's hint", after_move_zero, click_at({play_pause.row, play_pause.col + 7}), {'p'}},
        {"the full stop after P's hint", after_move_zero, click_at({play_pause.row, play_pause.col + 8}), {}},
        {"the last word of ESC's hint", after_move_zero, click_at(play_menu_word), {key_esc}},
        {"A on the play hint", after_move_zero, click_at(play_back), {'a'}},
        {"CURSOR, which names four keys", after_move_zero, click_at(play_cursor), {}},
        {"a word that names no key", after_move_zero, click_at(play_words), {}},
    });
}

TEST_F(ScreenTest, ClicksOnTheBoardMoveTheCursorThereAndTakeItsKey) {
    // Two steps up from D4 lead to B4, whose peg can jump over C4 into the hole on D4, so these
    // keys leave the program waiting for a destination.
    std::vector<KeyCode> chosen_b4 = after_move_zero;
    chosen_b4.insert(chosen_b4.end(), {key_up, key_up, key_space});
    Cell moves_list = {frame_inside(moves_panel).top, frame_inside(moves_panel).left};
    Cell clock_panel_inside = {frame_inside(clock_panel).top, frame_inside(clock_panel).left + 2};
    // The keys walk from where the cursor stands: from D4 to A3 by C4, B4 and B3, and from B4,
    // once its choice is cancelled, to D2 by C4, D4 and D3. With C2 chosen the one destination is
    // C4, so the click on B4 is matched by key_right, an arrow that has no other hole to go to.
    expect_mouse_as_keys({
        {"move zero on the cursor's cell", new_game, click_at(board("D4")), {key_enter}},
        {"move zero across the cross",
         new_game,
         click_at(board("A3")),
         {key_up, key_up, key_left, key_up, key_enter}},
        {"move zero on a cell's edge",
         new_game,
         click_at({board("E6").row, board("E6").col + 1}),
         {key_down, key_right, key_right, key_enter}},
        {"move zero off the board", new_game, click_at(clock_panel_inside), {}},
        {"a peg picked", after_move_zero, click_at(board("B4")), {key_up, key_up, key_space}},
        {"a hole picked, refused", after_move_zero, click_at(board("D4")), {key_space}},
        {"a peg that cannot capture, refused",
         after_move_zero,
         click_at(board("A3")),
         {key_up, key_up, key_left, key_up, key_space}},
        {"the first destination", chosen_b4, click_at(board("D4")), {key_enter}},
        {"the chosen peg itself", chosen_b4, click_at(board("B4")), {key_esc}},
        {"another peg while choosing",
         chosen_b4,
         click_at(board("D2")),
         {key_esc, key_down, key_down, key_left, key_left, key_space}},
        {"off the board while choosing", chosen_b4, click_at(clock_panel_inside), {key_esc}},
        {"the right button while choosing", chosen_b4, click_at(board("D4"), MouseButton::right), {key_esc}},
        {"a hole that is no destination, refused", choosing_for_c2, click_at(board("B4")), {key_right}},
        {"the one destination of C2", choosing_for_c2, click_at(board("C4")), {key_enter}},
        {"the right button in play", after_move_zero, click_at(board("B4"), MouseButton::right), {}},
        {"the wheel over the moves list",
         after_move_zero,
         wheel_at(moves_list, MouseButton::wheel_up),
         {'a'}},
        {"the wheel on the board", after_move_zero, wheel_at(board("B4"), MouseButton::wheel_up), {}},
    });
}

// The cases where the program waits for any key, and the editors.
TEST_F(ScreenTest, ClicksEndTheWaitsAndPlaceTheEditPosition) {
    std::vector<KeyCode> paused = after_move_zero;
    paused.push_back('p');
    std::vector<KeyCode> help_page = {'e', key_enter};
    // The keys 'f' and 'd' open the directory's field, and after "abc" the cursor stands behind
    // the c. A click on the b is thus two steps left, while a click past the text finds the cursor
    // already at the end.
    std::vector<KeyCode> name_typed = {'f', 'd', 'a', 'b', 'c'};
    Cell name_field = find_text(name_typed, "abc", work_area.top);
    std::vector<KeyCode> lapse = {'o', 'l'};
    // The blank is part of the searched text, so the digit itself is one column further on, where
    // the case turns the wheel.
    Cell lapse_field = find_text(lapse, " 2", work_area.top + 5);
    expect_mouse_as_keys({
        {"the pause", paused, click_at({12, 40}), {key_enter}},
        {"a help page", help_page, click_at({work_area.bottom, 0}), {key_enter}},
        {"the pause, the right button", paused, click_at({12, 40}, MouseButton::right), {key_enter}},
        {"the pause, the middle button", paused, click_at({12, 40}, MouseButton::middle), {key_enter}},
        {"a help page, the wheel", help_page, wheel_at({5, 5}, MouseButton::wheel_down), {key_enter}},
        {"a help page, the wheel back",
         help_page,
         wheel_at({status_row_second, 0}, MouseButton::wheel_up),
         {key_enter}},
        {"the name field, on its second character",
         name_typed,
         click_at({name_field.row, name_field.col + 1}),
         {key_left, key_left}},
        {"the name field, past its text", name_typed, click_at({name_field.row, name_field.col + 10}), {}},
        {"the number field's wheel",
         lapse,
         wheel_at({lapse_field.row, lapse_field.col + 1}, MouseButton::wheel_up),
         {key_up}},
    });
}

// Every character of a board cell and of a key's name counts, and the cell
// beside does not, however the click is reported.
TEST_F(ScreenTest, AClickCountsOnEveryCharacterOfACellOrAKeysHintAndNothingBeside) {
    Cell e6 = board("E6");
    Cell esc = find_text({}, "ESC", status_row_second);
    const std::vector<KeyCode> to_e6 = {key_down, key_right, key_right, key_enter};
    struct Place {
        const char* what;
        std::vector<KeyCode> prefix;
        Cell cell;
        std::vector<KeyCode> keys;
    };
    // A board cell is three characters wide and board() gives the middle one, so offsets -1 to 1
    // count and 2 to either side is the line between cells. ESC's hint counts from its E, offset
    // 0, to its word's last letter, offset 9.
    const Place places[] = {
        {"E6's left character", new_game, {e6.row, e6.col - 1}, to_e6},
        {"E6's middle", new_game, e6, to_e6},
        {"E6's right character", new_game, {e6.row, e6.col + 1}, to_e6},
        {"the line left of E6", new_game, {e6.row, e6.col - 2}, {}},
        {"the line right of E6", new_game, {e6.row, e6.col + 2}, {}},
        {"the line above E6", new_game, {e6.row - 1, e6.col}, {}},
        {"the line below E6", new_game, {e6.row + 1, e6.col}, {}},
        {"ESC's E", {}, esc, {key_esc}},
        {"ESC's S", {}, {esc.row, esc.col + 1}, {key_esc}},
        {"ESC's C", {}, {esc.row, esc.col + 2}, {key_esc}},
        {"before ESC", {}, {esc.row, esc.col - 1}, {}},
        {"the colon after ESC", {}, {esc.row, esc.col + 3}, {key_esc}},
        {"the last letter of ESC's word", {}, {esc.row, esc.col + 9}, {key_esc}},
        {"the full stop after ESC's word", {}, {esc.row, esc.col + 10}, {}},
    };
    const std::pair<const char*, std::vector<MouseEvent> (*)(Cell)> forms[] = {
        {"SGR", sgr_click}, {"X10", x10_click}, {"the browser's pointer", pointer_click}};
    for (const auto& [form, click] : forms) {
        SCOPED_TRACE(form);
        for (const Place& place : places) {
            std::vector<MouseEvent> events = click(place.cell);
            // Both the press and the release must have come through. Otherwise a form that gave no
            // events at all would pass the places where nothing is expected.
            ASSERT_EQ(events.size(), 2u) << place.what;
            expect_mouse_as_keys({{place.what, place.prefix, events, place.keys}});
        }
    }
}
