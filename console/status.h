// The status lines at the foot of the screen (console/screen.h), the program's
// one place for hints, questions and messages. Each prompt that waits leaves
// them blank on black.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/cp437_text.h"
#include "console/focus.h"
#include "console/hint_keys.h"
#include "console/key_bindings.h"
#include "console/screen.h"

bool clear_status_lines(TextColour background);
// The key names of both lines type their keys when clicked (console/clicks.h).
bool show_hints(const HintLine& first, const HintLine& second);
inline bool show_hints(const Hints& hints) { return show_hints(hints.first, hints.second); }

// The question's keys, and beside them the line that names them; the words
// "Sí" and "No" answer a click as their letters.
enum class Answer { yes, no };

inline constexpr Key yes_key = named_key::letter_as_typed('s');
inline constexpr Key no_key = named_key::letter_as_typed('n');

inline constexpr KeyBinding<Answer> yes_no_bindings[] = {
    {yes_key, Answer::yes},
    {named_key::enter, Answer::yes},
    {no_key, Answer::no},
    {named_key::esc, Answer::no},
};

inline constexpr HintLine yes_no_hint = {
    {named_key::enter, ", "}, {yes_key, ": Sí.  "_cp}, {named_key::esc, ", "}, {no_key, ": No"}};

bool ask_yes_no(std::string_view question);

bool show_wait_message(std::string_view message);

// An error waits for its one key, named on the line below it.
enum class ErrorAction { dismiss };

inline constexpr KeyBinding<ErrorAction> error_bindings[] = {{named_key::space, ErrorAction::dismiss}};

inline constexpr HintLine error_hint = {{named_key::none, "Pulsa "}, {named_key::space, " para continuar: "}};

void show_error(std::string_view message);

// Ends on any key at all: its line names none.
void press_any_key(std::string_view message);
// The same with no message, under a page the player reads (a help page),
// which keeps the focus while it waits: the page's words, and the line's.
void press_any_key_under(const Focus& page);
