// A screen's keys as one table of {key, action}: the key set the screen reads
// with is derived from the table, so no key can be accepted without an action,
// and the screen acts with a switch over its own action type, which the
// compiler checks for actions left out (-Wswitch).
#pragma once

#include <array>
#include <cstddef>

#include "console/keyboard.h"

template <typename Action>
struct KeyBinding {
    KeyCode key;
    Action action;
};

// The table's keys in its order, ended by 0, ready for the key readers.
template <typename Action, std::size_t N>
constexpr std::array<KeyCode, N + 1> key_set_of(const KeyBinding<Action> (&bindings)[N]) {
    std::array<KeyCode, N + 1> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = bindings[i].key;
    return keys;
}

// The action a key of the table stands for; a key the table lacks (which the
// key readers never give) is the fallback.
template <typename Action, std::size_t N>
constexpr Action action_of(const KeyBinding<Action> (&bindings)[N], KeyCode key, Action fallback) {
    for (const KeyBinding<Action>& binding : bindings)
        if (binding.key == key) return binding.action;
    return fallback;
}

template <typename Action, std::size_t N>
constexpr bool binds_key(const KeyBinding<Action> (&bindings)[N], KeyCode key) {
    for (const KeyBinding<Action>& binding : bindings)
        if (binding.key == key) return true;
    return false;
}
