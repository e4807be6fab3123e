// A browser's keydown, turned into what a PC keyboard gives.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pc_key.h"

// KeyboardEvent's modifier state, as the page passes it.
enum WebModifier : uint8_t {
    web_shift = 1,
    web_ctrl = 2,
    web_alt = 4,
    web_alt_graph = 8,
    web_meta = 16,
    web_caps_lock = 32,
};

// KeyboardEvent.key (UTF-8), KeyboardEvent.code and the modifiers.
struct WebKeyEvent {
    std::string_view key;
    std::string_view code;
    uint8_t modifiers = 0;
};

struct WebKey {
    PcKey key;                     // no bytes for a key the program is not given
    bool prevent_default = false;  // the browser must not act on it too
};

// What the PC's keyboard gives for a keydown: no bytes for a key that only
// modifies others or that the PC has no counterpart of.
PcKey pc_key_of(const WebKeyEvent& event);

// The keys the program's screens read, as it tells them at start; until then none.
void set_keys_a_screen_reads(std::vector<PcKey> keys);

// Whether a key is the program's or the browser's (the rule beside
// is_programs_key in web_keys.cpp).
bool is_programs_key(const PcKey& key);

// The keydown's key where it is the program's.
WebKey web_key(const WebKeyEvent& event);
