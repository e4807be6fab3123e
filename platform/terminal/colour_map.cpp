#include "platform/terminal/colour_map.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/platform.h"

namespace {

// The PC numbers blue 1 and red 4; ANSI the other way round.
constexpr short ansi_for_pc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

CursesColour curses_colour_for(uint8_t attribute, bool sixteen_colours) {
    int fg = attribute & attr_foreground_mask;
    bool bright = fg >= 8;
    CursesColour colour;
    colour.foreground = ansi_for_pc[fg & 7];
    colour.background = ansi_for_pc[(attribute & attr_background_mask) >> attr_background_shift];
    if (bright && sixteen_colours) colour.foreground += 8;
    colour.bold = bright && !sixteen_colours;
    return colour;
}

int colour_pair_number(CursesColour colour, bool sixteen_colours) {
    int index = colour.background * (sixteen_colours ? 16 : 8) + colour.foreground;
    if (index == COLOR_WHITE) return 0;
    if (index == 0) return COLOR_WHITE;
    return index;
}

int colour_pairs_needed(bool sixteen_colours) { return sixteen_colours ? 128 : 64; }
