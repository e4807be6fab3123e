#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace {

struct ColourCase {
    uint8_t attribute;
    short foreground;
    short background;
    bool bold;
};

void expect_colours(bool sixteen, const std::vector<ColourCase>& cases) {
    for (const ColourCase& c : cases) {
        CursesColour got = curses_colour_for(c.attribute, sixteen);
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attribute});
        EXPECT_EQ(got.foreground, c.foreground);
        EXPECT_EQ(got.background, c.background);
        EXPECT_EQ(got.bold, c.bold);
    }
}

}  // namespace

TEST(ColourMap, PcColoursTakeTheirAnsiNumbers) {
    expect_colours(true, {
                             {0x00, COLOR_BLACK, COLOR_BLACK, false},
                             {0x01, COLOR_BLUE, COLOR_BLACK, false},
                             {0x02, COLOR_GREEN, COLOR_BLACK, false},
                             {0x03, COLOR_CYAN, COLOR_BLACK, false},
                             {0x04, COLOR_RED, COLOR_BLACK, false},
                             {0x05, COLOR_MAGENTA, COLOR_BLACK, false},
                             {0x06, COLOR_YELLOW, COLOR_BLACK, false},
                             {0x07, COLOR_WHITE, COLOR_BLACK, false},
                             {0x10, COLOR_BLACK, COLOR_BLUE, false},
                             {0x40, COLOR_BLACK, COLOR_RED, false},
                             {0x30, COLOR_BLACK, COLOR_CYAN, false},
                             {0x60, COLOR_BLACK, COLOR_YELLOW, false},
                             {0x1E, COLOR_YELLOW + 8, COLOR_BLUE, false},
                         });
}

TEST(ColourMap, BrightForegroundsAreColours8To15OrBoldWithEightColours) {
    expect_colours(true, {
                             {0x08, COLOR_BLACK + 8, COLOR_BLACK, false},
                             {0x09, COLOR_BLUE + 8, COLOR_BLACK, false},
                             {0x0A, COLOR_GREEN + 8, COLOR_BLACK, false},
                             {0x0C, COLOR_RED + 8, COLOR_BLACK, false},
                             {0x0F, COLOR_WHITE + 8, COLOR_BLACK, false},
                         });
    expect_colours(false, {
                              {0x08, COLOR_BLACK, COLOR_BLACK, true},
                              {0x09, COLOR_BLUE, COLOR_BLACK, true},
                              {0x0A, COLOR_GREEN, COLOR_BLACK, true},
                              {0x0C, COLOR_RED, COLOR_BLACK, true},
                              {0x04, COLOR_RED, COLOR_BLACK, false},
                              {0x4F, COLOR_WHITE, COLOR_RED, true},
                          });
}

TEST(ColourMap, BlinkBitLeavesTheBackgroundDark) {
    expect_colours(true,
                   {{0x87, COLOR_WHITE, COLOR_BLACK, false}, {0xCE, COLOR_YELLOW + 8, COLOR_RED, false}});
}

TEST(ColourMap, EveryCombinationHasItsOwnPairWithinTheTerminalsPairs) {
    for (bool sixteen : {false, true}) {
        std::set<std::pair<short, short>> combinations;
        std::set<int> pairs;
        for (int attribute = 0; attribute < 256; ++attribute) {
            CursesColour colour = curses_colour_for(static_cast<uint8_t>(attribute), sixteen);
            int pair = colour_pair_number(colour, sixteen);
            EXPECT_GE(pair, 0);
            EXPECT_LT(pair, colour_pairs_needed(sixteen));
            combinations.insert({colour.foreground, colour.background});
            pairs.insert(pair);
        }
        EXPECT_EQ(pairs.size(), combinations.size()) << "sixteen " << sixteen;
        EXPECT_EQ(colour_pair_number(curses_colour_for(0x07, sixteen), sixteen), 0);
    }
}
