/*
 * Decodes bursts of input as sent by a terminal that speaks the kitty keyboard protocol, and
 * checks the PC keys, the Caps Lock state and whether the decoder still waits. decode makes a
 * fresh decoder for each burst, so the cases share no state. A key event carries a number,
 * modifiers and perhaps text, and ends in u, ~ or a letter. The last tests turn to read_answers,
 * which takes a whole string of bytes and parts the terminal's answers to the start's questions
 * from what was typed among them.
 */
#include "platform/terminal/kitty_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_answers.h"

namespace {

using Keys = std::vector<std::vector<int>>;

const std::vector<int> unknown = {0, unknown_scan_code};

// The keys a burst of input gives, as the keyboard reader decodes it from a
// terminal that speaks the protocol (or not), and the Caps Lock state after it.
struct Decoded {
    Keys keys;
    bool caps_lock = false;
    bool waiting = false;  // for more input, right after the burst
};

Decoded decode(std::u32string_view characters, bool kitty_keys = true, bool caps_before = false) {
    KeyDecoder decoder;
    // Set by hand, since no answers from a terminal are read here that could tell it.
    decoder.kitty_keys = kitty_keys;
    decoder.caps_lock = caps_before;
    Decoded decoded;
    auto collect = [&decoded](const DecodedKeys& keys) {
        for (int i = 0; i < keys.count; ++i)
            decoded.keys.emplace_back(keys.keys[i].bytes.begin(),
                                      keys.keys[i].bytes.begin() + keys.keys[i].length);
    };
    constexpr int64_t now = 5000;
    for (char32_t c : characters) collect(decode_character(decoder, c, now));
    // Asked before the pause, which settles whatever is still open and would hide that the decoder
    // was waiting.
    decoded.waiting = decoder_waiting(decoder);
    // All characters came at one instant and this pause comes a full delay later, so an unfinished
    // sequence is given up here and its key still counted.
    collect(decode_pause(decoder, now + escape_delay_ms));
    decoded.caps_lock = decoder.caps_lock;
    return decoded;
}

struct Case {
    const char* name;
    std::u32string characters;
    Keys keys;
};

void expect_keys(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decode(c.characters).keys, c.keys) << c.name;
}

}  // namespace

TEST(KittyKeys, EscapeIsASequenceOfItsOwnAndActsWithoutWaiting) {
    // The bare ESC byte may begin something longer and has to be held; here the key is spelled out
    // by its number, 27, and the final u closes it.
    Decoded escape = decode(U"\x1b[27u");
    EXPECT_EQ(escape.keys, (Keys{{27}}));
    EXPECT_FALSE(escape.waiting) << "nothing is left to wait for once its final byte came";
    EXPECT_EQ(decode(U"\x1b[27u\x1b[27u").keys, (Keys{{27}, {27}}));
    EXPECT_EQ(decode(U"\x1b[27u", false).keys, (Keys{unknown}))
        << "from a terminal that did not say it speaks the protocol, a sequence no key has";
}

TEST(KittyKeys, KeysOfTheMainBlockGiveWhatTheyTypeAsThePcDoes) {
    // The text in the third field wins: 50;;64 is @ although the key is 2. Without text the
    // shifted key after the colon is taken, so 49:33;2 is !. With neither, the modifiers work on
    // the key's number. They are 1 plus Shift 1 and Caps Lock 64, so 115;65 is S, while in 115;66
    // the two cancel out and give s. Caps Lock leaves a digit alone.
    expect_keys({
        {"a letter, its text", U"\x1b[97;;97u", {{'a'}}},
        {"a letter without its text", U"\x1b[97u", {{'a'}}},
        {"Shift and a letter, its text", U"\x1b[97:65;2;65u", {{'A'}}},
        {"Shift and a letter, the shifted key alone", U"\x1b[49:33;2u", {{'!'}}},
        {"Shift and a letter, nothing but the modifier", U"\x1b[115;2u", {{'S'}}},
        {"Caps Lock and a letter, no text", U"\x1b[115;65u", {{'S'}}},
        {"Caps Lock and Shift and a letter, no text", U"\x1b[115;66u", {{'s'}}},
        {"Caps Lock and a digit, no text", U"\x1b[49;65u", {{'1'}}},
        {"ñ as CP437", U"\x1b[241;;241u", {{164}}},
        {"AltGr's text, the key's own number unshifted", U"\x1b[50;;64u", {{'@'}}},
        {"a text CP437 lacks", U"\x1b[8364;;8364u", {unknown}},
        {"Enter, Tab, Backspace", U"\x1b[13u\x1b[9u\x1b[127u", {{13}, {9}, {8}}},
        {"Shift leaves Enter and Backspace alone", U"\x1b[13;2u\x1b[127;2u", {{13}, {8}}},
        {"Shift+Tab", U"\x1b[9;2u", {{0, 15}}},
        {"Space", U"\x1b[32;;32u", {{' '}}},
        {"text typed by an input method comes as it is", U"é\x1b[97u", {{130}, {'a'}}},
    });
}

TEST(KittyKeys, AltAndCtrlGiveThePcCodesOfTheKey) {
    // Alt adds 2, Ctrl 4 and Super 8, and Caps Lock's 64 changes nothing here: 67 is Alt with Caps
    // Lock and still gives 31 for s. Ctrl and a letter give its place in the alphabet, 3 for c.
    // With Ctrl the key's own number decides, not the shifted one after the colon, so 50:64;6 is
    // {0, 3} just as 50;5 is.
    expect_keys({
        {"Alt+s", U"\x1b[115;3u", {{0, 31}}},
        {"Alt+Shift+S", U"\x1b[115:83;4u", {{0, 31}}},
        {"Alt+s with Caps Lock", U"\x1b[115;67u", {{0, 31}}},
        {"Alt+j", U"\x1b[106;3u", {{0, 36}}},
        {"Alt+1", U"\x1b[49;3u", {{0, 120}}},
        {"Alt+Enter", U"\x1b[13;3u", {{0, 28}}},
        {"Alt+Backspace", U"\x1b[127;3u", {{0, 14}}},
        {"Alt+Space is a space", U"\x1b[32;3u", {{' '}}},
        {"Alt+ñ has no PC code", U"\x1b[241;3u", {unknown}},
        {"Alt+ESC has no PC code", U"\x1b[27;3u", {unknown}},
        {"Ctrl+a", U"\x1b[97;5u", {{1}}},
        {"Ctrl+Shift+z", U"\x1b[122;6u", {{26}}},
        {"Ctrl+c with Caps Lock", U"\x1b[99;69u", {{3}}},
        {"Ctrl+[ is ESC", U"\x1b[91;5u", {{27}}},
        {"Ctrl+@", U"\x1b[50;5u", {{0, 3}}},
        // Shift held too changes no Ctrl code: the key's own is given.
        {"Ctrl+Shift+2", U"\x1b[50:64;6u", {{0, 3}}},
        {"Ctrl+Shift+6", U"\x1b[54:94;6u", {{30}}},
        {"Ctrl+Shift+-", U"\x1b[45:95;6u", {{31}}},
        {"Ctrl+Shift+[", U"\x1b[91:123;6u", {{27}}},
        {"Ctrl+Shift+\\", U"\x1b[92:124;6u", {{28}}},
        {"Ctrl+Shift+]", U"\x1b[93:125;6u", {{29}}},
        {"Ctrl+1 has no PC code", U"\x1b[49;5u", {unknown}},
        {"Ctrl+Alt+a has no PC code", U"\x1b[97;7u", {unknown}},
        {"Super+a has no PC code", U"\x1b[97;9u", {unknown}},
    });
}

TEST(KittyKeys, GreyFunctionAndKeypadKeysAreThoseOfThePc) {
    // Num Lock adds 128, so 133 is 1 + 4 + 128, Ctrl with Num Lock on, and Right gives 116 as with
    // Ctrl alone. The keypad has separate numbers for a digit and for the editing key on the same
    // cap: 57399 is 0 and 57425 is Ins, 82.
    expect_keys({
        {"arrows", U"\x1b[A\x1b[1;1B\x1b[C\x1b[D", {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
        {"Up with Caps Lock", U"\x1b[1;65A", {{0, 72}}},
        {"Ctrl+Right with Num Lock", U"\x1b[1;133C", {{0, 116}}},
        {"Alt+Up with Caps Lock", U"\x1b[1;67A", {{0, 152}}},
        {"Shift+Up", U"\x1b[1;2A", {{0, 72}}},
        {"Home End", U"\x1b[H\x1b[F", {{0, 71}, {0, 79}}},
        {"Ins Del PgUp PgDn", U"\x1b[2~\x1b[3;65~\x1b[5~\x1b[6~", {{0, 82}, {0, 83}, {0, 73}, {0, 81}}},
        {"F1 F2 F4", U"\x1b[P\x1b[1;1Q\x1b[S", {{0, 59}, {0, 60}, {0, 62}}},
        {"F3, F5, F12", U"\x1b[13~\x1b[15~\x1b[24;65~", {{0, 61}, {0, 63}, {0, 134}}},
        {"Alt+F4", U"\x1b[1;3S", {{0, 107}}},
        {"F13 has no PC code", U"\x1b[57376u", {unknown}},
        {"keypad digits and signs", U"\x1b[57399;129u\x1b[57413u\x1b[57410u", {{'0'}, {'+'}, {'/'}}},
        {"keypad Enter", U"\x1b[57414u", {{13}}},
        {"keypad arrows",
         U"\x1b[57419u\x1b[57420u\x1b[57417u\x1b[57418u",
         {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
        {"keypad Home, End, PgUp, PgDn",
         U"\x1b[57423u\x1b[57424u\x1b[57421u\x1b[57422u",
         {{0, 71}, {0, 79}, {0, 73}, {0, 81}}},
        {"keypad Ins, Del", U"\x1b[57425u\x1b[57426u", {{0, 82}, {0, 83}}},
        {"keypad Ctrl+Left", U"\x1b[57417;5u", {{0, 115}}},
        {"keypad 5 without Num Lock gives nothing on the PC", U"\x1b[57427u", {unknown}},
    });
}

TEST(KittyKeys, ReleasesAndModifierKeysAreNoKeysAndRepeatsAreKeys) {
    // The number after the colon in the modifier field is the event: 1 a press, 2 a repeat, 3 a
    // release, and a press when it is left out. So 1:1, 1:2 and 1:3 of a give two keys. Modifier,
    // lock and Print Screen keys give nothing at all, not the unknown key, so that pressing Shift
    // does not count as a wrong key.
    expect_keys({
        {"a press, a repeat, a release", U"\x1b[97;1:1u\x1b[97;1:2u\x1b[97;1:3u", {{'a'}, {'a'}}},
        {"a held arrow repeats as the PC's typematic did",
         U"\x1b[1;1:1A\x1b[1;1:2A\x1b[1;1:2A\x1b[1;1:3A",
         {{0, 72}, {0, 72}, {0, 72}}},
        {"ESC released", U"\x1b[27;1:3u", {}},
        {"a grey key released", U"\x1b[3;1:3~", {}},
        {"Shift, Ctrl, Alt pressed and released",
         U"\x1b[57441;2u\x1b[57441;1:3u\x1b[57442;5u\x1b[57443;3u",
         {}},
        {"Caps Lock, Num Lock", U"\x1b[57358;65u\x1b[57360;129u", {}},
        {"Print Screen, Pause, Menu", U"\x1b[57361u\x1b[57362u\x1b[57363u", {}},
    });
}

TEST(KittyKeys, EveryKeyEventTellsTheCapsLockState) {
    struct LockCase {
        const char* name;
        std::u32string characters;
        // The state the decoder starts from and the one it must end with.
        bool before, after;
    };
    // An ordinary key event sets the state outright from the 64 in its modifiers, even on release.
    // The Caps Lock key cannot be read so, as its own press may carry the state from before or
    // after the change; its press turns the state over instead, and its repeat and release leave
    // it. In the kitty 0.26 case the first press turns it on, the letter's 65 agrees, and the
    // second press turns it off although it too says 65.
    const LockCase cases[] = {
        {"Caps Lock pressed, on", U"\x1b[57358;65u", false, true},
        {"Caps Lock pressed again, off, though kitty still says on", U"\x1b[57358;65u", true, false},
        {"Caps Lock pressed, told before the change", U"\x1b[57358u", false, true},
        {"the lock key's release leaves it", U"\x1b[57358;65:3u", false, false},
        {"the lock key held leaves it", U"\x1b[57358;65:2u", true, true},
        {"on and off as kitty 0.26 sends it, a letter between",
         U"\x1b[57358;65u\x1b[57358;65:3u\x1b[97;65;65u\x1b[97;65:3u\x1b[57358;65u\x1b[57358;65:3u", false,
         false},
        {"a letter with Caps Lock", U"\x1b[97;65;65u", false, true},
        {"a letter without modifiers: every lock off", U"\x1b[97u", true, false},
        {"Num Lock alone is not Caps Lock", U"\x1b[97;129u", true, false},
        {"an arrow with Caps Lock and Shift", U"\x1b[1;66A", false, true},
        {"a release tells it too", U"\x1b[1;65:3B", false, true},
        {"a sequence that is no key event leaves it", U"\x1b[200~", true, true},
        {"a typed character leaves it", U"x", true, true},
    };
    for (const LockCase& c : cases)
        EXPECT_EQ(decode(c.characters, true, c.before).caps_lock, c.after) << c.name;
    EXPECT_FALSE(decode(U"\x1b[97;65;65u", false).caps_lock) << "only where the terminal speaks the protocol";
}

TEST(KittyKeys, SequencesOfNoKeyAreStillOneKeyNoSetHolds) {
    // The ? or > in front keeps these from being read as key events, which may end in the same u.
    // No answers are awaited in this decoder, so even the protocol's answer gives a key instead of
    // vanishing.
    expect_keys({
        {"pasting begins", U"\x1b[200~x", {unknown, {'x'}}},
        {"the protocol's own answer", U"\x1b[?31ux", {unknown, {'x'}}},
        {"a private marker", U"\x1b[>1ux", {unknown, {'x'}}},
    });
    // A mouse report is read as it is without the protocol.
    EXPECT_EQ(decode(U"\x1b[<0;10;5Mx").keys, (Keys{{0, mouse_scan_code}, {'x'}}));
}

TEST(TerminalAnswers, TheAnswersToTheStartsQuestions) {
    struct AnswerCase {
        const char* name;
        std::string bytes;
        bool protocol;
        // Taken from the number after 1036: 1 is set, 2 is reset, and 0, from a terminal that does
        // not know the mode, is fixed. Without that answer it stays unknown.
        ModeState alt;
        // True once the primary attributes, ESC [ ? up to c, have come whole; the other answers
        // alone do not complete it.
        bool complete;
        // The bytes that belong to no finished answer, in their order: j and s around two answers
        // give js. An answer still open at the end of the bytes is kept here, while one garbled by
        // what follows is dropped.
        std::string typed;
    };
    // In the last case f ends no answer expected, so the broken start is thrown away and fl
    // remains as typed. Where the next answer cuts one short, only the second, still open, is left
    // in typed.
    const AnswerCase cases[] = {
        {"kitty", "\x1b[?0u\x1b[?1036;2$y\x1b[?62;c", true, ModeState::reset, true, ""},
        {"flags already pushed", "\x1b[?31u\x1b[?62;22c", true, ModeState::unknown, true, ""},
        {"xterm, Alt sent as an 8-bit character", "\x1b[?1036;2$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
         false, ModeState::reset, true, ""},
        {"xterm with metaSendsEscape", "\x1b[?1036;1$y\x1b[?64;1c", false, ModeState::set, true, ""},
        {"a terminal that knows the mode not", "\x1b[?1036;0$y\x1b[?1;2c", false, ModeState::fixed, true, ""},
        {"the attributes alone (tmux)", "\x1b[?1;2c", false, ModeState::unknown, true, ""},
        {"nothing yet", "", false, ModeState::unknown, false, ""},
        {"half an answer", "\x1b[?1036;2", false, ModeState::unknown, false, "\x1b[?1036;2"},
        {"keys typed before and after", "j\x1b[?0u\x1b[?1;2cs", true, ModeState::unknown, true, "js"},
        {"an arrow typed before", "\x1b[A\x1b[?1;2c", false, ModeState::unknown, true, "\x1b[A"},
        {"garbled: cut short by the next, which the bytes end before its end", "\x1b[?1036;2$\x1b[?62;2",
         false, ModeState::unknown, false, "\x1b[?62;2"},
        {"garbled, and a key after it", "j\x1b[?0\x1b[?1;2cs", false, ModeState::unknown, true, "js"},
        {"garbled, its final byte lost: the key after it", "\x1b[?62;2fl", false, ModeState::unknown, false,
         "fl"},
    };
    for (const AnswerCase& c : cases) {
        TerminalAnswers answers = read_answers(c.bytes);
        EXPECT_EQ(answers.keyboard_protocol, c.protocol) << c.name;
        EXPECT_EQ(answers.alt_sends_escape, c.alt) << c.name;
        EXPECT_EQ(answers.complete, c.complete) << c.name;
        EXPECT_EQ(answers.typed, c.typed) << c.name;
    }
}

TEST(TerminalAnswers, GnuScreenIsToldFromTmuxByItsSecondaryAttributes) {
    struct IdentityCase {
        const char* name;
        std::string bytes;
        bool gnu_screen;
    };
    // The first number after > tells them apart: 83 is GNU screen, 84 tmux. tmux may also run
    // under a TERM that begins with screen, so the name alone would not do.
    const IdentityCase cases[] = {
        {"GNU screen", "\x1b[>83;40900;0c\x1b[?1;2c", true},
        {"tmux", "\x1b[>84;0;0c\x1b[?1;2c", false},
        {"xterm", "\x1b[>41;380;0c\x1b[?64;1c", false},
        {"no answer to it", "\x1b[?1;2c", false},
    };
    for (const IdentityCase& c : cases) {
        TerminalAnswers answers = read_answers(c.bytes);
        EXPECT_EQ(answers.gnu_screen, c.gnu_screen) << c.name;
        // The secondary attributes must be taken out of the bytes as well, whichever terminal sent
        // them, or they would show up as typed keys.
        EXPECT_TRUE(answers.complete && answers.typed.empty()) << c.name;
    }
    EXPECT_FALSE(read_answers("\x1b[>83;40900;0c").complete) << "the primary attributes still to come";
    // The extra question goes first, so its answer comes before the primary attributes, which end
    // the reading.
    EXPECT_EQ(start_questions("screen.xterm-256color"), "\x1b[>c" + std::string(keyboard_questions));
    EXPECT_EQ(start_questions("xterm-256color"), keyboard_questions)
        << "asked only where TERM names a screen";
}
