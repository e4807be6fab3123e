// The mouse turned into keys: a click types the keys a user would press on the
// screen that reads them, so that every rule, refusal and beep stays the
// keyboard's. A screen says what its clicks type in a ClickMap, built from its
// own table of keys and the positions of what it drew; the key names in the
// hints of the status lines type their keys on every screen.
#pragma once

#include <string_view>
#include <vector>

#include "console/hint_keys.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/platform.h"

// An area of the screen and the keys a press there types.
struct ClickArea {
    Rect area;
    std::vector<KeyCode> keys;
};

// For each button and each turn of the wheel, the first area that holds the
// cell; a press anywhere else and a release type nothing.
struct ClickMap {
    std::vector<ClickArea> left;
    std::vector<ClickArea> middle;
    std::vector<ClickArea> right;
    std::vector<ClickArea> wheel_up;
    std::vector<ClickArea> wheel_down;
};

// Whether screen_open asks for the mouse: the user may forbid it (--no-mouse).
extern bool mouse_wanted;

// A hint line as status.cpp writes it, from the row's first column;
// clear_status_lines forgets them all.
void note_clickable_hint(int row, const HintLine& line);
void forget_clickable_hints();

// The keys a mouse event types: a left press on a key's hint in a hint line,
// its name and the words a colon gives it ("P: pausa"), types that key (a
// name of several keys, CURSOR, none), else the map decides.
// A ClickArea on a hint line makes its other words answer.
std::vector<KeyCode> keys_of_mouse(const MouseEvent& event, const ClickMap& clicks);

// The keys that move a selection from one place to another of a row or
// column, one key a step: `back` while `to` is before `from`, else `forward`.
std::vector<KeyCode> steps_between(int from, int to, KeyCode back, KeyCode forward);
