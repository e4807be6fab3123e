/*
 * Checks single keys read, looked up in a set, waited for and polled, and the tone that answers a
 * refused key. Each test queues events and then calls the console functions, which take them in
 * order and sound their tones on a scripted clock. Refusals are silent until a test sets sound_on.
 */
#include "console/keyboard.h"

#include "tests/support/fixture.h"
#include "tests/support/refusals.h"

namespace {

using Keyboard = ScreenTest;
using scripted::Tone;

// Each set closes with a zero, and zero is also the answer for a key outside the set.
constexpr KeyCode yes_keys[] = {'s', 'S', key_f4, 0};
constexpr KeyCode no_keys[] = {0};

}  // namespace

TEST_F(Keyboard, ReadKeyJoinsExtendedKeys) {
    // 318 is 256 + 62 and 328 is 256 + 72, the PC scan codes of F4 and Up, which keeps them apart
    // from one-byte keys such as 164.
    scripted::keys({key_f4, 's', 'S', 164, key_up});
    for (int expected : {318, 115, 83, 164, 328}) {
        EXPECT_EQ(read_key(), expected);
    }
}

TEST_F(Keyboard, KeyInSetGivesTheKeyOrZero) {
    EXPECT_EQ(key_in_set('S', yes_keys), 'S');
    EXPECT_EQ(key_in_set(key_f4, yes_keys), key_f4);
    EXPECT_EQ(key_in_set('n', yes_keys), 0);
    for (KeyCode k : {KeyCode{1}, KeyCode{13}, KeyCode{27}, KeyCode{255}, KeyCode{318}})
        EXPECT_EQ(key_in_set(k, no_keys), 0);
}

TEST_F(Keyboard, WaitSwallowsRefusedKeysSilentlyWithSoundOff) {
    scripted::keys({'x', key_up, 'S'});
    EXPECT_EQ(wait_key_in_set(yes_keys), 'S');
    EXPECT_TRUE(scripted::tones().empty());
    // 43200 seconds is noon; a refusal that waited out a tone would have moved the clock.
    EXPECT_EQ(scripted::now_seconds(), 12 * 3600.0);
}

TEST_F(Keyboard, WaitBeepsOncePerRefusedKeyWithSoundOn) {
    sound_on = 1;
    scripted::keys({'x', key_up, 's'});
    EXPECT_EQ(wait_key_in_set(yes_keys), 's');
    EXPECT_EQ(scripted::tones(), refusals(2));
}

TEST_F(Keyboard, PollAnswersAtOnceAndUsesUpARefusedKey) {
    sound_on = 1;
    scripted::pass_ms(10);
    scripted::key('x');
    scripted::key(key_f4);
    EXPECT_EQ(poll_key_in_set(yes_keys), 0);  // only time has passed
    EXPECT_EQ(poll_key_in_set(yes_keys), 0);  // a refused key
    EXPECT_EQ(scripted::tones(), refusals(1));
    EXPECT_EQ(poll_key_in_set(yes_keys), key_f4);
    EXPECT_EQ(scripted::events_left(), 0u);
}

TEST_F(Keyboard, BeepSoundsOnlyWithSoundOnForItsWholeDuration) {
    EXPECT_EQ(beep(100, 1.0), 0);
    EXPECT_TRUE(scripted::tones().empty());
    sound_on = 1;
    double before = scripted::now_seconds();
    EXPECT_EQ(beep(100, 1.0), 1);
    EXPECT_EQ(beep(440, 0.25), 1);
    EXPECT_EQ(scripted::tones(), (std::vector<Tone>{{100, 1000}, {440, 250}}));
    EXPECT_DOUBLE_EQ(scripted::now_seconds() - before, 1.25);
}

TEST_F(Keyboard, CapsLockFollowsTheLampState) {
    EXPECT_FALSE(caps_lock_active());
    scripted::caps_lock(true);
    // The key stays queued while the lamp is asked about, so read_key still finds it below.
    scripted::key('a');
    EXPECT_TRUE(caps_lock_active());
    scripted::caps_lock(false);
    EXPECT_EQ(read_key(), 'a');
    EXPECT_FALSE(caps_lock_active());
}
