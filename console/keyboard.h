// Keys, key sets, the beep and Caps Lock.
#pragma once

#include <cstdint>

// A plain key is its CP437 character; an extended key is 256 + scan code.
using KeyCode = uint16_t;
// An array of KeyCodes ended by 0.
using KeySet = const KeyCode*;

constexpr KeyCode key_backspace = 8;
constexpr KeyCode key_tab = 9;
constexpr KeyCode key_enter = 13;
constexpr KeyCode key_esc = 27;
constexpr KeyCode key_space = 32;
constexpr KeyCode key_f1 = 315;
constexpr KeyCode key_f4 = 318;
constexpr KeyCode key_f5 = 319;
constexpr KeyCode key_home = 327;
constexpr KeyCode key_up = 328;
constexpr KeyCode key_page_up = 329;
constexpr KeyCode key_left = 331;
constexpr KeyCode key_right = 333;
constexpr KeyCode key_end = 335;
constexpr KeyCode key_down = 336;
constexpr KeyCode key_page_down = 337;
constexpr KeyCode key_ins = 338;
constexpr KeyCode key_del = 339;

// The refused-key beep.
constexpr uint16_t refusal_beep_hz = 50;
constexpr double refusal_beep_seconds = 0.1;

extern KeyCode last_key;
extern uint8_t sound_on;

KeyCode read_key();
KeyCode key_in_set(KeyCode key, KeySet set);
KeyCode wait_key_in_set(KeySet set);
KeyCode poll_key_in_set(KeySet set);
bool caps_lock_active();
uint8_t beep(uint16_t hz, double seconds);

// The refused-key beep, 50 Hz for 0.1 second.
void refusal_beep();
