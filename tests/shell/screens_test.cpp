#include "shell/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "console/keyboard.h"
#include "shell/program.h"
#include "tests/support/fixture.h"

namespace {

using Keys = std::set<KeyCode>;

Keys named_keys(const Hints& hints) {
    Keys keys;
    for (const HintLine* line : {&hints.first, &hints.second})
        for (const HintKey& named : hint_keys(*line)) keys.insert(named.keys.begin(), named.keys.end());
    return keys;
}

std::vector<KeyCode> codes_of(const std::vector<Key>& keys) {
    std::vector<KeyCode> codes;
    for (const Key& key : keys)
        for (KeyCode code : key.codes)
            if (code != 0) codes.push_back(code);
    return codes;
}

using Screens = ScreenTest;

}  // namespace

// The status lines always say which keys work: none they name is refused
// (a key named there but missing from the table would only beep), and none
// that works goes unnamed, but a key whose record has no name (INS) and
// those the screen's record says its hints leave out.
TEST(ScreenKeys, TheHintsNameExactlyTheKeysOfTheirScreensTable) {
    for (const ScreenKeys& screen : program_screens()) {
        SCOPED_TRACE(screen.name);
        Keys named = named_keys(screen.hints);
        for (KeyCode key : screen.named_not_read) EXPECT_EQ(named.erase(key), 1u) << key;
        Keys read;
        for (const Key& key : screen.keys)
            if (!key.name.empty())
                for (KeyCode code : codes_of({key})) read.insert(code);
        for (KeyCode key : screen.read_unnamed) EXPECT_EQ(read.erase(key), 1u) << key;
        EXPECT_FALSE(named.empty()) << "a hint that names no key checks nothing";
        EXPECT_EQ(named, read);
    }
}

TEST(ScreenKeys, AKeyStandsForOneActionOfItsScreen) {
    for (const ScreenKeys& screen : program_screens()) {
        SCOPED_TRACE(screen.name);
        std::vector<KeyCode> codes = codes_of(screen.keys);
        EXPECT_EQ(Keys(codes.begin(), codes.end()).size(), codes.size()) << "a key bound twice";
    }
}

// What the program tells the machine at start is every key of every table,
// which a browser then gives it.
TEST_F(Screens, TheProgramTellsTheMachineEveryKeyItsScreensRead) {
    scripted::reset();
    scripted::keys({key_esc, 's'});
    EXPECT_EQ(program_main(), 0);
    Keys told;
    for (const PcKey& key : scripted::keys_told())
        told.insert(key.length == 1 ? key.bytes[0] : extended_key_code(key.bytes[1]));
    Keys tables;
    for (const ScreenKeys& screen : program_screens())
        for (KeyCode code : codes_of(screen.keys)) tables.insert(code);
    EXPECT_EQ(told, tables);
    EXPECT_EQ(told.size(), program_keys().size()) << "each once";
    for (KeyCode key : {key_f4, key_f5, key_ins, key_page_down, key_backspace})
        EXPECT_EQ(told.count(key), 1u);
}

// A screen left out of the list reads a key the program never told: the
// reader notes it, and every screen test fails on it (tests/support/fixture.cpp).
TEST_F(Screens, AKeyNoRegisteredScreenReadsIsNoted) {
    std::vector<KeyCode> read = program_keys();
    KeyCode untold = key_function(1);
    while (std::find(read.begin(), read.end(), untold) != read.end()) ++untold;
    const KeyCode unregistered[] = {'x', untold, key_enter, 0};
    scripted::keys({'x'});
    EXPECT_EQ(wait_key_in_set(unregistered), 'x');
    EXPECT_EQ(keys_read_untold(), (std::vector<KeyCode>{untold}));
    tell_keys_read(program_keys());
    EXPECT_TRUE(keys_read_untold().empty());
}
