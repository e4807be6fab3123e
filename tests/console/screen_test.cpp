/*
 * Exercises the screen layer against a scripted machine that records mode, mouse and cursor
 * changes and lets the tests read each cell's character and colours. Rectangles are given as top,
 * left, bottom and right, counted from 0 with both ends included, while console_goto takes column
 * and row counted from 1. Several tests first cover the screen or a line with known letters, so
 * that a cell touched by mistake, or missed, shows up.
 */
#include "console/screen.h"

#include "console/clicks.h"
#include "console/cp437_text.h"
#include "platform/platform.h"
#include "tests/support/fixture.h"

namespace {

using ScreenLayer = ScreenTest;

// Fills rows top..bottom, columns 10..30 with the row's letter: row 5 is 'a'.
void letter_rows(int top, int bottom) {
    console_set_attribute(0x07);
    for (int row = top; row <= bottom; ++row)
        put_text_at(row, 10, std::string(21, char('a' + row - 5)).c_str());
}

}  // namespace

TEST_F(ScreenLayer, OpenSwitchesToTextModeAndCloseGivesTheFoundModeBack) {
    // The machine is found in mode 7, which differs from the text mode 3 that screen_open sets, so
    // restoring can be told from leaving things alone.
    reset_everything(7);
    screen_open();
    EXPECT_EQ(scripted::video_mode(), 3);
    EXPECT_TRUE(scripted::cursor_visible());
    screen_close();
    EXPECT_EQ(scripted::video_mode(), 7);
    // The log fixes the order too: the mode first, then the mouse, then the cursor, both on
    // opening and on closing.
    EXPECT_EQ(scripted::hardware_log(), (std::vector<std::string>{"mode 3", "mouse on", "cursor 1 10",
                                                                  "mode 7", "mouse off", "cursor 6 7"}));
}

// Forbidden (--no-mouse), or on a machine without one, the mouse is never on.
TEST_F(ScreenLayer, OpenAsksForTheMouseOnlyWhereWantedAndThere) {
    struct Case {
        bool wanted;
        bool machine_has_one;
        bool asked;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        // A full reset per case, so that neither the mouse nor the video mode of the last one
        // carries over.
        reset_everything();
        mouse_wanted = c.wanted;
        if (!c.machine_has_one) scripted::no_mouse();
        screen_open();
        EXPECT_EQ(scripted::mouse_enabled(), c.asked) << c.wanted << c.machine_has_one;
        screen_close();
        EXPECT_FALSE(scripted::mouse_enabled());
    }
}

// The first number is the cursor's start line; 32 is bit 5 alone, which hides the cursor.
TEST_F(ScreenLayer, CursorShapeHidesWithBitFive) {
    set_cursor_visible(0);
    EXPECT_FALSE(scripted::cursor_visible());
    set_cursor_visible(1);
    EXPECT_TRUE(scripted::cursor_visible());
    EXPECT_EQ(scripted::hardware_log(), (std::vector<std::string>{"cursor 32 10", "cursor 1 10"}));
}

TEST_F(ScreenLayer, FillRectPaintsOnlyTheRectangleAndKeepsTheForeground) {
    screen_open();
    console_set_foreground(colour_red);
    fill_rect(colour_green, {22, 0, 23, 79});
    for (int col : {0, 40, 79}) {
        // 0x24 is green (2) in the background half and the red (4) set beforehand in the
        // foreground half.
        EXPECT_EQ(scripted::cell_attr(22, col), 0x24);
        EXPECT_EQ(scripted::cell_attr(23, col), 0x24);
    }
    EXPECT_EQ(scripted::cell_attr(21, 0), 0x07);
    EXPECT_EQ(scripted::cell_attr(24, 0), 0x07);
    // The fill colour stays on as the console's current background.
    EXPECT_EQ(console_attribute(), 0x24);
    // The window is the whole screen again.
    put_text_at(0, 0, "x");
    EXPECT_EQ(scripted::cell_char(0, 0), 'x');
}

// Rows 5 to 12 hold 'a' to 'h'. One line down, 'a' to 'g' land on rows 6 to 12, 'h' drops out and
// row 5 is freed.
TEST_F(ScreenLayer, ScrollDownMovesRowsAndPaintsTheFreedRowInTheCurrentBackground) {
    letter_rows(5, 12);
    console_set_background(colour_red);
    EXPECT_TRUE(scroll_rect(scroll_down, 1, {5, 10, 12, 30}));
    EXPECT_EQ(row_from(5, 10, 21), std::string(21, ' '));
    EXPECT_EQ(scripted::cell_attr(5, 10) >> 4, colour_red);
    EXPECT_EQ(scripted::cell_attr(5, 30) >> 4, colour_red);
    for (int row = 6; row <= 12; ++row)
        EXPECT_EQ(row_from(row, 10, 21), std::string(21, char('a' + row - 6)));
    // The columns on either side of the rectangle, 9 and 31, must stay as they were.
    EXPECT_EQ(scripted::cell_char(5, 9), ' ');
    EXPECT_EQ(scripted::cell_attr(5, 31), 0x07);
}

// The mirror case: 'b' to 'h' move to rows 5 to 11, 'a' drops out and row 12 is freed.
TEST_F(ScreenLayer, ScrollUpMovesRowsAndPaintsTheLastRow) {
    letter_rows(5, 12);
    console_set_background(colour_green);
    scroll_rect(scroll_up, 1, {5, 10, 12, 30});
    for (int row = 5; row <= 11; ++row)
        EXPECT_EQ(row_from(row, 10, 21), std::string(21, char('a' + row - 4)));
    EXPECT_EQ(row_from(12, 10, 21), std::string(21, ' '));
    EXPECT_EQ(scripted::cell_attr(12, 20) >> 4, colour_green);
}

// A screen full of 'x' in light grey on black, to see which cells an operation touched.
void fill_with_x() {
    // Writes the cells directly, so neither the console's position nor its current colours change.
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) video_cell(row, col) = {'x', attr_normal};
}

// Counts a cell once whether its character, its colours or both differ from fill_with_x.
int cells_changed() {
    int changed = 0;
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col)
            if (scripted::cell_char(row, col) != 'x' || scripted::cell_attr(row, col) != attr_normal)
                ++changed;
    return changed;
}

TEST_F(ScreenLayer, RectanglesAreClippedToTheScreenAndEmptyOnesTouchNothing) {
    struct Case {
        const char* what;
        Rect rect;
        int filled;
        int scrolled;  // by one line up: the rows moved up are unchanged x, the freed one is not
    };
    // Clipping keeps the part on the screen: columns -5 to 4 leave 5 cells, and rows 23 to 30 by
    // columns 78 to 90 leave 2 * 2. Scrolling that last one up by one line changes only its bottom
    // row, 2 cells.
    const Case cases[] = {
        {"reversed rows", {10, 5, 9, 20}, 0, 0},
        {"reversed columns", {10, 20, 12, 5}, 0, 0},
        {"wholly below the screen", {30, 0, 40, 79}, 0, 0},
        {"partly left of the screen", {0, -5, 0, 4}, 5, 5},
        {"partly below and right", {23, 78, 30, 90}, 2 * 2, 2},
    };
    for (const Case& c : cases) {
        fill_with_x();
        fill_rect(colour_red, c.rect);
        EXPECT_EQ(cells_changed(), c.filled) << "fill_rect, " << c.what;
        // Refilled because fill_rect has just changed cells that would otherwise be counted again.
        fill_with_x();
        console_set_background(colour_red);
        scroll_rect(scroll_up, 1, c.rect);
        EXPECT_EQ(cells_changed(), c.scrolled) << "scroll_rect, " << c.what;
    }
}

TEST_F(ScreenLayer, ScrollingByNoLinesOrMoreThanTheHeightClearsOnlyTheRectangle) {
    // The rectangle is 8 rows high: 9 is the first count past its height after 8 itself, 100 is
    // far beyond, and 0 means clear it all.
    for (int lines : {0, 9, 100}) {
        fill_with_x();
        console_set_background(colour_green);
        scroll_rect(scroll_down, lines, {5, 10, 12, 30});
        // The whole rectangle and nothing else: 8 rows by 21 columns, 168 cells.
        EXPECT_EQ(cells_changed(), 8 * 21) << lines << " lines";
        EXPECT_EQ(scripted::cell_attr(12, 30) >> attr_background_shift, colour_green) << lines << " lines";
    }
}

// The width is a minimum: 5 in two columns gets a blank in front, while 123 takes the three it
// needs. The minus sign counts as a character, so -3 fills two columns exactly.
TEST_F(ScreenLayer, NumbersAreRightAlignedAndNeverCut) {
    struct Case {
        bool is_signed;
        long value;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {false, 5, 2, " 5"}, {false, 123, 2, "123"}, {true, -3, 2, "-3"},
        {true, 0, 2, " 0"},  {true, -12, 2, "-12"},  {false, 4294967295, 3, "4294967295"},
    };
    for (const Case& c : cases) {
        console_goto(1, 1);
        // The cases share one row, so a longer number from an earlier case would leave its tail
        // behind.
        console_clear_to_eol();
        if (c.is_signed)
            EXPECT_TRUE(put_signed(static_cast<int32_t>(c.value), c.width));
        else
            EXPECT_TRUE(put_unsigned(static_cast<uint32_t>(c.value), c.width));
        EXPECT_EQ(row_from(0, 0, 12), (c.shown + std::string(12, ' ')).substr(0, 12)) << c.value;
    }
}

TEST_F(ScreenLayer, PutTextNStopsAtTheCountOrTheEnd) {
    console_goto(1, 1);
    put_text_n("Brincaldo", 0);
    EXPECT_EQ(row_from(0, 0, 10), "          ");
    // No new position is set: this text starting in column 0 also shows that a count of 0 left the
    // cursor where it was.
    put_text_n("Brincaldo", 5);
    EXPECT_EQ(row_from(0, 0, 10), "Brinc     ");
    console_goto(1, 2);
    put_text_n("Brincaldo", 200);
    EXPECT_EQ(row_from(1, 0, 10), "Brincaldo ");
    // A count past the end writes the nine letters and no more, leaving the cursor just after
    // them.
    EXPECT_EQ(scripted::cursor_col(), 9);
}

TEST_F(ScreenLayer, HighIntensitySwitchesTheBrightForeground) {
    console_set_foreground(colour_red);
    set_high_intensity(1);
    // High intensity adds 8 to the colour, so red 4 becomes 12; switching it off brings 4 back.
    EXPECT_EQ(console_attribute() & 0x0F, 12);
    set_high_intensity(0);
    EXPECT_EQ(console_attribute() & 0x0F, colour_red);
}

TEST_F(ScreenLayer, TitleLineIsCentredRedOnBlackWithTheExtraBlankOnTheRight) {
    // 9 + 7 + 3 + 12 + author + 2 + 10 characters.
    struct Case {
        const char* author;
        int length;
        int start;
    };
    // The start is half the free columns, rounded down: 56 characters leave 24 and start at 12, 54
    // leave 26 and start at 13, 55 leave 25 and start at 12 with 13 blanks on the right.
    for (Case c :
         {Case{"Equipo Brinca", 56, 12}, Case{"Equipo Brin", 54, 13}, Case{"Equipo Brinc", 55, 12}}) {
        // Old text across the row shows that the title line also overwrites the margins on both
        // sides.
        put_text_at(0, 0, std::string(80, 'x').c_str());
        EXPECT_TRUE(show_title_line("Brincaldo", "1.1", c.author, "Marzo 1998"));
        std::string line = std::string("Brincaldo   [ v 1.1 ]          ") + c.author + ", Marzo 1998";
        // Guards the table itself: a wrong length would make the padding worked out below
        // meaningless.
        ASSERT_EQ(static_cast<int>(line.size()), c.length);
        EXPECT_EQ(scripted::row_text(0),
                  std::string(c.start, ' ') + line + std::string(80 - c.start - c.length, ' '));
        EXPECT_EQ(scripted::cell_attr(0, 0), 0x04);
        EXPECT_EQ(scripted::cell_attr(0, c.start), 0x04);
    }
}

// The conversion gives one byte per character, 12 here, so bytes and columns agree; row_from turns
// the cells back into UTF-8 for the comparison.
TEST_F(ScreenLayer, AccentedTextsAreHeldInCodePage437) {
    const char* text = "¿Sí? ñ é ┌─┐"_cp;
    EXPECT_EQ(std::string(text), "\xA8S\xA1?\x20\xA4\x20\x82\x20\xDA\xC4\xBF");
    put_text_at(3, 0, text);
    EXPECT_EQ(row_from(3, 0, 12), "¿Sí? ñ é ┌─┐");
}
