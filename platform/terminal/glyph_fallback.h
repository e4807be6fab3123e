// How a CP437 code looks on a terminal that cannot show Unicode: lines and
// blocks from the terminal's own line set (ACS, named by the VT100 letters
// that curses' acs_map takes), everything else as a plain ASCII look-alike.
#pragma once

#include <array>
#include <cstdint>

struct FallbackGlyph {
    char ch = ' ';
    bool line_set = false;  // ch is an ACS letter, to draw as NCURSES_ACS(ch)
};

namespace glyph_fallback_detail {

// Plain look-alikes of codes 0-31, 127-175 and 224-255; '\0' marks a
// line-set piece, as are all of 176-223, from the list below.
constexpr char control_ascii[] = " oo*\0**\0#o#oodd*+,|!PS_|\0\0\0\0L-\0\0";
constexpr char latin_ascii[] = "^CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";
constexpr char greek_ascii[] = "aBGpSsutFOOd8fen=\0\0\0||/~\0\0\0vn2\0 ";
static_assert(sizeof control_ascii == 32 + 1 && sizeof latin_ascii == 49 + 1 && sizeof greek_ascii == 32 + 1);

struct LinePiece {
    uint8_t code;
    char acs;
};

// Double lines have no line-set form of their own: they take the single ones.
constexpr LinePiece line_pieces[] = {
    {4, '`'},   {7, '~'},   {24, '-'},  {25, '.'},  {26, '+'},  {27, ','},  {30, '-'},  {31, '.'},
    {16, '+'},  {17, ','},  {176, 'h'}, {177, 'a'}, {178, 'a'}, {179, 'x'}, {180, 'u'}, {181, 'u'},
    {182, 'u'}, {183, 'k'}, {184, 'k'}, {185, 'u'}, {186, 'x'}, {187, 'k'}, {188, 'j'}, {189, 'j'},
    {190, 'j'}, {191, 'k'}, {192, 'm'}, {193, 'v'}, {194, 'w'}, {195, 't'}, {196, 'q'}, {197, 'n'},
    {198, 't'}, {199, 't'}, {200, 'm'}, {201, 'l'}, {202, 'v'}, {203, 'w'}, {204, 't'}, {205, 'q'},
    {206, 'n'}, {207, 'v'}, {208, 'v'}, {209, 'w'}, {210, 'w'}, {211, 'm'}, {212, 'm'}, {213, 'l'},
    {214, 'l'}, {215, 'n'}, {216, 'n'}, {217, 'j'}, {218, 'l'}, {219, '0'}, {220, '0'}, {221, '0'},
    {222, '0'}, {223, '0'}, {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'},
    {254, '~'},
};

constexpr std::array<FallbackGlyph, 256> make_table() {
    std::array<FallbackGlyph, 256> table{};
    for (int code = 0; code < 256; ++code) {
        char c = '\0';
        if (code < 32)
            c = control_ascii[code];
        else if (code < 127)
            c = static_cast<char>(code);
        else if (code < 176)
            c = latin_ascii[code - 127];
        else if (code >= 224)
            c = greek_ascii[code - 224];
        table[code] = {c, false};
    }
    for (LinePiece piece : line_pieces) table[piece.code] = {piece.acs, true};
    return table;
}

}  // namespace glyph_fallback_detail

inline constexpr std::array<FallbackGlyph, 256> fallback_glyphs = glyph_fallback_detail::make_table();
