/*
 * Compares the key table of each screen with the keys its two status lines name. screen() flattens
 * a table into key codes, named_keys() reads the codes out of the hint text, and the tests go over
 * the list of screens built from them. A key added to a table without its hint, or the reverse,
 * fails here.
 */
#include "game/screen_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "console/hint_keys.h"

namespace {

using Keys = std::set<KeyCode>;

// The table stays a vector because a set would hide a key bound twice.
struct Screen {
    const char* name;
    std::vector<KeyCode> table;  // in the table's order, repeats kept
    HintLines hints;
};

// Taking the table as an array of any action type and length lets screens with different actions
// share one list. Zeros are unused places in a key set and are skipped.
template <typename Action, std::size_t N>
Screen screen(const char* name, const KeyBinding<Action> (&table)[N], const HintLines& hints) {
    Screen found{name, {}, hints};
    for (const KeyBinding<Action>& binding : table)
        for (KeyCode code : binding.key.codes)
            if (code != 0) found.table.push_back(code);
    return found;
}

// Both lines go into one set, so it does not matter which of them names a key.
Keys named_keys(const HintLines& hints) {
    Keys keys;
    for (const char* line : {hints.first, hints.second})
        for (const HintKey& named : hint_keys(line)) keys.insert(named.keys.begin(), named.keys.end());
    return keys;
}

// Both tests walk this list, so a screen is checked just when it has an entry here.
const Screen screens[] = {
    screen("play", play_keys, play_hints),
    screen("move zero", move_zero_keys, move_zero_hints),
    screen("destination", destination_keys, destination_hints),
    screen("replay paused", replay_paused.keys, replay_paused.hints),
    screen("replay running", replay_running.keys, replay_running.hints),
    screen("replay automatic at the end", replay_automatic_final.keys, replay_automatic_final.hints),
    screen("replay by hand at the start", replay_initial.keys, replay_initial.hints),
    screen("replay by hand between moves", replay_between.keys, replay_between.hints),
    screen("replay by hand at the end", replay_manual_final.keys, replay_manual_final.hints),
};

}  // namespace

// The status lines always say which keys work: none they name is refused,
// and none that works goes unnamed.
TEST(ScreenKeys, TheHintsNameExactlyTheKeysOfTheirScreensTable) {
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // Equal sets cover both directions, a named key that is not bound and a bound key that is
        // not named.
        EXPECT_EQ(named_keys(s.hints), Keys(s.table.begin(), s.table.end()));
    }
}

TEST(ScreenKeys, AKeyStandsForOneActionOfItsScreen) {
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // A repeated code makes the set smaller than the table: codes 65, 97, 65 give 2 against 3.
        EXPECT_EQ(Keys(s.table.begin(), s.table.end()).size(), s.table.size()) << "a key bound twice";
        EXPECT_EQ(Keys(s.table.begin(), s.table.end()).count(0), 0u) << "0 ends a key set";
    }
}
