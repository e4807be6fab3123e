/*
 * Draws frames and separators on the scripted screen and reads back both the characters and their
 * colours. Sizes are given for the inside of a cell, so the expected drawings are larger by the
 * border lines around and between cells. Screen text is compared as UTF-8, while build_frame_line
 * is compared in the code page 437 bytes it produces.
 */
#include "console/frames.h"

#include "tests/support/fixture.h"

namespace {

using Frames = ScreenTest;

// Reads a block of the screen, one string per row, so that a whole drawing can be compared at
// once.
std::vector<std::string> rows(int top, int left, int count, int width) {
    std::vector<std::string> out;
    for (int row = top; row < top + count; ++row) out.push_back(row_from(row, left, width));
    return out;
}

}  // namespace

// Leans on the defaults for all but width and top: one cell, one row high, single lines, from
// column 0, in green on black (0x02). 78 columns inside plus two borders fill the 80 of the
// screen.
TEST_F(Frames, MenuBarFrameCoversThreeFullRows) {
    EXPECT_TRUE(draw_frame({.cell_width = 78, .top = 1}));
    std::string horizontal;
    // Appended one at a time because the line character takes several bytes in UTF-8, so the
    // string constructor that repeats a char cannot build it.
    for (int i = 0; i < 78; ++i) horizontal += "─";
    EXPECT_EQ(scripted::row_text(1), "┌" + horizontal + "┐");
    EXPECT_EQ(scripted::row_text(2), "│" + std::string(78, ' ') + "│");
    EXPECT_EQ(scripted::row_text(3), "└" + horizontal + "┘");
    EXPECT_EQ(scripted::cell_attr(2, 40), 0x02);
    EXPECT_EQ(scripted::cell_attr(3, 79), 0x02);
}

// Two cells of width 3 take 2 * (3 + 1) + 1 = 9 columns, and two of height 1 take 5 rows. The
// joints depend on both styles, hence the four combinations.
TEST_F(Frames, GridsJoinOuterAndInnerStyles) {
    struct Case {
        LineStyle outer, inner;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {line_double, line_single, {"╔═══╤═══╗", "║   │   ║", "╟───┼───╢", "║   │   ║", "╚═══╧═══╝"}},
        {line_single, line_double, {"┌───╥───┐", "│   ║   │", "╞═══╬═══╡", "│   ║   │", "└───╨───┘"}},
        {line_single, line_single, {"┌───┬───┐", "│   │   │", "├───┼───┤", "│   │   │", "└───┴───┘"}},
        {line_double, line_double, {"╔═══╦═══╗", "║   ║   ║", "╠═══╬═══╣", "║   ║   ║", "╚═══╩═══╝"}},
    };
    for (const Case& c : cases) {
        draw_frame({.outer = c.outer,
                    .inner = c.inner,
                    .cell_rows = 2,
                    .cell_columns = 2,
                    .cell_width = 3,
                    .top = 5,
                    .left = 10});
        EXPECT_EQ(rows(5, 10, 5, 9), c.lines) << int(c.outer) << int(c.inner);
    }
}

TEST_F(Frames, TallCellsRepeatTheirLinesAndBlankTheInside) {
    for (int row = 6; row <= 8; ++row) {
        // console_goto takes the column first and counts from 1, so the text covers columns 11 to
        // 14, exactly the inside of the frame drawn next.
        console_goto(12, row + 1);
        console_put_string("xxxx");
    }
    draw_frame({.cell_height = 3, .cell_width = 4, .top = 5, .left = 10, .foreground = colour_red});
    EXPECT_EQ(rows(5, 10, 5, 6),
              (std::vector<std::string>{"┌────┐", "│    │", "│    │", "│    │", "└────┘"}));
    EXPECT_EQ(scripted::cell_attr(7, 12), 0x04);
}

TEST_F(Frames, BuildFrameLineHasCTimesWPlusOnePlusOneCharacters) {
    std::string buffer;
    // Three cells of width 3: 3 * (3 + 1) + 1 = 13.
    EXPECT_EQ(build_frame_line(buffer, line_single, line_single, frame_top_line, 3, 3).size(), 13u);
    EXPECT_EQ(buffer, "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF");
}

TEST_F(Frames, SeparatorsLeaveTheFrameBordersAlone) {
    draw_frame({.cell_height = 9, .cell_width = 18, .top = 5, .left = 10, .foreground = colour_red});
    // The frame's borders are in columns 10 and 29; the separator runs between them, so they keep
    // their red and get no joint.
    draw_separator(line_single, {7, 11, 7, 28}, colour_black, colour_green);
    std::string line;
    for (int i = 0; i < 18; ++i) line += "─";
    EXPECT_EQ(row_from(7, 10, 20), "│" + line + "│");
    EXPECT_EQ(scripted::cell_attr(7, 10), 0x04);
    EXPECT_EQ(scripted::cell_attr(7, 11), 0x02);

    // Equal columns make the separator vertical. The background is passed before the foreground,
    // which gives 0x20, black on green.
    draw_separator(line_double, {2, 70, 4, 70}, colour_green, colour_black);
    EXPECT_EQ(row_from(2, 70, 1) + row_from(3, 70, 1) + row_from(4, 70, 1), "║║║");
    EXPECT_EQ(scripted::cell_attr(3, 70), 0x20);
}

// A single cell fits both directions, and the vertical one wins.
TEST_F(Frames, SeparatorOfOneCellIsTheVerticalPiece) {
    draw_separator(line_single, {3, 3, 3, 3}, colour_black, colour_green);
    EXPECT_EQ(row_from(3, 2, 3), " │ ");
}

TEST_F(Frames, SeparatorWithNeitherRowsNorColumnsAgreeingDrawsNothing) {
    draw_separator(line_single, {3, 3, 5, 8}, colour_black, colour_green);
    for (int row = 3; row <= 5; ++row) EXPECT_EQ(row_from(row, 0, 10), std::string(10, ' '));
}
