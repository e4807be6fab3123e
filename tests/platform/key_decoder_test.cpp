/*
 * Feeds characters, bytes and keys already matched to the key decoder and compares the PC codes
 * that come out, each key a list of one or two numbers. Feed holds a decoder, a clock and the keys
 * so far; its calls chain, and time moves only through wait, so the ESC delay is tested without
 * sleeping. burst runs one input to its end, while the tests of timing and of late answers drive a
 * Feed step by step. The byte tests also depend on the process's locale, which CharacterSet
 * changes and puts back.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Keys = std::vector<std::vector<int>>;

// An extended key is a 0 followed by its scan code; this one is expected wherever the input has no
// PC key.
const std::vector<int> unknown = {0, unknown_scan_code};

// Feeds the decoder as the keyboard reader does, on a clock of its own.
struct Feed {
    KeyDecoder decoder;
    int64_t now = 5000;
    Keys keys;

    void collect(const DecodedKeys& decoded) {
        // One call can give no key, while a sequence is still open, or several, as when a late key
        // first lets go of an ESC that was held.
        for (int i = 0; i < decoded.count; ++i) {
            const PcKey& key = decoded.keys[i];
            // Only the first length bytes belong to the key: one for a plain key, two for an
            // extended one.
            keys.emplace_back(key.bytes.begin(), key.bytes.begin() + key.length);
        }
    }
    Feed& text(std::u32string_view characters) {
        // The clock stands still here, so the whole text arrives at one instant.
        for (char32_t c : characters) collect(decode_character(decoder, c, now));
        return *this;
    }
    Feed& key(PcKey pc_key) {
        collect(decode_key(decoder, pc_key, now));
        return *this;
    }
    Feed& pause() {
        collect(decode_pause(decoder, now));
        return *this;
    }
    Feed& wait(int ms) {
        now += ms;
        return *this;
    }
};

// The characters arrive in one burst, and then nothing more, however long.
Keys burst(std::u32string_view characters) {
    // The first pause lets go of an ESC that nothing followed; the second, after the delay, gives
    // up a sequence left unfinished, so ESC [ comes out as Alt+[, {0, 26}. The chain runs on a
    // temporary Feed, whose keys are copied out before it dies.
    return Feed{}.text(characters).pause().wait(escape_delay_ms).pause().keys;
}

struct BurstCase {
    const char* name;
    std::u32string characters;
    Keys keys;
};

void expect_bursts(const std::vector<BurstCase>& cases) {
    for (const BurstCase& c : cases) EXPECT_EQ(burst(c.characters), c.keys) << c.name;
}

}  // namespace

TEST(KeyDecoder, EscapeAndAKeyAtOnceIsAltAndThatKeyAsThePcGivesIt) {
    // The codes go by the key's place on the keyboard, not by its character: a is 30 and s beside
    // it 31, with or without Shift. The digits run from 120 for 1 to 128 for 9, and 0 comes after
    // them as 129. Literals are split before a hex digit, since \x1b and a following a would
    // otherwise be read as one longer escape.
    expect_bursts({
        {"Alt+s", U"\x1bs", {{0, 31}}},
        {"Alt+S, Shift changes no scan code", U"\x1bS", {{0, 31}}},
        {"Alt+a",
         U"\x1b"
         U"a",
         {{0, 30}}},
        {"Alt+q, first of the top row", U"\x1bq", {{0, 16}}},
        {"Alt+m, last of the bottom row", U"\x1bm", {{0, 50}}},
        {"Alt+1",
         U"\x1b"
         U"1",
         {{0, 120}}},
        {"Alt+9",
         U"\x1b"
         U"9",
         {{0, 128}}},
        {"Alt+0",
         U"\x1b"
         U"0",
         {{0, 129}}},
        {"Alt+-", U"\x1b-", {{0, 130}}},
        {"Alt+=", U"\x1b=", {{0, 131}}},
        {"Alt+Backspace", U"\x1b\x7f", {{0, 14}}},
        {"Alt+Enter", U"\x1b\r", {{0, 28}}},
        {"Alt+Tab", U"\x1b\t", {{0, 165}}},
        {"Alt+Space is a space on the PC", U"\x1b ", {{' '}}},
        {"Alt+ñ has no PC code", U"\x1bñ", {unknown}},
        {"Alt+Ctrl+A has no PC code", U"\x1b\x01", {unknown}},
        {"ESC [ alone is Alt+[", U"\x1b[", {{0, 26}}},
        {"ESC O alone is Alt+O", U"\x1bO", {{0, 24}}},
    });
}

TEST(KeyDecoder, EscapeAndAFunctionOrGreyKeyIsItsAltForm) {
    struct Case {
        const char* name;
        PcKey key;
        std::vector<int> bytes;
    };
    for (const Case& c : std::vector<Case>{{"F1", extended_key(59), {0, 104}},
                                           {"F10", extended_key(68), {0, 113}},
                                           {"F12", extended_key(134), {0, 140}},
                                           {"Up", extended_key(72), {0, 152}},
                                           {"Del", extended_key(83), {0, 163}},
                                           {"Shift+Tab", extended_key(15), unknown},
                                           {"Backspace", plain_key(8), {0, 14}}}) {
        // The ESC is still held when the matched key arrives, and the two become one key: F1 turns
        // from 59 into 104, Up from 72 into 152. Shift+Tab has no Alt form and gives the unknown
        // key.
        EXPECT_EQ(Feed{}.text(U"\x1b").key(c.key).keys, Keys{c.bytes}) << c.name;
    }
}

TEST(KeyDecoder, EscapeThatNothingFollowsActsAtOnce) {
    // Curses has already waited the ESC delay before handing the ESC over.
    Feed feed;
    feed.text(U"\x1b").pause();
    EXPECT_EQ(feed.keys, (Keys{{27}}));
    EXPECT_FALSE(decoder_waiting(feed.decoder));
    feed.text(U"s");
    EXPECT_EQ(feed.keys, (Keys{{27}, {'s'}}));

    // No pause comes in between, so the clock alone shows the ESC to be too old when s arrives,
    // and that one call gives both keys.
    EXPECT_EQ(Feed{}.text(U"\x1b").wait(escape_delay_ms).text(U"s").keys, (Keys{{27}, {'s'}}))
        << "a key that comes after the delay is a key of its own";
    EXPECT_EQ(burst(U"\x1b\x1b"), (Keys{{27}, {27}})) << "two ESCs are two ESCs";
    // Only the last ESC can join what follows: the first is let go as 27, and the second makes
    // Alt+s.
    EXPECT_EQ(burst(U"\x1b\x1bs"), (Keys{{27}, {0, 31}}));
}

TEST(KeyDecoder, ApplicationKeypadGivesTheKeysOfThePcKeypadWithNumLockOff) {
    // With Num Lock off the keypad digits are cursor and editing keys, so 8 is Up, 72, and 7 is
    // Home, 71, while the signs and Enter stay the characters they are.
    expect_bursts({
        {"8", U"\x1bOx", {{0, 72}}},
        {"2", U"\x1bOr", {{0, 80}}},
        {"4", U"\x1bOt", {{0, 75}}},
        {"6", U"\x1bOv", {{0, 77}}},
        {"7", U"\x1bOw", {{0, 71}}},
        {"1", U"\x1bOq", {{0, 79}}},
        {"9", U"\x1bOy", {{0, 73}}},
        {"3", U"\x1bOs", {{0, 81}}},
        {"0", U"\x1bOp", {{0, 82}}},
        {".", U"\x1bOn", {{0, 83}}},
        {"5", U"\x1bOu", {unknown}},
        {"5 (xterm)", U"\x1bOE", {unknown}},
        {"Enter", U"\x1bOM", {{13}}},
        {"+", U"\x1bOk", {{'+'}}},
        {"-", U"\x1bOm", {{'-'}}},
        {"*", U"\x1bOj", {{'*'}}},
        {"/", U"\x1bOo", {{'/'}}},
    });
}

TEST(KeyDecoder, ShiftedArrowsAreTheArrowsInEveryTerminalsForm) {
    // Shift may be told by a modifier parameter of 2, by a small final letter or by a final $. In
    // each form the key keeps its unshifted code, so Shift+Up is 72 like Up.
    expect_bursts({
        {"xterm Shift+Up", U"\x1b[1;2A", {{0, 72}}},
        {"xterm Shift+Down", U"\x1b[1;2B", {{0, 80}}},
        {"xterm Shift+Right", U"\x1b[1;2C", {{0, 77}}},
        {"xterm Shift+Left", U"\x1b[1;2D", {{0, 75}}},
        {"urxvt Shift+Up", U"\x1b[a", {{0, 72}}},
        {"urxvt Shift+Down", U"\x1b[b", {{0, 80}}},
        {"urxvt Shift+Right", U"\x1b[c", {{0, 77}}},
        {"urxvt Shift+Left", U"\x1b[d", {{0, 75}}},
        {"old xterm SS3 Shift+Up", U"\x1bO2A", {{0, 72}}},
        {"SS3 Shift+Left", U"\x1bO1;2D", {{0, 75}}},
        {"xterm Shift+Home", U"\x1b[1;2H", {{0, 71}}},
        {"urxvt Shift+Del", U"\x1b[3$", {{0, 83}}},
    });
}

TEST(KeyDecoder, EditingAndFunctionKeysOfTerminalsWhoseDescriptionDiffers) {
    // Sequences stand back to back here, so each must end exactly at its final byte for the next
    // to be read. In the Linux console's form the second [ belongs to the sequence and does not
    // end it. The numbers before ~ have gaps: F5 is 15, but F6 is 17.
    expect_bursts({
        {"CSI arrows", U"\x1b[A\x1b[B\x1b[C\x1b[D", {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
        {"SS3 arrows", U"\x1bOA\x1bOB\x1bOC\x1bOD", {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
        {"vt220 Home End", U"\x1b[1~\x1b[4~", {{0, 71}, {0, 79}}},
        {"rxvt Home End", U"\x1b[7~\x1b[8~", {{0, 71}, {0, 79}}},
        {"xterm Home End", U"\x1b[H\x1b[F\x1bOH\x1bOF", {{0, 71}, {0, 79}, {0, 71}, {0, 79}}},
        {"Ins Del PgUp PgDn", U"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {{0, 82}, {0, 83}, {0, 73}, {0, 81}}},
        {"Linux console F1 F4 F5", U"\x1b[[A\x1b[[D\x1b[[E", {{0, 59}, {0, 62}, {0, 63}}},
        {"vt100 F1 F4", U"\x1bOP\x1bOS", {{0, 59}, {0, 62}}},
        {"rxvt F1 F4", U"\x1b[11~\x1b[14~", {{0, 59}, {0, 62}}},
        {"F5 F6 F10 F11 F12",
         U"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {{0, 63}, {0, 64}, {0, 68}, {0, 133}, {0, 134}}},
        {"Shift+Tab", U"\x1b[Z", {{0, 15}}},
    });
}

TEST(KeyDecoder, ModifiedKeysGiveThePcCodesOfTheirModifier) {
    // The modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4 and Meta 8. So 6 is Ctrl+Shift, and
    // Right gives the Ctrl code 116; 4 is Alt+Shift, and Up gives the Alt code 152; 7 is Ctrl+Alt,
    // for which Up has no code. rxvt has no such parameter in its forms here: a final ^ or a small
    // letter after SS3 means Ctrl.
    expect_bursts({
        {"Ctrl+Right", U"\x1b[1;5C", {{0, 116}}},
        {"Ctrl+Left", U"\x1b[1;5D", {{0, 115}}},
        {"Alt+Up", U"\x1b[1;3A", {{0, 152}}},
        {"Alt+Shift+Up", U"\x1b[1;4A", {{0, 152}}},
        {"Ctrl+PgUp", U"\x1b[5;5~", {{0, 132}}},
        {"Alt+Del", U"\x1b[3;3~", {{0, 163}}},
        {"Alt+F1", U"\x1b[1;3P", {{0, 104}}},
        {"Alt+F10", U"\x1b[21;3~", {{0, 113}}},
        {"Shift+F5", U"\x1b[15;2~", {{0, 88}}},
        {"Ctrl+F1", U"\x1b[1;5P", {{0, 94}}},
        {"rxvt Ctrl+PgUp", U"\x1b[5^", {{0, 132}}},
        {"rxvt Ctrl+Up", U"\x1bOa", {{0, 141}}},
        // More than one: as the PC's BIOS, Alt before Ctrl before Shift.
        {"Ctrl+Shift+Right", U"\x1b[1;6C", {{0, 116}}},
        {"Ctrl+Shift+F5", U"\x1b[15;6~", {{0, 98}}},
        {"Alt+Shift+F5", U"\x1b[15;4~", {{0, 108}}},
        {"SS3 Ctrl+Shift+Left", U"\x1bO6D", {{0, 115}}},
        {"Ctrl+Alt+Up has no PC code", U"\x1b[1;7A", {unknown}},
        {"nor Ctrl+Alt+Shift+Up", U"\x1b[1;8A", {unknown}},
        {"Meta+Up has no PC code", U"\x1b[1;9A", {unknown}},
    });
}

TEST(KeyDecoder, AnySequenceWithoutAKeyIsSwallowedWholeAsOneKeyNoSetHolds) {
    // The x after most sequences shows where the swallowing stops: it must come out as a key of
    // its own. An X10 mouse report takes the three characters after M whatever they are, even ESC,
    // [ and A. A control character or a new ESC that cuts a sequence short is not lost with it:
    // the Enter still gives 13, and the new ESC still begins Up.
    expect_bursts({
        {"X10 report whose bytes look like ESC and [", U"\x1b[M\x1b[Ax", {unknown, {'x'}}},
        {"focus in", U"\x1b[Ix", {unknown, {'x'}}},
        {"focus out", U"\x1b[Ox", {unknown, {'x'}}},
        {"pasting begins", U"\x1b[200~x", {unknown, {'x'}}},
        {"private parameters", U"\x1b[?1;2cx", {unknown, {'x'}}},
        {"CSI with an intermediate", U"\x1b[1 qx", {unknown, {'x'}}},
        {"a number no key has", U"\x1b[99~x", {unknown, {'x'}}},
        {"SS3 letter no key has", U"\x1bOzx", {unknown, {'x'}}},
        {"endless parameters", U"\x1b[" + std::u32string(200, U'1') + U"~x", {unknown, {'x'}}},
        {"cut by a character no sequence holds", U"\x1b[1\r", {unknown, {13}}},
        {"cut by another ESC", U"\x1b[1;\x1b[A", {unknown, {0, 72}}},
    });
}

TEST(KeyDecoder, AnUnfinishedSequenceWaitsForItsRestUntilTheDelayIsOver) {
    Feed feed;
    int64_t start = feed.now;
    feed.text(U"\x1b[1;").pause();
    EXPECT_TRUE(feed.keys.empty());
    EXPECT_TRUE(decoder_waiting(feed.decoder));
    // The deadline is counted from the decoder's own input time, so a reader can tell how long it
    // may sleep before it must call again.
    EXPECT_EQ(decoder_deadline(feed.decoder), start + escape_delay_ms);
    feed.wait(escape_delay_ms - 1).text(U"2A").pause();
    EXPECT_EQ(feed.keys, (Keys{{0, 72}})) << "the rest came in time";

    Feed late;
    // At exactly escape_delay_ms the wait is over; one millisecond less, as above, is still in
    // time.
    late.text(U"\x1b[1;").wait(escape_delay_ms).pause();
    EXPECT_EQ(late.keys, (Keys{unknown}));
    late.text(U"2A");
    EXPECT_EQ(late.keys, (Keys{unknown, {'2'}, {'A'}})) << "what comes after the delay is typed keys";

    // Had the A come in time this would be Up. Too late, it leaves Alt+[ and a typed A, both from
    // the call that brings the A.
    EXPECT_EQ(Feed{}.text(U"\x1b[").wait(escape_delay_ms).text(U"A").keys, (Keys{{0, 26}, {'A'}}));
}

TEST(KeyDecoder, AKeyCursesMatchedEndsAnUnfinishedSequence) {
    // The open sequence is given up as one unknown key before the matched key follows, so neither
    // swallows the other.
    EXPECT_EQ(Feed{}.text(U"\x1b[1").key(extended_key(72)).keys, (Keys{unknown, {0, 72}}));
    EXPECT_EQ(Feed{}.key(extended_key(59)).text(U"a").keys, (Keys{{0, 59}, {'a'}}))
        << "alone, a key is itself";
}

TEST(KeyDecoder, TypedCharactersPassAsTheirPcKeys) {
    // Typed characters leave as single code page 437 bytes, so ñ is 164; DEL, which terminals send
    // for Backspace, becomes 8.
    expect_bursts({
        {"letters", U"sS", {{'s'}, {'S'}}},
        {"ñ", U"ñ", {{164}}},
        {"DEL is Backspace", U"\x7f", {{8}}},
        {"Enter", U"\r", {{13}}},
        {"Tab", U"\t", {{9}}},
    });
}

namespace {

// The character set of the locale named, for one test, and the one found after.
class CharacterSet {
public:
    // The name found is copied into a string before the locale changes, because a later setlocale
    // may overwrite the text its pointer leads to.
    explicit CharacterSet(const char* locale) : found(std::setlocale(LC_CTYPE, nullptr)) {
        // setlocale returns null and changes nothing when the system lacks the locale. The tests
        // assert named, so that they do not run in the wrong character set.
        named = std::setlocale(LC_CTYPE, locale) != nullptr;
    }
    ~CharacterSet() { std::setlocale(LC_CTYPE, found.c_str()); }
    // A copy would put the old locale back when it died, while the test was still running under
    // the new one.
    CharacterSet(const CharacterSet&) = delete;
    CharacterSet& operator=(const CharacterSet&) = delete;
    bool named = false;

private:
    std::string found;
};

Keys typed_bytes(std::string_view bytes) {
    Feed feed;
    // Where char is signed, \xc3 is a negative number; the cast makes it 195 again.
    for (char c : bytes) feed.collect(decode_byte(feed.decoder, static_cast<uint8_t>(c), feed.now));
    return feed.pause().wait(escape_delay_ms).pause().keys;
}

}  // namespace

TEST(KeyDecoder, ABytePartOfNoCharacterIsOneKeyNoSetHoldsAndNeverTakesTheNextKey) {
    struct Case {
        const char* name;
        std::string bytes;
        Keys keys;
    };
    // These hold in both locales, if for different reasons: in UTF-8 \xc3 opens a character that j
    // cannot complete, and in the C locale it is no character at all. Either way it costs one
    // unknown key and j survives.
    const std::vector<Case> in_both = {
        {"\\xff j", "\xffj", {unknown, {'j'}}},
        {"\\xc3 j", "\xc3j", {unknown, {'j'}}},
        {"x \\xff \\xfe y", "x\xff\xfey", {{'x'}, unknown, unknown, {'y'}}},
        {"a first byte alone", "\xc3", {unknown}},
        {"in an escape sequence",
         "\x1b[1\xff"
         "A",
         {unknown, unknown, {'A'}}},
        {"after ESC", "\x1b\xffj", {unknown, {'j'}}},
    };
    // These need characters of several bytes. \xe2\x82 is two thirds of one, and cut short it
    // gives one unknown key, not one for each byte. With \xac it is the whole euro sign, which
    // code page 437 lacks, so that is one unknown key too.
    const std::vector<Case> in_utf8 = {
        {"ñ", "\xc3\xb1", {{164}}},
        {"Alt+ñ is no key", "\x1b\xc3\xb1j", {unknown, {'j'}}},
        {"a character cut short by a letter", "\xe2\x82j", {unknown, {'j'}}},
        {"cut short by another character", "\xe2\x82\xc3\xb1", {unknown, {164}}},
        {"a character CP437 lacks", "\xe2\x82\xac", {unknown}},
    };
    for (const char* locale : {"C.UTF-8", "C"}) {
        // Destroyed at the end of each pass, so the next locale is set from the one the test
        // found.
        CharacterSet set(locale);
        ASSERT_TRUE(set.named) << locale;
        std::vector<Case> cases = in_both;
        if (std::string_view(locale) == "C.UTF-8") cases.insert(cases.end(), in_utf8.begin(), in_utf8.end());
        for (const Case& c : cases) {
            EXPECT_EQ(typed_bytes(c.bytes), c.keys) << locale << ": " << c.name;
        }
    }
}

TEST(KeyDecoder, ACharacterBegunWaitsForItsRestUntilTheDelayIsOver) {
    CharacterSet set("C.UTF-8");
    ASSERT_TRUE(set.named);
    Feed feed;
    int64_t start = feed.now;
    // This is the first of the two bytes of ñ. It is held like an unfinished escape sequence,
    // under the same delay.
    feed.collect(decode_byte(feed.decoder, 0xc3, feed.now));
    feed.pause();
    EXPECT_TRUE(feed.keys.empty());
    EXPECT_TRUE(decoder_waiting(feed.decoder));
    EXPECT_EQ(decoder_deadline(feed.decoder), start + escape_delay_ms);
    feed.wait(escape_delay_ms - 1);
    feed.collect(decode_byte(feed.decoder, 0xb1, feed.now));
    EXPECT_EQ(feed.keys, (Keys{{164}})) << "the rest came in time";

    Feed late;
    late.collect(decode_byte(late.decoder, 0xc3, late.now));
    late.wait(escape_delay_ms).pause();
    EXPECT_EQ(late.keys, (Keys{unknown}));
    EXPECT_FALSE(decoder_waiting(late.decoder));
}

TEST(KeyDecoder, TheTerminalsLateAnswersAreNoKeyAndOnlyThey) {
    Feed feed;
    feed.decoder.answers_to_come = true;
    // While answers are awaited, these private sequences vanish without a key. Of the two c's
    // after 62;22 the first ends the device attributes and clears answers_to_come, and the second
    // is a typed key. The same attributes sent again are then an unknown key.
    feed.text(U"a\x1b[?1u\x1b[?1036;2$yb\x1b[?62;22cc\x1b[?62;22c").pause();
    EXPECT_EQ(feed.keys, (Keys{{'a'}, {'b'}, {'c'}, unknown}))
        << "after the device attributes, which come last, such a sequence is a key no set holds again";
    EXPECT_FALSE(feed.decoder.answers_to_come);
    EXPECT_EQ(Feed{}.text(U"\x1b[?1u").pause().keys, Keys{unknown}) << "no answers awaited";
}

TEST(KeyDecoder, TheTerminalsAnswersInPiecesOrGarbledAreNoKeyEither) {
    struct PiecesCase {
        const char* name;
        std::vector<std::u32string> pieces;  // far apart
        Keys keys;
        bool answers_still_to_come;
    };
    // An answer cut short is dropped without a key, but what cut it still counts. After ESC [ ?
    // 62;2 the letter a ends no answer awaited, so it is typed, and the flag stays set because the
    // closing c never came. The secondary attributes, marked by >, also end in c but leave the
    // flag set: the primary ones after them are still swallowed.
    const std::vector<PiecesCase> cases = {
        {"three pieces, each far beyond the ESC delay",
         {U"A\x1b[?10", U"36;2$", U"y\x1b[?62;2", U"c", U"B"},
         {{'A'}, {'B'}},
         false},
        {"cut after the introducer", {U"\x1b[?", U"0u\x1b[?1;2c"}, {}, false},
        {"the secondary attributes of GNU screen, late",
         {U"\x1b[>83;40", U"500;0c\x1b[?1;2cx"},
         {{'x'}},
         false},
        {"garbled: an answer cut short by the next",
         {U"\x1b[?1036;2$\x1b[?62;2", U"ab"},
         {{'a'}, {'b'}},
         true},
        {"garbled: cut short by a control", {U"\x1b[?1036;2\r"}, {{13}}, true},
        {"the primary attributes end the answers", {U"\x1b[?1;2c\x1b[?1u"}, {unknown}, false},
    };
    for (const PiecesCase& c : cases) {
        Feed feed;
        feed.decoder.answers_to_come = true;
        for (const std::u32string& piece : c.pieces) {
            // An ordinary sequence would be given up in this second and its rest typed as keys; an
            // answer begun must survive it until the next piece.
            feed.text(piece).pause().wait(1000).pause();
            EXPECT_FALSE(decoder_waiting(feed.decoder)) << c.name << ": an answer begun holds no key back";
        }
        EXPECT_EQ(feed.keys, c.keys) << c.name;
        EXPECT_EQ(feed.decoder.answers_to_come, c.answers_still_to_come) << c.name;
    }
    Feed key_after;
    key_after.decoder.answers_to_come = true;
    // Without answers awaited, the open sequence would give an unknown key before Up; here it
    // gives nothing.
    key_after.text(U"\x1b[?62;2").key(extended_key(72));
    EXPECT_EQ(key_after.keys, (Keys{{0, 72}})) << "a key curses matched ends a garbled answer";
}
