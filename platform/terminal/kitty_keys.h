// The keyboard protocol that kitty began and kitty, foot, WezTerm, Ghostty and
// others speak: a key event as CSI key[:alternates] ; modifiers[:event] ;
// text u, or in the legacy forms of the grey and function keys (CSI 1;m A,
// CSI n;m ~) with the same modifiers and event. Pure: no input or output.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/key_map.h"

// What the program asks for: escape codes told apart (ESC as a sequence of
// its own), the event types (releases, to be dropped), the shifted keys, all
// keys as escape codes (each with the lock state) and the text they type.
constexpr int kitty_flags_wanted = 1 | 2 | 4 | 8 | 16;

struct KittyKeyEvent {
    bool press = true;       // a press or a repeat; a release is no key
    bool caps_lock = false;  // the state after the event
    PcKey key;               // none for a modifier or lock key
    std::string legacy;      // for a grey or function key: its sequence without the protocol's extras
};

// sequence: '[', the parameters and the final byte; caps_lock the state
// before it. False for a sequence that is none of the protocol's key events.
bool kitty_key_event(std::string_view sequence, bool caps_lock, KittyKeyEvent& event);
