// The PC text palette on a curses terminal.
#pragma once

#include <cstdint>

// A curses colour pair's two colours, and whether A_BOLD must stand in for a
// bright foreground the terminal lacks.
struct CursesColour {
    short foreground = 0;
    short background = 0;
    bool bold = false;
};

// The blink bit is ignored: backgrounds are the eight dark colours.
CursesColour curses_colour_for(uint8_t attribute, bool sixteen_colours);

// A pair number for each foreground/background combination, all below
// colour_pairs_needed(). Light grey on black, the PC's usual text, is pair 0,
// so that the 8-colour set fits the 64 pairs that many terminals offer.
int colour_pair_number(CursesColour colour, bool sixteen_colours);
int colour_pairs_needed(bool sixteen_colours);
