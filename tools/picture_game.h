// The game of the README's picture and of the saved game in the file-format
// document, as a player types it, so that both show one real game.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "console/keyboard.h"
#include "platform/scripted/scripted.h"

// Waits this long before each key, so that the clock shows a game in progress.
constexpr uint32_t picture_thinking_ms = 4'000;

inline void picture_keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) {
        scripted::pass_ms(picture_thinking_ms);
        scripted::key(key);
    }
}

// Juego, Empezar, and then each move: the cursor to the peg, SPACE until the
// hole is marked, ENTER. The cursor ends on E4.
inline void script_picture_moves() {
    scripted::keys({'j', 'e'});
    picture_keys({key_enter});                                                               // move zero: D4
    picture_keys({key_up, key_up, key_space, key_enter});                                    // B4 - D4
    picture_keys({key_up, key_left, key_left, key_space, key_enter});                        // C2 - C4
    picture_keys({key_down, key_down, key_left, key_space, key_enter});                      // E3 - C3
    picture_keys({key_down, key_down, key_right, key_right, key_space, key_enter});          // E5 - E3
    picture_keys({key_up, key_up, key_right, key_right, key_space, key_enter});              // C5 - E5
    picture_keys({key_up, key_up, key_up, key_up, key_space, key_enter});                    // A5 - C5
    picture_keys({key_down, key_down, key_down, key_down, key_left, key_space, key_enter});  // G4 - E4
}
