/*
 * Keeps the current focus and passes each new one to the platform, and builds words for it by
 * reading text back from video memory. Those words are what the cells hold at that moment, so
 * drawing comes first.
 */
#include "console/focus.h"

#include "console/console.h"
#include "platform/cp437.h"
#include "platform/focus_news.h"
#include "platform/platform.h"

namespace {

Focus focus;

}  // namespace

void set_focus(const Focus& to) {
    focus = to;
    focus_set(focus.row, focus.col, focus.words);
}

void set_focus_at_cursor(std::string_view words) {
    set_focus(console_where_line() - 1, console_where_column() - 1, words);
}

const Focus& current_focus() { return focus; }

void forget_focus() { focus = Focus{}; }

std::string focus_words(std::initializer_list<std::string_view> phrases) {
    std::string words;
    for (std::string_view phrase : phrases)
        if (!phrase.empty()) add_phrase(words, phrase);
    return words;
}

std::string screen_words(Rect rect) {
    rect = rect_on_screen(rect);
    std::string words;
    bool blank_due = false;
    for (int row = rect.top; row <= rect.bottom; ++row) {
        for (int col = rect.left; col <= rect.right; ++col) {
            uint8_t c = video_cell(row, col).ch;
            // A blank or line character is only remembered, and becomes one space when a further
            // character follows; so runs shrink to one space and the phrase neither begins nor
            // ends with one.
            if (cp437_shows_blank(c) || cp437_draws_line(c)) {
                blank_due = !words.empty();
                continue;
            }
            if (blank_due) words += ' ';
            blank_due = false;
            words += static_cast<char>(c);
        }
        // The end of a row counts as a blank, so its last word does not run into the next row's
        // first.
        blank_due = !words.empty();
    }
    return words;
}

int first_shown_column(Rect rect) {
    rect = rect_on_screen(rect);
    for (int col = rect.left; col <= rect.right; ++col) {
        uint8_t c = video_cell(rect.top, col).ch;
        if (!cp437_shows_blank(c) && !cp437_draws_line(c)) return col;
    }
    return rect.left;
}

std::string status_line_words() {
    return focus_words({screen_words({status_row_first, 0, status_row_first, screen_cols - 1}),
                        screen_words({status_row_second, 0, status_row_second, screen_cols - 1})});
}
