/*
 * Checks the translation of a single curses read into the bytes a PC keyboard would give. A read
 * is a status and a value, and the status decides whether the value is a character, a key code or
 * nothing. The result is one byte, a 0 with a scan code, or no bytes at all for events that are
 * not keys. The tests go through these groups as tables, which expect_keys compares row by row.
 */
#include "platform/terminal/key_map.h"

#include <gtest/gtest.h>

#include <vector>

// Both macros must stand before the include to have effect. The first turns on the wide-character
// part of curses, the second keeps its functions from being defined as macros whose short names
// could clash with C++ code.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace {

struct KeyCase {
    const char* name;
    // The same number means different things under OK and KEY_CODE_YES, so the value cannot be
    // read without it.
    int status;
    uint32_t value;
    std::vector<int> bytes;
};

// Keeps just the bytes in use, so a key of length 0 becomes an empty list.
std::vector<int> bytes_of(PcKey key) { return {key.bytes.begin(), key.bytes.begin() + key.length}; }

void expect_keys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases)
        EXPECT_EQ(bytes_of(pc_key_from_curses(c.status, c.value)), c.bytes) << c.name;
}

}  // namespace

TEST(KeyMap, CursesKeyCodesGiveExtendedPcKeys) {
    // F1 to F10 follow each other from 59, so F5 is 58 + 5 = 63.
    expect_keys({
        {"Up", KEY_CODE_YES, KEY_UP, {0, 72}},
        {"Down", KEY_CODE_YES, KEY_DOWN, {0, 80}},
        {"Left", KEY_CODE_YES, KEY_LEFT, {0, 75}},
        {"Right", KEY_CODE_YES, KEY_RIGHT, {0, 77}},
        {"Home", KEY_CODE_YES, KEY_HOME, {0, 71}},
        {"End", KEY_CODE_YES, KEY_END, {0, 79}},
        {"PgUp", KEY_CODE_YES, KEY_PPAGE, {0, 73}},
        {"PgDn", KEY_CODE_YES, KEY_NPAGE, {0, 81}},
        {"Ins", KEY_CODE_YES, KEY_IC, {0, 82}},
        {"Del", KEY_CODE_YES, KEY_DC, {0, 83}},
        {"F1", KEY_CODE_YES, KEY_F(1), {0, 59}},
        {"F5", KEY_CODE_YES, KEY_F(5), {0, 63}},
        {"F10", KEY_CODE_YES, KEY_F(10), {0, 68}},
        {"Shift-Tab", KEY_CODE_YES, KEY_BTAB, {0, 15}},
    });
}

TEST(KeyMap, OtherNamesTerminalsGiveHomeEndAndPagesAreTheSameKeys) {
    // The PC codes here do not tell Shift apart, so the shifted keys give the same bytes as the
    // plain ones.
    expect_keys({
        {"Find (vt220 Home)", KEY_CODE_YES, KEY_FIND, {0, 71}},
        {"Select (vt220 End)", KEY_CODE_YES, KEY_SELECT, {0, 79}},
        {"keypad upper left", KEY_CODE_YES, KEY_A1, {0, 71}},
        {"keypad lower left", KEY_CODE_YES, KEY_C1, {0, 79}},
        {"keypad upper right", KEY_CODE_YES, KEY_A3, {0, 73}},
        {"keypad lower right", KEY_CODE_YES, KEY_C3, {0, 81}},
        {"Shift-Home", KEY_CODE_YES, KEY_SHOME, {0, 71}},
        {"Shift-End", KEY_CODE_YES, KEY_SEND, {0, 79}},
        {"Shift-Up", KEY_CODE_YES, KEY_SR, {0, 72}},
        {"Shift-Del", KEY_CODE_YES, KEY_SDC, {0, 83}},
    });
}

TEST(KeyMap, EnterBackspaceTabEscapeAndControlLetters) {
    // LF and CR are both Enter, since which of them arrives depends on the terminal's settings.
    // Ctrl-H and Backspace share the byte 8. Ctrl-@ is character 0, which as a single byte would
    // look like the start of an extended key, so it goes out as 0 and 3.
    expect_keys({
        {"LF", OK, 10, {13}},
        {"CR", OK, 13, {13}},
        {"keypad Enter", KEY_CODE_YES, KEY_ENTER, {13}},
        {"DEL", OK, 127, {8}},
        {"Ctrl-H", OK, 8, {8}},
        {"Backspace", KEY_CODE_YES, KEY_BACKSPACE, {8}},
        {"Tab", OK, 9, {9}},
        {"Escape", OK, 27, {27}},
        {"Ctrl-A", OK, 1, {1}},
        {"Ctrl-S", OK, 19, {19}},
        {"Ctrl-Z", OK, 26, {26}},
        {"Ctrl-\\", OK, 28, {28}},
        {"Ctrl-@", OK, 0, {0, 3}},
    });
}

TEST(KeyMap, TypedCharactersGiveTheirCp437Code) {
    expect_keys({
        {"s", OK, 's', {'s'}},
        {"S", OK, 'S', {'S'}},
        {"space", OK, ' ', {' '}},
        {"~", OK, '~', {'~'}},
        {"ñ", OK, U'ñ', {164}},
        {"Ñ", OK, U'Ñ', {165}},
        {"é", OK, U'é', {130}},
        {"¿", OK, U'¿', {168}},
        {"½", OK, U'½', {171}},
    });
}

TEST(KeyMap, WhatNoPcKeyboardHasBecomesAKeyNoKeySetHolds) {
    const std::vector<int> unknown = {0, unknown_scan_code};
    // These still give two bytes, so the key press reaches the program. 0x110000 is one past the
    // last Unicode character, and 0x85 must not slip through as code 0x85.
    expect_keys({
        {"€", OK, U'€', unknown},
        {"C1 control", OK, 0x85, unknown},
        {"emoji", OK, 0x1F600, unknown},
        {"beyond Unicode", OK, 0x110000, unknown},
        {"F20", KEY_CODE_YES, KEY_F(20), unknown},
        {"keypad centre", KEY_CODE_YES, KEY_B2, unknown},
        {"unnamed code", KEY_CODE_YES, KEY_MAX, unknown},
    });
}

TEST(KeyMap, EventsThatAreNotKeysGiveNoBytes) {
    // Resize and mouse come with the status of a key code and have to be told apart by value from
    // unknown keys. The failed read has value 0, which under OK would be Ctrl-@, so its status has
    // to decide.
    expect_keys({
        {"resize", KEY_CODE_YES, KEY_RESIZE, {}},
        {"mouse", KEY_CODE_YES, KEY_MOUSE, {}},
        {"nothing read", ERR, 0, {}},
    });
}
