// The key names that the status lines' hints and prompts show ("ENTER",
// "ESC", "ESPACIO", "CURSOR", "P:" ...), found in a line with their columns and
// the keys each stands for: a screen's tests check its hints against its
// table of keys, and a pointer can type the key whose name it touches.
#pragma once

#include <string_view>
#include <vector>

#include "console/keyboard.h"

struct HintKey {
    int column;  // of the name's first character in the line
    int width;
    std::vector<KeyCode> keys;  // a letter stands for both its cases, CURSOR for the four arrows

    bool operator==(const HintKey&) const = default;
};

std::vector<HintKey> hint_keys(std::string_view line);
