// Keys, key sets, the beep and Caps Lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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
constexpr KeyCode key_function(int n) { return extended_key_code(pc_scan::function_key(n).alone); }
constexpr KeyCode key_f1 = key_function(1);
constexpr KeyCode key_f4 = key_function(4);
constexpr KeyCode key_f5 = key_function(5);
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

// A key as a screen's table binds it and its hints name it: the name the hint
// lines show, and the codes it stands for (a letter both its cases, CURSOR the
// four arrows), 0 after the last. A click on the name types the first code;
// on a name of more than two, none (console/clicks.h).
constexpr std::size_t key_codes_most = 4;

struct Key {
    std::string_view name;
    std::array<KeyCode, key_codes_most> codes{};
};

constexpr bool key_has_code(const Key& key, KeyCode code) {
    for (KeyCode own : key.codes)
        if (own != 0 && own == code) return true;
    return false;
}

namespace named_key {

inline constexpr Key none = {};
inline constexpr Key enter = {"ENTER", {key_enter}};
inline constexpr Key esc = {"ESC", {key_esc}};
inline constexpr Key space = {"ESPACIO", {key_space}};
inline constexpr Key backspace = {"RETROCESO", {key_backspace}};
inline constexpr Key del = {"SUPRIMIR", {key_del}};
inline constexpr Key ins = {"", {key_ins}};  // no hint names it
inline constexpr Key up = {"ARRIBA", {key_up}};
inline constexpr Key down = {"ABAJO", {key_down}};
inline constexpr Key left = {"IZQUIERDA", {key_left}};
inline constexpr Key right = {"DERECHA", {key_right}};
inline constexpr Key cursor = {"CURSOR", {key_up, key_down, key_left, key_right}};
inline constexpr Key page_up = {"REPAG", {key_page_up}};
inline constexpr Key page_down = {"AVPAG", {key_page_down}};
inline constexpr Key home = {"INICIO", {key_home}};
inline constexpr Key end = {"FIN", {key_end}};

inline constexpr std::string_view function_key_names[] = {"F1", "F2", "F3", "F4", "F5",
                                                          "F6", "F7", "F8", "F9", "F10"};
constexpr Key function(int n) { return {function_key_names[n - 1], {key_function(n)}}; }

// A letter stands for both its cases; the hints name it in capitals ("P:"),
// or as typed where the letter answers a question ("s: Sí").
inline constexpr std::string_view letter_names = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view lower_letter_names = "abcdefghijklmnopqrstuvwxyz";
constexpr Key letter(char lower) {
    auto at = static_cast<std::size_t>(lower - 'a');
    return {letter_names.substr(at, 1),
            {static_cast<KeyCode>(lower), static_cast<KeyCode>(letter_names[at])}};
}
constexpr Key letter_as_typed(char lower) {
    Key key = letter(lower);
    key.name = lower_letter_names.substr(static_cast<std::size_t>(lower - 'a'), 1);
    return key;
}

}  // namespace named_key

// The refused-key beep.
constexpr uint16_t refusal_beep_hz = 50;
constexpr double refusal_beep_seconds = 0.1;

extern uint8_t sound_on;

struct ClickMap;
// What a screen that knows no mouse makes of a click: only the key names of
// the hint lines type their keys (console/clicks.h).
const ClickMap& no_clicks();
// A screen's map made only when a click comes, for a loop that polls often
// and whose map takes a while to make (the board's: a path to every cell).
using ClickMapMaker = std::function<ClickMap()>;

// The readers take the mouse as the map says, through keys: the keys a click
// types come one by one as if typed, and a click that types none is no key at
// all (never refused, never a beep).
KeyCode read_key(const ClickMap& clicks = no_clicks());
KeyCode key_in_set(KeyCode key, KeySet set);
KeyCode wait_key_in_set(KeySet set, const ClickMap& clicks = no_clicks());
KeyCode poll_key_in_set(KeySet set, const ClickMap& clicks = no_clicks());
KeyCode poll_key_in_set(KeySet set, const ClickMapMaker& make_clicks);
// Forgets the keys of a click not yet read.
void forget_clicked_keys();

// The keys the program's screens read (every key of every screen's table,
// shell/screens.h), told the machine at start. A reader handed a key outside
// them that types no character, a key a browser would keep, notes it: the
// tests fail on keys_read_untold(), as on a screen left out of the registry.
void tell_keys_read(const std::vector<KeyCode>& keys);
void note_untold_keys(KeySet set);
const std::vector<KeyCode>& keys_read_untold();
bool caps_lock_active();
uint8_t beep(uint16_t hz, double seconds);
void refusal_beep();
