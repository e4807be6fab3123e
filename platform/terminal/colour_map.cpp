/*
 * Turns a PC attribute byte into the colours and attributes a terminal draws with.
 * colour_depth_for settles the depth, and cell_look then maps each attribute for that depth. The
 * 256-colour matches are worked out at compile time, so a lookup at run time is one array index.
 */
#include "platform/terminal/colour_map.h"

#include <array>

#include "platform/platform.h"
#include "platform/vga_palette.h"

namespace {

// ANSI numbers blue 4 and red 1, the PC the other way round; the PC's brown
// is ANSI's dark yellow.
constexpr int16_t ansi_for_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// xterm's fixed colours: a 6x6x6 cube from 16, then 24 greys from 232.
constexpr Rgb fixed_colour(int index) {
    constexpr uint8_t cube_levels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    if (index >= 232) {
        auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    // Index 67 gives cube 51, whose digits in base 6 are 1, 2, 3: levels 5F, 87, AF.
    int cube = index - 16;
    return {cube_levels[cube / 36], cube_levels[cube / 6 % 6], cube_levels[cube % 6]};
}

// Squared distance is enough, since results are only compared with each other.
constexpr int distance(Rgb a, Rgb b) {
    int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// The strict comparison keeps the lowest index when two colours are equally near.
constexpr std::array<int16_t, 16> nearest_fixed_colours = [] {
    std::array<int16_t, 16> nearest{};
    for (int pc = 0; pc < 16; ++pc) {
        int best = 16;
        for (int index = 17; index < 256; ++index)
            if (distance(fixed_colour(index), vga_palette[pc]) <
                distance(fixed_colour(best), vga_palette[pc]))
                best = index;
        nearest[pc] = static_cast<int16_t>(best);
    }
    return nearest;
}();

}  // namespace

ColourDepth colour_depth_for(int colours, const char* no_color) {
    // NO_COLOR is tested first, so it overrides any colour count.
    if (no_color != nullptr && no_color[0] != '\0') return ColourDepth::monochrome;
    if (colours >= 256) return ColourDepth::two_fifty_six;
    if (colours >= 16) return ColourDepth::sixteen;
    if (colours >= 8) return ColourDepth::eight;
    return ColourDepth::monochrome;
}

int16_t fixed_colour_nearest(int pc_colour) {
    return nearest_fixed_colours[pc_colour & attr_foreground_mask];
}

CellLook cell_look(uint8_t attribute, ColourDepth depth) {
    int foreground = attribute & attr_foreground_mask;
    // Has to stay within 0 to 7, because it indexes ansi_for_pc unmasked below.
    int background = (attribute & attr_background_mask) >> attr_background_shift;
    bool bright = (attribute & attr_intensity_bit) != 0;
    CellLook look;
    switch (depth) {
        // Both colours stay -1 here, leaving the terminal's defaults.
        case ColourDepth::monochrome:
            // Highlighted items and the status lines are the cells on a background.
            look.reverse = background != 0;
            look.bold = bright;
            break;
        case ColourDepth::eight:
            // The mask drops the intensity bit, which bold carries instead.
            look.foreground = ansi_for_pc[foreground & 7];
            look.background = ansi_for_pc[background];
            look.bold = bright;
            break;
        case ColourDepth::sixteen:
            // PC colour 14 is 6 plus intensity: 6 maps to 3, and adding 8 gives 11.
            look.foreground = static_cast<int16_t>(ansi_for_pc[foreground & 7] + (bright ? 8 : 0));
            look.background = ansi_for_pc[background];
            break;
        case ColourDepth::two_fifty_six:
            look.foreground = fixed_colour_nearest(foreground);
            look.background = fixed_colour_nearest(background);
            break;
    }
    return look;
}
