#include "console/status.h"

#include <string>

#include "console/clicks.h"
#include "console/cp437_text.h"
#include "console/focus.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "platform/platform.h"

namespace {

// Built from the same table that action_of reads later, so the keys waited for and the keys
// understood cannot drift apart.
constexpr auto yes_no_keys = key_set_of(yes_no_bindings);
constexpr auto error_keys = key_set_of(error_bindings);
constexpr int message_width = screen_cols;

void write_message(std::string_view message) {
    console_goto(1, status_row_first + 1);
    put_text_n(message, message_width);
}

// A line of key names, which a click types (console/clicks.h).
void write_hint(int row, const HintLine& hint) {
    put_text_at(row, 0, hint_text(hint));
    note_clickable_hint(row, hint);
}

// The words of the question's hint answer as the letters that label them.
ClickMap yes_no_clicks() {
    struct Word {
        std::string_view text;
        const Key& key;
    };
    const Word words[] = {{"Sí"_cp, yes_key}, {"No", no_key}};
    std::string hint = hint_text(yes_no_hint);
    ClickMap clicks;
    for (const Word& word : words) {
        int col = static_cast<int>(hint.rfind(word.text));
        int last = col + static_cast<int>(word.text.size()) - 1;
        clicks.left.push_back({{status_row_second, col, status_row_second, last}, {word.key.codes[0]}});
    }
    return clicks;
}

// A prompt waits where the cursor stands after it, saying both its lines; the
// focus it found is given back as it ends.
Focus take_focus_for_prompt() {
    Focus before = current_focus();
    set_focus_at_cursor(status_line_words());
    return before;
}

}  // namespace

bool clear_status_lines(TextColour background) {
    forget_clickable_hints();
    console_set_background(background);
    console_goto(1, status_row_first + 1);
    console_clear_to_eol();
    console_goto(1, status_row_second + 1);
    console_clear_to_eol();
    return true;
}

bool show_hints(const HintLine& first, const HintLine& second) {
    clear_status_lines(colour_green);
    console_set_foreground(colour_black);
    write_hint(status_row_first, first);
    write_hint(status_row_second, second);
    return true;
}

bool ask_yes_no(std::string_view question) {
    clear_status_lines(colour_black);
    console_set_background(colour_black);
    console_set_foreground(colour_green);
    write_hint(status_row_second, yes_no_hint);
    console_set_foreground(colour_light_grey);
    write_message(question);
    console_goto(static_cast<int>(question.size()) + 2, status_row_first + 1);
    set_cursor_visible(1);
    Focus before = take_focus_for_prompt();
    bool yes = action_of(yes_no_bindings, wait_key_in_set(yes_no_keys.data(), yes_no_clicks()), Answer::no) ==
               Answer::yes;
    clear_status_lines(colour_black);
    set_focus(before);
    return yes;
}

bool show_wait_message(std::string_view message) {
    clear_status_lines(colour_black);
    std::string line = string_join({message, "... "});
    console_set_foreground(colour_green);
    put_text_at(status_row_second, 0, "Espera un momento, por favor."_cp);
    console_set_foreground(colour_light_grey);
    put_text_at(status_row_first, 0, line);
    set_cursor_visible(1);
    set_focus_at_cursor(status_line_words());
    // The slow work that follows does not wait for a key, when the screen would be shown.
    video_present();
    return true;
}

void show_error(std::string_view message) {
    clear_status_lines(colour_red);
    console_set_foreground(colour_light_grey);
    write_message(message);
    write_hint(status_row_second, error_hint);
    set_cursor_visible(1);
    Focus before = take_focus_for_prompt();
    beep(100, 1.0);
    wait_key_in_set(error_keys.data());
    clear_status_lines(colour_black);
    set_focus(before);
}

namespace {

// The message, or the page above it (none when null), is what the focus says.
void wait_any_key(std::string_view message, const Focus* page) {
    clear_status_lines(colour_black);
    console_set_foreground(colour_light_grey);
    write_message(message);
    console_set_foreground(colour_green);
    put_text_at(status_row_second, 0, "Pulsa una tecla para continuar: "_cp);
    set_cursor_visible(1);
    Focus before = page == nullptr ? take_focus_for_prompt() : current_focus();
    if (page != nullptr) set_focus(page->row, page->col, focus_words({page->words, status_line_words()}));
    // Any key will do: any button anywhere is one, and a turn of the wheel.
    ClickMap anywhere;
    for (std::vector<ClickArea>* areas :
         {&anywhere.left, &anywhere.middle, &anywhere.right, &anywhere.wheel_up, &anywhere.wheel_down})
        areas->push_back({whole_screen, {key_enter}});
    read_key(anywhere);
    clear_status_lines(colour_black);
    set_focus(before);
}

}  // namespace

void press_any_key(std::string_view message) { wait_any_key(message, nullptr); }

void press_any_key_under(const Focus& page) { wait_any_key("", &page); }
