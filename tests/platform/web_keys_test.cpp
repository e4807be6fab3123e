#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct KeyCase {
    const char* key;
    const char* code;
    uint8_t modifiers;
    std::vector<int> bytes;
};

std::vector<int> bytes_of(PcKey key) { return {key.bytes.begin(), key.bytes.begin() + key.length}; }

void expect_keys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        WebKey mapped = web_key({c.key, c.code, c.modifiers});
        EXPECT_EQ(bytes_of(mapped.key), c.bytes)
            << c.key << " " << c.code << " modifiers " << int{c.modifiers};
        // The browser never acts on a key the program is given.
        if (!c.bytes.empty()) {
            EXPECT_TRUE(mapped.prevent_default) << c.key;
        }
    }
}

}  // namespace

TEST(WebKeys, GreyAndFunctionKeysGiveTheirScanCodesWithEachModifier) {
    expect_keys({
        {"ArrowUp", "ArrowUp", 0, {0, 72}},
        {"ArrowDown", "ArrowDown", 0, {0, 80}},
        {"ArrowLeft", "ArrowLeft", 0, {0, 75}},
        {"ArrowRight", "ArrowRight", 0, {0, 77}},
        {"Home", "Home", 0, {0, 71}},
        {"End", "End", 0, {0, 79}},
        {"PageUp", "PageUp", 0, {0, 73}},
        {"PageDown", "PageDown", 0, {0, 81}},
        {"Insert", "Insert", 0, {0, 82}},
        {"Delete", "Delete", 0, {0, 83}},
        {"ArrowUp", "ArrowUp", web_shift, {0, 72}},
        {"ArrowLeft", "ArrowLeft", web_ctrl, {0, 115}},
        {"End", "End", web_alt, {0, 159}},
        // The number pad with Num Lock off names the grey keys.
        {"Home", "Numpad7", 0, {0, 71}},
        {"F1", "F1", 0, {0, 59}},
        {"F4", "F4", 0, {0, 62}},
        {"F5", "F5", 0, {0, 63}},
        {"F10", "F10", 0, {0, 68}},
        {"F11", "F11", 0, {0, 133}},
        {"F12", "F12", 0, {0, 134}},
        {"F1", "F1", web_shift, {0, 84}},
        {"F4", "F4", web_alt, {0, 107}},
        {"F2", "F2", web_ctrl, {0, 95}},
        {"Tab", "Tab", web_shift, {0, 15}},
    });
}

TEST(WebKeys, ControlKeysGiveTheirBytes) {
    expect_keys({
        {"Enter", "Enter", 0, {13}},
        {"Enter", "NumpadEnter", 0, {13}},
        {"Backspace", "Backspace", 0, {8}},
        {"Tab", "Tab", 0, {9}},
        {"Escape", "Escape", 0, {27}},
        {" ", "Space", 0, {32}},
        {"a", "KeyA", web_ctrl, {1}},
        {"z", "KeyZ", web_ctrl, {26}},
        {"C", "KeyC", web_ctrl | web_shift, {3}},
        // The letter the layout puts there, with Shift too: AZERTY's Q.
        {"Q", "KeyA", web_ctrl | web_shift, {17}},
    });
}

TEST(WebKeys, CharactersGiveTheirCp437Codes) {
    expect_keys({
        {"a", "KeyA", 0, {'a'}},
        {"S", "KeyS", web_shift, {'S'}},
        {"S", "KeyS", web_caps_lock, {'S'}},
        {"7", "Digit7", 0, {'7'}},
        {"7", "Numpad7", 0, {'7'}},
        {"\xC3\xB1", "Semicolon", 0, {164}},          // ñ on a Spanish keyboard
        {"\xC3\x91", "Semicolon", web_shift, {165}},  // Ñ
        {"\xC3\xA9", "KeyE", 0, {130}},               // é, after a dead key
        {"\xC2\xBF", "Equal", web_shift, {168}},      // ¿
        // AltGr gives its character, reported either way.
        {"@", "Digit2", web_alt_graph, {'@'}},
        {"@", "Digit2", web_ctrl | web_alt, {'@'}},
        {"\\", "Backquote", web_alt_graph, {'\\'}},
    });
}

TEST(WebKeys, AltGivesTheAltScanCodeOfTheKeysPlace) {
    expect_keys({
        {"j", "KeyJ", web_alt, {0, 36}},
        {"J", "KeyJ", web_alt | web_shift, {0, 36}},
        {"s", "KeyS", web_alt, {0, 31}},
        {"q", "KeyQ", web_alt, {0, 16}},
        // A layout that prints another character there changes nothing.
        {"\xE2\x88\x86", "KeyJ", web_alt, {0, 36}},
        {"1", "Digit1", web_alt, {0, 120}},
        {"0", "Digit0", web_alt, {0, 129}},
        {"-", "Minus", web_alt, {0, 130}},
        {"Enter", "Enter", web_alt, {0, 28}},
        {"Backspace", "Backspace", web_alt, {0, 14}},
        // As the terminal gives it: Alt+Space is a space on the PC.
        {" ", "Space", web_alt, {32}},
    });
}

TEST(WebKeys, WhatThePcCannotGiveIsAKeyNoSetHolds) {
    expect_keys({
        {"\xE2\x82\xAC", "KeyE", web_alt_graph, {0, unknown_scan_code}},  // €
        {"\xC5\x93", "KeyO", 0, {0, unknown_scan_code}},                  // œ
        {"a", "IntlBackslash", web_alt, {0, unknown_scan_code}},
    });
}

TEST(WebKeys, ModifiersAloneAndTheSystemsShortcutsAreLeftToTheBrowser) {
    struct Case {
        const char* key;
        const char* code;
        uint8_t modifiers;
        bool prevented;
    };
    for (const Case& c : std::vector<Case>{
             {"Shift", "ShiftLeft", web_shift, false},
             {"Control", "ControlLeft", web_ctrl, false},
             {"CapsLock", "CapsLock", web_caps_lock, false},
             {"Meta", "MetaLeft", web_meta, false},
             {"c", "KeyC", web_meta, false},
             {"Dead", "BracketLeft", 0, false},
             {"AudioVolumeUp", "AudioVolumeUp", 0, false},
             {"+", "Equal", web_ctrl, false},  // the page's zoom
             // Alt alone would take the focus to the browser's menu.
             {"Alt", "AltLeft", web_alt, true},
             {"AltGraph", "AltRight", web_alt_graph, true},
         }) {
        WebKey mapped = web_key({c.key, c.code, c.modifiers});
        EXPECT_EQ(mapped.key.length, 0) << c.key;
        EXPECT_EQ(mapped.prevent_default, c.prevented) << c.key;
    }
}
