// The PC text palette on a terminal, whatever colours it has.
#pragma once

#include <cstdint>

enum class ColourDepth { monochrome, eight, sixteen, two_fifty_six };

// From the terminal's colour count (terminfo's colors: -1 or 0 for none) and
// the NO_COLOR variable (null when unset), which asks for none when it is set
// and not empty.
ColourDepth colour_depth_for(int colours, const char* no_color);

// How one PC attribute shows: the terminal's colour numbers (-1: its own
// default) and the attributes that stand in for what the depth lacks.
struct CellLook {
    int16_t foreground = -1;
    int16_t background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const CellLook&) const = default;
};

// The blink bit is ignored: backgrounds are the eight dark colours.
CellLook cell_look(uint8_t attribute, ColourDepth depth);

// Of the fixed colours 16-255 of a 256-colour terminal, which colour themes
// leave alone, the one nearest a PC colour 0-15.
int16_t fixed_colour_nearest(int pc_colour);
