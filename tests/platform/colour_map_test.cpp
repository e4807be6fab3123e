/*
 * Checks how a PC text attribute, one byte holding both colours, is turned into colours and styles
 * for terminals of four colour depths. The depth is first chosen from the terminal's colour count
 * and the NO_COLOR setting. The attribute is then looked up for that depth, and expect_looks
 * compares all four parts of the result with a table. The tables show what each depth gives up:
 * exact colours at sixteen, bright colours at eight, and colour altogether in monochrome.
 */
#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LookCase {
    uint8_t attribute;
    CellLook look;
};

void expect_looks(ColourDepth depth, const std::vector<LookCase>& cases) {
    for (const LookCase& c : cases) {
        CellLook got = cell_look(c.attribute, depth);
        // The trace lasts until the end of this pass of the loop, so a failure in any of the four
        // comparisons names its attribute. The cast to int matters because a uint8_t would be
        // printed as a character, not as a number.
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attribute});
        EXPECT_EQ(got.foreground, c.look.foreground);
        EXPECT_EQ(got.background, c.look.background);
        EXPECT_EQ(got.bold, c.look.bold);
        EXPECT_EQ(got.reverse, c.look.reverse);
    }
}

// ANSI counts red as 1 and blue as 4, while the PC attribute has blue as 1 and red as 4. Green and
// the sums that contain both or neither keep their place, and bright adds 8 in both.
constexpr int16_t ansi_black = 0, ansi_red = 1, ansi_green = 2, ansi_yellow = 3, ansi_blue = 4, ansi_cyan = 6,
                  ansi_white = 7, ansi_bright = 8;

}  // namespace

TEST(ColourMap, TheDepthComesFromTheColourCountUnlessNoColorAsksForNone) {
    struct Case {
        int colours;
        const char* no_color;
        ColourDepth depth;
    };
    // A count between two depths falls to the lower one, so 88 gives sixteen. A count of -1, like
    // 2, gives monochrome. A NO_COLOR with text in it wins over any count here, whatever the text
    // says.
    for (const Case& c : std::vector<Case>{
             {256, nullptr, ColourDepth::two_fifty_six},
             {16777216, nullptr, ColourDepth::two_fifty_six},
             {88, nullptr, ColourDepth::sixteen},
             {16, nullptr, ColourDepth::sixteen},
             {8, nullptr, ColourDepth::eight},
             {2, nullptr, ColourDepth::monochrome},
             {-1, nullptr, ColourDepth::monochrome},
             {256, "1", ColourDepth::monochrome},
             {8, "yes", ColourDepth::monochrome},
             {256, "", ColourDepth::two_fifty_six},  // set but empty asks for nothing
         }) {
        EXPECT_EQ(colour_depth_for(c.colours, c.no_color), c.depth)
            << c.colours << " colours, NO_COLOR=" << (c.no_color ? c.no_color : "(unset)");
    }
}

// The cube's levels are 0, 95, 135, 175, 215 and 255, and its numbers start at 16. PC blue has 170
// of blue, nearest to level 3 (175), so it is 16 + 3 = 19; red counts 36 a level, giving 16 + 36 *
// 3 = 124. Light grey is nearer to the ramp's 168, which is 248.
TEST(ColourMap, TwoHundredFiftySixColoursTakeTheFixedColoursNearestTheVgaPalette) {
    // Each PC colour to its nearest in xterm's cube and grey ramp.
    const int16_t expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(fixed_colour_nearest(pc), expected[pc]) << "PC colour " << pc;
    // The low four bits are the foreground and bits 4 to 6 the background. In 0xC7 the top bit is
    // dropped, which leaves background 4, the same red as in 0x47.
    expect_looks(ColourDepth::two_fifty_six, {
                                                 {0x07, {248, 16, false, false}},
                                                 {0x04, {124, 16, false, false}},
                                                 {0x20, {16, 34, false, false}},
                                                 {0x0A, {83, 16, false, false}},
                                                 {0x47, {248, 124, false, false}},
                                                 {0xC7, {248, 124, false, false}},  // blink ignored
                                             });
}

TEST(ColourMap, SixteenColoursAreTheAnsiOnesWithBlueAndRedSwapped) {
    // In 0x1E the foreground is 14, that is 6 plus bright, so ANSI yellow 3 + 8 = 11; the
    // background 1 becomes ANSI blue 4. In 0xCE the blink bit goes and background 4 becomes ANSI
    // red 1.
    expect_looks(ColourDepth::sixteen, {
                                           {0x00, {ansi_black, ansi_black, false, false}},
                                           {0x01, {ansi_blue, ansi_black, false, false}},
                                           {0x03, {ansi_cyan, ansi_black, false, false}},
                                           {0x04, {ansi_red, ansi_black, false, false}},
                                           {0x06, {ansi_yellow, ansi_black, false, false}},
                                           {0x07, {ansi_white, ansi_black, false, false}},
                                           {0x08, {ansi_black + ansi_bright, ansi_black, false, false}},
                                           {0x0A, {ansi_green + ansi_bright, ansi_black, false, false}},
                                           {0x1E, {ansi_yellow + ansi_bright, ansi_blue, false, false}},
                                           {0xCE, {ansi_yellow + ansi_bright, ansi_red, false, false}},
                                       });
}

TEST(ColourMap, EightColoursShowBrightForegroundsBold) {
    // Colours 8 to 15 do not exist here, so the bright bit becomes bold: 0x0C is 4 plus bright,
    // shown as bold red.
    expect_looks(ColourDepth::eight, {
                                         {0x04, {ansi_red, ansi_black, false, false}},
                                         {0x0C, {ansi_red, ansi_black, true, false}},
                                         {0x08, {ansi_black, ansi_black, true, false}},
                                         {0x4F, {ansi_white, ansi_red, true, false}},
                                     });
}

TEST(ColourMap, MonochromeShowsEveryCellOnABackgroundInReverseVideo) {
    // In curses -1 stands for the terminal's own default colour. The bright bit still gives bold,
    // and a background other than black gives reverse. 0x80 has the blink bit alone and counts as
    // black, so it stays plain.
    expect_looks(ColourDepth::monochrome, {
                                              {0x07, {-1, -1, false, false}},
                                              {0x04, {-1, -1, false, false}},
                                              {0x0A, {-1, -1, true, false}},
                                              {0x20, {-1, -1, false, true}},  // black on green: a hint line
                                              {0x47, {-1, -1, false, true}},  // grey on red: an error
                                              {0x80, {-1, -1, false, false}},
                                          });
}
