// The field editors: a text field for names and a number field for a small
// bounded integer, edited in place in a dialog that the caller has drawn.
// Both take the status lines for their hints while they run and leave them
// blank on black.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/hint_keys.h"
#include "console/key_bindings.h"
#include "console/screen.h"

bool show_insert_state(int insert);
bool show_caps_state(int on);

// Where an editor works: width cells of one row from column, in these colours;
// and where its dialog shows what it asks, said as the editor opens.
struct Field {
    int row = 0;
    int column = 0;
    int width = 1;
    TextColour background = colour_black;
    TextColour foreground = colour_light_grey;
    Rect prompt = {0, 0, -1, -1};
};

// The text editor's keys, and beside them its hints.
enum class TextAction {
    accept,
    cancel,
    cursor_left,
    cursor_right,
    cursor_home,
    cursor_end,
    switch_insert,
    delete_before,
    delete_under,
    original,
    clear,
    type,  // the key's own character, for every key that types itself
};

inline constexpr KeyBinding<TextAction> text_editor_bindings[] = {
    {named_key::enter, TextAction::accept},      {named_key::esc, TextAction::cancel},
    {named_key::left, TextAction::cursor_left},  {named_key::right, TextAction::cursor_right},
    {named_key::home, TextAction::cursor_home},  {named_key::end, TextAction::cursor_end},
    {named_key::ins, TextAction::switch_insert}, {named_key::backspace, TextAction::delete_before},
    {named_key::del, TextAction::delete_under},  {named_key::function(4), TextAction::original},
    {named_key::function(5), TextAction::clear},
};

// Besides the table, every character from the blank to 254 types itself (255
// is refused, as on the PC); no key of the table is one of them.
constexpr KeyCode first_typed_char = 32;
constexpr KeyCode last_typed_char = 254;
constexpr bool types_itself(KeyCode key) { return key >= first_typed_char && key <= last_typed_char; }

// The field is one row: CURSOR moves along it, LEFT and RIGHT alone.
inline constexpr Hints text_editor_hints = {
    {{named_key::none, "Escribe y edita el texto. Puedes usar "},
     {named_key::cursor, ", "},
     {named_key::backspace, ", "},
     {named_key::del, ""}},
    {{named_key::enter, ": acepta. "},
     {named_key::esc, ": anula. "},
     {named_key::function(4), ": original. "},
     {named_key::function(5), ": borra"}},
};

struct EditedText {
    std::string text;
    bool accepted = false;  // ENTER; after ESC the text is the initial one
};

// Edits a text of at most field.width characters (at least 1) in the field,
// and draws it there after every key. An initial text longer than the field
// is cut to its width. The cursor stays visible.
EditedText edit_text(std::string_view initial, const Field& field);

// The number editor's keys, and beside them its hints.
enum class NumberAction {
    accept,
    cancel,
    minus_ten,
    plus_ten,
    plus_one,
    minus_one,
    lowest,
    highest,
    original
};

inline constexpr KeyBinding<NumberAction> number_editor_bindings[] = {
    {named_key::enter, NumberAction::accept},         {named_key::esc, NumberAction::cancel},
    {named_key::left, NumberAction::minus_ten},       {named_key::right, NumberAction::plus_ten},
    {named_key::up, NumberAction::plus_one},          {named_key::down, NumberAction::minus_one},
    {named_key::home, NumberAction::lowest},          {named_key::end, NumberAction::highest},
    {named_key::function(4), NumberAction::original},
};

inline constexpr Hints number_editor_hints = {
    {{named_key::up, ": +1. "},
     {named_key::down, ": -1. "},
     {named_key::right, ": +10. "},
     {named_key::left, ": -10. "},
     {named_key::function(4), ": original"}},
    {{named_key::enter, ": acepta. "},
     {named_key::esc, ": anula. "},
     {named_key::home, ": menor. "},
     {named_key::end, ": mayor"}},
};

// Edits a number right-aligned in the field; every key brings the value back
// between lower and upper, so the result lies there whatever the initial
// value. ESC gives back the initial value, clamped. The cursor stays hidden.
int16_t edit_number(int16_t value, int16_t lower, int16_t upper, const Field& field);
