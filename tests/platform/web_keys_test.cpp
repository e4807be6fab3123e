#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "console/keyboard.h"
#include "shell/screens.h"

namespace {

// The keys the program tells at start, as the page hands them on.
class WebKeys : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<PcKey> told;
        for (KeyCode code : program_keys())
            told.push_back(code < 256 ? plain_key(static_cast<uint8_t>(code))
                                      : extended_key(static_cast<uint8_t>(code - 256)));
        set_keys_a_screen_reads(told);
    }
};

struct KeyCase {
    const char* key;
    const char* code;
    uint8_t modifiers;
    std::vector<int> bytes;
};

std::vector<int> bytes_of(PcKey key) { return {key.bytes.begin(), key.bytes.begin() + key.length}; }

// The PC's key for each keydown; the program is given it, and the browser
// does not act on it, exactly where the key is the program's.
void expect_keys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        WebKeyEvent event{c.key, c.code, c.modifiers};
        EXPECT_EQ(bytes_of(pc_key_of(event)), c.bytes)
            << c.key << " " << c.code << " modifiers " << int{c.modifiers};
        WebKey mapped = web_key(event);
        bool ctrl_letter = (c.modifiers & web_ctrl) && !(c.modifiers & web_alt) && c.bytes.size() == 1;
        bool programs = !c.bytes.empty() && !ctrl_letter && is_programs_key(pc_key_of(event));
        EXPECT_EQ(bytes_of(mapped.key), programs ? c.bytes : std::vector<int>{}) << c.key;
        EXPECT_EQ(mapped.prevent_default, programs) << c.key;
    }
}

}  // namespace

TEST_F(WebKeys, GreyAndFunctionKeysGiveTheirScanCodesWithEachModifier) {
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

TEST_F(WebKeys, ControlKeysGiveTheirBytes) {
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

TEST_F(WebKeys, CharactersGiveTheirCp437Codes) {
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

TEST_F(WebKeys, AltGivesTheAltScanCodeOfTheKeysPlace) {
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

TEST_F(WebKeys, WhatThePcCannotGiveIsAKeyNoSetHolds) {
    expect_keys({
        {"\xE2\x82\xAC", "KeyE", web_alt_graph, {0, unknown_scan_code}},  // €
        {"\xC5\x93", "KeyO", 0, {0, unknown_scan_code}},                  // œ
        {"a", "IntlBackslash", web_alt, {0, unknown_scan_code}},
    });
}

TEST_F(WebKeys, ModifiersAloneAndTheSystemsShortcutsAreLeftToTheBrowser) {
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

TEST_F(WebKeys, TheKeysNoScreenReadsAreTheBrowsersAndTheOnesAScreenReadsThePrograms) {
    struct Case {
        const char* key;
        const char* code;
        uint8_t modifiers;
        bool programs;
    };
    for (const Case& c : std::vector<Case>{
             // Fullscreen, the developer tools, the address bar, find, bookmark,
             // print, save, history, downloads, reload.
             {"F11", "F11", 0, false},
             {"F12", "F12", 0, false},
             {"I", "KeyI", web_ctrl | web_shift, false},
             {"l", "KeyL", web_ctrl, false},
             {"d", "KeyD", web_alt, false},
             {"F6", "F6", 0, false},
             {"f", "KeyF", web_ctrl, false},
             {"d", "KeyD", web_ctrl, false},
             {"p", "KeyP", web_ctrl, false},
             {"s", "KeyS", web_ctrl, false},
             {"h", "KeyH", web_ctrl, false},
             {"j", "KeyJ", web_ctrl, false},
             {"r", "KeyR", web_ctrl, false},
             // Backspace's byte and Enter's on the PC, and still the browser's.
             {"m", "KeyM", web_ctrl, false},
             // Read by no screen either.
             {"F1", "F1", 0, false},
             {"F10", "F10", 0, false},
             {"Tab", "Tab", 0, false},
             {"Tab", "Tab", web_shift, false},
             {"j", "KeyJ", web_alt, false},
             {"ArrowLeft", "ArrowLeft", web_alt, false},
             {"F4", "F4", web_alt, false},
             {"F5", "F5", web_shift, false},
             // What the editors, the menus, the game and the questions read.
             {"F4", "F4", 0, true},
             {"F5", "F5", 0, true},
             {"Backspace", "Backspace", 0, true},
             {"Enter", "Enter", 0, true},
             {"Escape", "Escape", 0, true},
             {"ArrowUp", "ArrowUp", 0, true},
             {"PageDown", "PageDown", 0, true},
             {"Insert", "Insert", 0, true},
             {"Delete", "Delete", 0, true},
             {"Home", "Home", web_shift, true},
             {" ", "Space", 0, true},
             {" ", "Space", web_alt, true},
             {"j", "KeyJ", 0, true},
             {"S", "KeyS", web_shift, true},
             // Characters, which an editor types and the others refuse with the beep.
             {"\xC3\xB1", "Semicolon", 0, true},
             {"@", "Digit2", web_alt_graph, true},
             {"\xE2\x82\xAC", "KeyE", web_alt_graph, true},
         }) {
        WebKey mapped = web_key({c.key, c.code, c.modifiers});
        EXPECT_EQ(mapped.key.length > 0, c.programs) << c.key << " modifiers " << int{c.modifiers};
        EXPECT_EQ(mapped.prevent_default, c.programs) << c.key << " modifiers " << int{c.modifiers};
    }
}

// Every key a screen's table holds that types no character is the
// program's, and no other is: the rule's keys are the screens' tables, as the
// program tells them.
TEST_F(WebKeys, TheProgramsKeysAreExactlyThoseTheScreensTablesHold) {
    std::set<KeyCode> read;
    for (const ScreenKeys& screen : program_screens())
        for (const Key& key : screen.keys)
            for (KeyCode code : key.codes)
                if (code != 0) read.insert(code);
    for (int byte = 1; byte < 256; ++byte) {
        bool character = byte >= ' ';
        EXPECT_EQ(is_programs_key(plain_key(static_cast<uint8_t>(byte))),
                  character || read.count(static_cast<KeyCode>(byte)) > 0)
            << "byte " << byte;
    }
    for (int scan = 0; scan < unknown_scan_code; ++scan) {
        EXPECT_EQ(is_programs_key(extended_key(static_cast<uint8_t>(scan))),
                  read.count(extended_key_code(static_cast<uint8_t>(scan))) > 0)
            << "scan code " << scan;
    }
}
