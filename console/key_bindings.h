// A screen's keys as one table of {key, action}, each key a record of
// console/keyboard.h (named_key): the key set the screen reads with is derived
// from the table, so no key can be accepted without an action, and the screen
// acts with a switch over its own action type, which the compiler checks for
// actions left out (-Wswitch).
#pragma once

#include <array>
#include <cstddef>

#include "console/keyboard.h"

template <typename Action>
struct KeyBinding {
    Key key;
    Action action;
};

// The table's codes in its order, ended by 0, ready for the key readers.
template <typename Action, std::size_t N>
constexpr std::array<KeyCode, N * key_codes_most + 1> key_set_of(const KeyBinding<Action> (&bindings)[N]) {
    std::array<KeyCode, N * key_codes_most + 1> keys{};
    std::size_t at = 0;
    for (const KeyBinding<Action>& binding : bindings)
        for (KeyCode code : binding.key.codes)
            if (code != 0) keys[at++] = code;
    return keys;
}

// The action a key of the table stands for; a key the table lacks (which the
// key readers never give) is the fallback.
template <typename Action, std::size_t N>
constexpr Action action_of(const KeyBinding<Action> (&bindings)[N], KeyCode key, Action fallback) {
    for (const KeyBinding<Action>& binding : bindings)
        if (key_has_code(binding.key, key)) return binding.action;
    return fallback;
}

template <typename Action, std::size_t N>
constexpr bool binds_key(const KeyBinding<Action> (&bindings)[N], KeyCode key) {
    for (const KeyBinding<Action>& binding : bindings)
        if (key_has_code(binding.key, key)) return true;
    return false;
}
