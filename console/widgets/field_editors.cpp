/*
 * Edits a short text or a bounded 16-bit number in place on one row of the screen. Both editors
 * run the same cycle: show the value, tell the focus what to say, read a key of a fixed set, look
 * up its action in the bindings table and apply it, until accept or cancel ends the loop. Clicks
 * and wheel turns are given as lists of keys, so they take the same path as the keyboard. The
 * hints go up first, because showing them blanks the status lines where the text editor's
 * indicators stand.
 */
#include "console/widgets/field_editors.h"

#include <algorithm>
#include <array>

#include "console/clicks.h"
#include "console/cp437_text.h"
#include "console/focus.h"
#include "console/frames.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/text.h"
#include "platform/platform.h"

namespace {

// The indicators end the status lines, all as wide, with a line before them.
constexpr std::string_view insert_on_text = "Insertar ";
constexpr std::string_view insert_off_text = "Sustituir";
constexpr std::string_view caps_on_text = "MAYUSCULA";
constexpr std::string_view caps_off_text = "minúscula"_cp;
constexpr std::string_view caps_unknown_text = "         ";
constexpr int indicator_width = static_cast<int>(insert_off_text.size());
static_assert(insert_on_text.size() == insert_off_text.size() &&
              caps_on_text.size() == insert_off_text.size() &&
              caps_off_text.size() == insert_off_text.size() &&
              caps_unknown_text.size() == insert_off_text.size());
constexpr int indicator_column = screen_cols - indicator_width;
constexpr Rect indicator_separator = {status_row_first, indicator_column - 1, status_row_second,
                                      indicator_column - 1};
constexpr Rect insert_indicator = {status_row_first, indicator_column, status_row_first, screen_cols - 1};
constexpr Rect caps_indicator = {status_row_second, indicator_column, status_row_second, screen_cols - 1};

// action_of looks in the table before falling back to typing, so a character bound there could not
// be typed. A code of 0 passes the test, being below first_typed_char.
constexpr bool no_binding_types_itself = [] {
    for (const KeyBinding<TextAction>& binding : text_editor_bindings)
        for (KeyCode code : binding.key.codes)
            if (types_itself(code)) return false;
    return true;
}();
static_assert(no_binding_types_itself, "a key of the text editor's table would also type itself");

constexpr auto text_table_keys = key_set_of(text_editor_bindings);
constexpr std::size_t text_key_count = text_table_keys.size() + (last_typed_char - first_typed_char + 1);

// The set is read up to its first 0. The table's zeros are therefore left out while copying, or
// they would hide the typed characters after them; the slots they free stay 0 at the end of the
// array and close the set.
constexpr std::array<KeyCode, text_key_count> text_keys = [] {
    std::array<KeyCode, text_key_count> set{};
    std::size_t i = 0;
    for (KeyCode code : text_table_keys)
        if (code != 0) set[i++] = code;
    for (KeyCode c = first_typed_char; c <= last_typed_char; ++c) set[i++] = c;
    return set;
}();

constexpr auto number_keys = key_set_of(number_editor_bindings);

// The text being edited and the cursor in it, 0-based.
struct WorkingText {
    std::string text;
    // Stays from 0 to the text's length, and at most at the field's last cell. With a full field
    // it therefore stands on the last character, not after it.
    int p = 0;
    bool insert = true;
};

int text_length(const WorkingText& work) { return static_cast<int>(work.text.size()); }

bool char_under_cursor(const WorkingText& work) { return work.p < text_length(work); }

// Inserting into a full field drops the last character: with max_length 5, typing x at p 1 of
// "abcde" doubles the b, cuts to "abbcd", then overwrites to give "axbcd" with p 2. At the last
// cell p stays put, so the next character replaces the one just typed.
void type_char(WorkingText& work, char c, int max_length) {
    auto p = static_cast<std::size_t>(work.p);
    if (char_under_cursor(work)) {
        if (work.insert) string_open_gap(work.text, p, static_cast<std::size_t>(max_length));
        work.text[p] = c;
    } else {
        // No cut is needed here: p is at the end of the text and at most max_length - 1, so there
        // is room for one more.
        work.text += c;
    }
    work.p = std::min(work.p + 1, max_length - 1);
}

// Acts on one key of the set; true when the key ends the editor.
bool apply_text_action(WorkingText& work, TextAction action, KeyCode key, std::string_view initial,
                       int max_length) {
    switch (action) {
        case TextAction::accept:
            return true;
        case TextAction::cancel:
            // Puts back the text as edit_text cut it to the field, not the longer one the caller
            // may have passed.
            work.text = initial;
            return true;
        case TextAction::original:
            work.text = initial;
            work.p = 0;
            break;
        case TextAction::clear:
            work.text.clear();
            work.p = 0;
            break;
        case TextAction::cursor_home:
            work.p = 0;
            break;
        case TextAction::cursor_end:
            // In a field of 8, a text of 3 puts the cursor at 3, just after it, but a text of 8
            // puts it at 7, on its last character.
            work.p = std::min(text_length(work), max_length - 1);
            break;
        case TextAction::cursor_left:
            if (work.p > 0) --work.p;
            break;
        case TextAction::cursor_right:
            // Stops just after the text, or on the last cell when the text fills the field.
            if (char_under_cursor(work) && work.p + 1 < max_length) ++work.p;
            break;
        case TextAction::switch_insert:
            work.insert = !work.insert;
            show_insert_state(work.insert);
            break;
        case TextAction::delete_before:
            if (work.p > 0) --work.p;
            string_delete_at(work.text, static_cast<std::size_t>(work.p));
            break;
        case TextAction::delete_under:
            string_delete_at(work.text, static_cast<std::size_t>(work.p));
            break;
        case TextAction::type:
            type_char(work, static_cast<char>(key), max_length);
            break;
    }
    return false;
}

// Both edges of a Rect are inside it, hence the -1: column 10 and width 5 give columns 10 to 14.
Rect field_area(const Field& field) {
    return {field.row, field.column, field.row, field.column + field.width - 1};
}

void draw_text_field(const std::string& text, const Field& field) {
    console_set_background(field.background);
    console_set_foreground(field.foreground);
    // Blanks the whole field first, so that a text that has become shorter leaves no old
    // characters behind it.
    fill_rect(field.background, field_area(field));
    put_text_at(field.row, field.column, text);
}

// A click in the field puts the edit position there, or at the end of the
// text when past it, as the arrows would.
ClickMap text_field_clicks(const WorkingText& work, const Field& field) {
    // The keys depend on where the cursor is now, so edit_text builds this map anew for each poll.
    ClickMap clicks;
    for (int col = 0; col < field.width; ++col) {
        // With "abc" in a field of 8 and the cursor at 1, a click on cell 6 goes to 3, the end of
        // the text, which is two steps right.
        int to = std::min({col, text_length(work), field.width - 1});
        clicks.left.push_back({{field.row, field.column + col, field.row, field.column + col},
                               steps_between(work.p, to, key_left, key_right)});
    }
    return clicks;
}

// The wheel over the field counts one up or down.
ClickMap number_field_clicks(const Field& field) {
    ClickMap clicks;
    clicks.wheel_up.push_back({field_area(field), {key_up}});
    clicks.wheel_down.push_back({field_area(field), {key_down}});
    return clicks;
}

// Arithmetic in 32 bits, so that a step of 10 past the 16-bit range is clamped rather than wrapped.
int32_t number_after(NumberAction action, int32_t n, int16_t value, int16_t lower, int16_t upper) {
    // The result may lie outside the bounds; edit_number clamps it at once. From 32765, plus_ten
    // gives 32775 here, which an int16_t could not hold.
    switch (action) {
        case NumberAction::accept:
            return n;
        case NumberAction::cancel:
        case NumberAction::original:
            return value;
        case NumberAction::lowest:
            return lower;
        case NumberAction::highest:
            return upper;
        case NumberAction::plus_one:
            return n + 1;
        case NumberAction::minus_one:
            return n - 1;
        case NumberAction::plus_ten:
            return n + 10;
        case NumberAction::minus_ten:
            return n - 10;
    }
    return n;  // not reached: the switch names every action
}

// The upper bound first, so that reversed bounds give the lower one.
int32_t clamp_number(int32_t n, int16_t lower, int16_t upper) {
    // With lower 10 and upper 5, a 7 becomes 5 and then 10.
    if (n > upper) n = upper;
    if (n < lower) n = lower;
    return n;
}

// What the text editor's focus says: the dialog's question while nothing is
// typed yet, the text, where its cursor stands, and both indicators.
std::string text_field_words(const WorkingText& work, const Field& field, bool opening) {
    // A blank is named in words, since the character itself would give nothing to hear or read.
    // The indicators are taken from the screen, so they must be drawn before this is called.
    std::string under = "Cursor al final";
    if (char_under_cursor(work)) {
        char c = work.text[static_cast<std::size_t>(work.p)];
        under = c == ' ' ? "Cursor sobre un espacio" : string_join({"Cursor sobre: ", {&c, 1}});
    }
    return focus_words({opening ? screen_words(field.prompt) : "", work.text.empty() ? "Vacío"_cp : work.text,
                        under, screen_words(insert_indicator), screen_words(caps_indicator)});
}

}  // namespace

// Leaves its own colours set, as the caps indicators do; draw_text_field sets the field's again
// before it writes.
bool show_insert_state(int insert) {
    console_set_background(colour_green);
    console_set_foreground(colour_black);
    put_text_at(insert_indicator.top, insert_indicator.left, insert ? insert_on_text : insert_off_text);
    return true;
}

bool show_caps_state(int on) {
    console_set_background(on ? colour_red : colour_green);
    console_set_foreground(colour_black);
    put_text_at(caps_indicator.top, caps_indicator.left, on ? caps_on_text : caps_off_text);
    return true;
}

// Where the keyboard cannot tell it the indicator is blank: «minúscula» while
// capitals are typed would be wrong.
void show_caps_unknown() {
    console_set_background(colour_black);
    console_set_foreground(colour_light_grey);
    put_text_at(caps_indicator.top, caps_indicator.left, caps_unknown_text);
}

EditedText edit_text(std::string_view initial, const Field& field) {
    const int max_length = field.width;
    // Narrowing the view itself, not just the working copy, makes ESC and F4 restore the cut text.
    // The view is used until the editor ends, so the caller's characters must live that long.
    initial = initial.substr(0, static_cast<std::size_t>(max_length));
    show_hints(text_editor_hints);
    draw_separator(line_single, indicator_separator, colour_green, colour_black);
    WorkingText work{std::string(initial)};
    show_insert_state(work.insert);
    bool caps_known = caps_lock_known();
    bool caps_shown = caps_lock_active();
    if (caps_known)
        show_caps_state(caps_shown);
    else
        show_caps_unknown();
    set_cursor_visible(1);
    draw_text_field(work.text, field);
    bool opening = true;
    for (;;) {
        // The console counts columns and rows from 1, the field and p from 0. Done on each turn,
        // this also brings the cursor back after an indicator has been written.
        console_goto(field.column + work.p + 1, field.row + 1);
        set_focus_at_cursor(text_field_words(work, field, opening));
        // Caps Lock gives no key: the lamp is followed between keys.
        key_wait_watching_caps_lock();
        KeyCode key = poll_key_in_set(text_keys.data(), text_field_clicks(work, field));
        // No key of the set arrived. The turn serves to follow Caps Lock, and opening is left as
        // it was, so the question is still said until a first key comes.
        if (key == 0) {
            if (caps_known && caps_lock_active() != caps_shown) {
                caps_shown = !caps_shown;
                show_caps_state(caps_shown);
            }
            continue;
        }
        opening = false;
        // A key outside the table can only be one of the typed characters, as the set holds
        // nothing else.
        TextAction action = action_of(text_editor_bindings, key, TextAction::type);
        bool ended = apply_text_action(work, action, key, initial, max_length);
        // Drawn before leaving too, so that after ESC the field shows the initial text again.
        draw_text_field(work.text, field);
        if (ended) {
            clear_status_lines(colour_black);
            return {std::move(work.text), action == TextAction::accept};
        }
    }
}

int16_t edit_number(int16_t value, int16_t lower, int16_t upper, const Field& field) {
    show_hints(number_editor_hints);
    // Set after show_hints, which leaves the colours of the status lines behind.
    console_set_background(field.background);
    console_set_foreground(field.foreground);
    // The first turn shows the value as given, even out of bounds: 50 with bounds 1 to 20 appears
    // as 50, and ENTER then returns 20.
    int32_t n = value;
    bool opening = true;
    for (;;) {
        console_goto(field.column + 1, field.row + 1);
        set_cursor_visible(0);
        if (n >= 1)
            put_unsigned(static_cast<uint32_t>(n), field.width);
        else
            put_signed(n, field.width);
        // Comes after the number is written, since its words are read from the field's cells.
        set_focus(field.row, field.column,
                  focus_words({opening ? screen_words(field.prompt) : "", screen_words(field_area(field))}));
        opening = false;
        NumberAction action =
            action_of(number_editor_bindings, wait_key_in_set(number_keys.data(), number_field_clicks(field)),
                      NumberAction::accept);
        // Clamped before the test for the end, so accept and cancel also return a number within
        // the bounds. That is why the cast to 16 bits below loses nothing.
        n = clamp_number(number_after(action, n, value, lower, upper), lower, upper);
        if (action == NumberAction::accept || action == NumberAction::cancel) break;
    }
    clear_status_lines(colour_black);
    return static_cast<int16_t>(n);
}
