// The field editors: a text field for names and a number field for a small
// bounded integer, edited in place in a dialog that the caller has drawn.
// Both take the status lines for their hints while they run and leave them
// blank on black; after they return, last_key tells ENTER (13) from ESC (27).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

// Draw the indicators at the right end of the status lines: "Insertar " or
// "Sustituir" on row 22, "MAYUSCULA" on red or "minúscula" on row 23.
bool show_insert_state(int insert);
bool show_caps_state(int on);

// Where an editor works: width cells of one row from column, in these colours.
struct Field {
    int row = 0;
    int column = 0;
    int width = 1;
    TextColour background = colour_black;
    TextColour foreground = colour_light_grey;
};

// Edits a text of at most field.width characters (at least 1) in the field,
// and draws it there after every key. The result is the accepted text, or the
// initial one after ESC; an initial text longer than the field is cut to its
// width. The cursor stays visible.
std::string edit_text(std::string_view initial, const Field& field);

// Edits a number right-aligned in the field; every key brings the value back
// between lower and upper, so the result lies there whatever the initial
// value. ESC gives back the initial value, clamped. The cursor stays hidden.
int16_t edit_number(int16_t value, int16_t lower, int16_t upper, const Field& field);
