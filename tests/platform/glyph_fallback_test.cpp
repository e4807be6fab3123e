/*
 * Checks the table that stands in for code page 437 on terminals unable to show it. Each code has
 * one character and a flag saying whether that character is plain ASCII or a letter of the curses
 * line-drawing set. The first test checks that the whole table is well formed, the second that
 * chosen entries look right.
 */
#include "platform/terminal/glyph_fallback.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(GlyphFallback, EveryCodeHasAPrintableAsciiFormOrALineSetPiece) {
    // The letters curses' acs_map knows (the VT100 set and curses' additions).
    constexpr std::string_view line_set_letters = "`afgjklmnopqrstuvwxyz{|}~,+.-h0i";
    for (int code = 0; code < 256; ++code) {
        FallbackGlyph glyph = fallback_glyphs[code];
        // The flag must be read before the character: q with it is a horizontal line, without it
        // the letter q.
        if (glyph.line_set)
            EXPECT_NE(line_set_letters.find(glyph.ch), std::string_view::npos) << "code " << code;
        else
            EXPECT_TRUE(glyph.ch >= 0x20 && glyph.ch < 0x7F) << "code " << code;
    }
}

TEST(GlyphFallback, AsciiStaysAndTheRestLooksAlike) {
    for (int code = 0x20; code < 0x7F; ++code) EXPECT_EQ(fallback_glyphs[code].ch, code);
    struct Case {
        int code;
        char ch;
        bool line_set;
    };
    // Double lines share the pieces of single ones, so 201 and 218 are both l, the upper left
    // corner. Accents are dropped, and ¿ and ¡ become the upright marks.
    const Case cases[] = {
        {218, 'l', true},  {196, 'q', true},  {191, 'k', true},  {179, 'x', true},  {192, 'm', true},
        {217, 'j', true},  {197, 'n', true},  {195, 't', true},  {180, 'u', true},  {194, 'w', true},
        {193, 'v', true},  {201, 'l', true},  {205, 'q', true},  {188, 'j', true},  {219, '0', true},
        {164, 'n', false}, {165, 'N', false}, {130, 'e', false}, {168, '?', false}, {173, '!', false},
        {0, ' ', false},   {255, ' ', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fallback_glyphs[c.code].ch, c.ch) << "code " << c.code;
        EXPECT_EQ(fallback_glyphs[c.code].line_set, c.line_set) << "code " << c.code;
    }
}
