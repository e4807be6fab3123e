// The status lines at the foot of the screen (console/screen.h), the program's
// one place for hints, questions and messages. Each prompt that waits leaves
// them blank on black.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/cp437_text.h"
#include "console/focus.h"
#include "console/key_bindings.h"
#include "console/screen.h"

bool clear_status_lines(TextColour background);
bool show_hints(std::string_view first, std::string_view second);

// The two status lines shown while a screen reads its keys.
struct HintLines {
    const char* first;
    const char* second;
};

inline void show_hint_lines(const HintLines& hints) { show_hints(hints.first, hints.second); }

// The question's keys, and beside them the line that names them.
enum class Answer { yes, no };

inline constexpr KeyBinding<Answer> yes_no_bindings[] = {
    {named_key::letter('s'), Answer::yes},
    {named_key::enter, Answer::yes},
    {named_key::letter('n'), Answer::no},
    {named_key::esc, Answer::no},
};

inline constexpr const char* yes_no_hint = "ENTER, s: Sí.  ESC, n: No"_cp;

bool ask_yes_no(std::string_view question);

bool show_wait_message(std::string_view message);

// An error waits for its one key, named on the line below it.
enum class ErrorAction { dismiss };

inline constexpr KeyBinding<ErrorAction> error_bindings[] = {{named_key::space, ErrorAction::dismiss}};

inline constexpr const char* error_hint = "Pulsa ESPACIO para continuar: "_cp;

void show_error(std::string_view message);

// Ends on any key at all: its line names none.
void press_any_key(std::string_view message);
// The same with no message, under a page the player reads (a help page),
// which keeps the focus while it waits: the page's words, and the line's.
void press_any_key_under(const Focus& page);
