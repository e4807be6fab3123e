// The focus (platform.h's focus_set): where the player's attention is on the
// screen, and what is said of it. The screens set it as they draw what it
// stands on: the chosen item, the board's cursor, the field's cursor; a prompt
// of the status lines takes it while it waits and gives it back as it found it.
// Its words are phrases, one a line, of the screen's text and the game's state.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/screen.h"

struct Focus {
    int row = 0;
    int col = 0;
    std::string words;
};

void set_focus(const Focus& focus);
inline void set_focus(int row, int col, std::string_view words) { set_focus({row, col, std::string(words)}); }
// Where the console's cursor stands, which is where the program's cursor shows
// when it is shown.
void set_focus_at_cursor(std::string_view words);
const Focus& current_focus();
// The focus as the program finds it at start: the top left, with no words.
void forget_focus();

// The phrases as the focus carries them, one a line; empty ones are left out.
std::string focus_words(std::initializer_list<std::string_view> phrases);

// What the screen shows in the rectangle as one phrase: its rows' text without
// the line drawing, the blanks between words one.
std::string screen_words(Rect rect);
// The column of the first character the row shows in the rectangle's first
// row, or its left edge where it shows none.
int first_shown_column(Rect rect);
// Both status lines, each a phrase.
std::string status_line_words();
