// Keys, key sets, the beep and Caps Lock.
#pragma once

#include <cstdint>

#include "platform/pc_scan_codes.h"

// A plain key is its CP437 character; an extended key is 256 + scan code.
using KeyCode = uint16_t;
// An array of KeyCodes ended by 0.
using KeySet = const KeyCode*;

constexpr KeyCode extended_key_code(uint8_t scan_code) { return static_cast<KeyCode>(256 + scan_code); }

constexpr KeyCode key_backspace = 8;
constexpr KeyCode key_tab = 9;
constexpr KeyCode key_enter = 13;
constexpr KeyCode key_esc = 27;
constexpr KeyCode key_space = 32;
constexpr KeyCode key_f1 = extended_key_code(pc_scan::function_key(1).alone);
constexpr KeyCode key_f4 = extended_key_code(pc_scan::function_key(4).alone);
constexpr KeyCode key_f5 = extended_key_code(pc_scan::function_key(5).alone);
constexpr KeyCode key_home = extended_key_code(pc_scan::home.alone);
constexpr KeyCode key_up = extended_key_code(pc_scan::up.alone);
constexpr KeyCode key_page_up = extended_key_code(pc_scan::page_up.alone);
constexpr KeyCode key_left = extended_key_code(pc_scan::left.alone);
constexpr KeyCode key_right = extended_key_code(pc_scan::right.alone);
constexpr KeyCode key_end = extended_key_code(pc_scan::end.alone);
constexpr KeyCode key_down = extended_key_code(pc_scan::down.alone);
constexpr KeyCode key_page_down = extended_key_code(pc_scan::page_down.alone);
constexpr KeyCode key_ins = extended_key_code(pc_scan::insert.alone);
constexpr KeyCode key_del = extended_key_code(pc_scan::del.alone);

// The refused-key beep.
constexpr uint16_t refusal_beep_hz = 50;
constexpr double refusal_beep_seconds = 0.1;

extern KeyCode last_key;
extern uint8_t sound_on;

struct ClickMap;
// What a screen that knows no mouse makes of a click: only the key names of
// the hint lines type their keys (console/clicks.h).
const ClickMap& no_clicks();

// The readers take the mouse as the map says, through keys: the keys a click
// types come one by one as if typed, and a click that types none is no key at
// all (never refused, never a beep).
KeyCode read_key(const ClickMap& clicks = no_clicks());
KeyCode key_in_set(KeyCode key, KeySet set);
KeyCode wait_key_in_set(KeySet set, const ClickMap& clicks = no_clicks());
KeyCode poll_key_in_set(KeySet set, const ClickMap& clicks = no_clicks());
// Forgets the keys of a click not yet read.
void forget_clicked_keys();
bool caps_lock_active();
uint8_t beep(uint16_t hz, double seconds);
void refusal_beep();
