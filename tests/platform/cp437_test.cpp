/*
 * Checks two conversions that meet at the glyph table: code page 437 codes to Unicode characters
 * and back, and Unicode characters to UTF-8 bytes and back. The first pair is tested over nearly
 * the whole table and then against characters written out by hand, because a round trip alone
 * would not notice two swapped glyphs. The UTF-8 decoder moves an index through the bytes, so the
 * tests check how far it went as well as what it returned.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp437, EveryHighCodeAndPrintableAsciiRoundTripsThroughItsGlyph) {
    // Code 0 has the same glyph as the space, 0x20, and so could not come back as itself.
    for (int code = 0x20; code < 256; ++code) {
        if (code == 0x7F) continue;  // ⌂ is shown, never typed
        EXPECT_EQ(cp437_from_unicode(cp437_glyphs[code]), code) << "code " << code;
    }
}

TEST(Cp437, GlyphsOfTheProgramsOwnCharacters) {
    struct Case {
        int code;
        char32_t glyph;
    };
    const Case cases[] = {
        {218, U'┌'}, {196, U'─'}, {191, U'┐'}, {179, U'│'}, {192, U'└'}, {217, U'┘'}, {201, U'╔'},
        {205, U'═'}, {187, U'╗'}, {186, U'║'}, {200, U'╚'}, {188, U'╝'}, {164, U'ñ'}, {165, U'Ñ'},
        {130, U'é'}, {160, U'á'}, {161, U'í'}, {162, U'ó'}, {163, U'ú'}, {168, U'¿'}, {173, U'¡'},
        {24, U'↑'},  {25, U'↓'},  {26, U'→'},  {27, U'←'},  {219, U'█'}, {250, U'·'}, {0, U' '},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437_glyphs[c.code], c.glyph) << "code " << c.code;
}

TEST(Cp437, CharactersCp437LacksGiveMinusOne) {
    // U+00AD, U+0080, U+007F and the tab are numbers below 256, so this also catches a character's
    // number being passed through as if it were its code.
    for (char32_t c : {U'€', U'ő', U'—', U'\u00AD', U'\u0080', U'\u007F', U'\u0009', U'\U0001F600'})
        EXPECT_EQ(cp437_from_unicode(c), -1) << static_cast<uint32_t>(c);
}

TEST(Utf8, EveryGlyphSurvivesEncodingAndDecoding) {
    for (int code = 0; code < 256; ++code) {
        std::string text;
        append_utf8(text, cp437_glyphs[code]);
        int i = 0;
        EXPECT_EQ(next_utf8(text.data(), static_cast<int>(text.size()), i), cp437_glyphs[code]);
        EXPECT_EQ(i, static_cast<int>(text.size())) << "code " << code;
    }
    std::string emoji;
    // This one needs four bytes, a length that no character of the table reaches.
    append_utf8(emoji, U'\U0001F600');
    EXPECT_EQ(emoji, "\xF0\x9F\x98\x80");
}

TEST(Utf8, MalformedBytesDecodeAsReplacementOneAtATime) {
    struct Case {
        std::string text;
        int consumed;
    };
    const Case cases[] = {
        {"\x80z", 1},     // stray continuation byte
        {"\xC3z", 1},     // lead byte without its continuation
        {"\xE2\x94", 1},  // sequence cut short by the end
        {"\xFF\xFF", 1},  // never valid in UTF-8
    };
    // One byte is consumed even where two belong together, as in the cut sequence E2 94. After C3
    // the index stands on the z, so a broken character does not swallow the sound one behind it.
    for (const Case& c : cases) {
        int i = 0;
        EXPECT_EQ(next_utf8(c.text.data(), static_cast<int>(c.text.size()), i), U'\uFFFD');
        EXPECT_EQ(i, c.consumed);
    }
}
