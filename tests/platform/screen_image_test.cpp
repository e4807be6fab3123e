/*
 * Draws text-mode cells into an RGBA image and checks the pixels against the VGA font and palette
 * tables. Each test fills a zeroed array of character and attribute pairs, has the fixture bring
 * the image up to date, then reads pixels back or examines the rectangle the update returned. The
 * cursor is worked out separately from the same cells, so those checks need no new drawing.
 */
#include "platform/screen_image.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/vga_font.h"
#include "platform/vga_palette.h"

namespace {

struct Pixel {
    uint8_t red, green, blue;
    bool operator==(const Pixel&) const = default;
};

// Pixels lie row after row, four bytes each; the fourth byte is left out of the comparison. x and
// y must be inside the image, as nothing here checks them.
Pixel pixel(const ScreenImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image_width + x) * 4];
    return {p[0], p[1], p[2]};
}

Pixel colour(int number) {
    return {vga_palette[number].red, vga_palette[number].green, vga_palette[number].blue};
}

struct Fixture {
    std::unique_ptr<ScreenImage> image = std::make_unique<ScreenImage>();
    ShownScreen shown;
    std::array<VideoCell, screen_rows * screen_cols> video{};

    // The same image and shown state go into each call, so a second update in a test is measured
    // against what the first one drew.
    PixelRect update() { return update_image(*image, shown, video.data()); }
    VideoCell& cell(int row, int col) { return video[row * screen_cols + col]; }
};

}  // namespace

TEST(ScreenImage, ACellIsItsGlyphInItsForegroundOnItsBackground) {
    Fixture f;
    f.cell(2, 3) = {'A', 0x4E};  // yellow on red
    f.update();
    int left = 3 * cell_width;
    int top = 2 * cell_height;
    for (int line = 0; line < cell_height; ++line)
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a font line is its leftmost pixel, so x = 0 shifts by 7 and x = 7 by 0.
            bool on = (vga_font[uint8_t{'A'}][line] >> (7 - x)) & 1;
            ASSERT_EQ(pixel(*f.image, left + x, top + line), colour(on ? 14 : 4)) << line << "," << x;
        }
    // A letter leaves the ninth column in the background.
    for (int line = 0; line < cell_height; ++line)
        EXPECT_EQ(pixel(*f.image, left + 8, top + line), colour(4));
}

TEST(ScreenImage, OnlyLineDrawingCodesRepeatTheEighthColumnInTheNinth) {
    struct Case {
        uint8_t ch;
        bool repeats;
    };
    // 0xBF and 0xE0 stand just outside the repeating range 0xC0 to 0xDF, whose two ends are tried
    // as well.
    for (Case c : {Case{0xC4, true}, Case{0xC0, true}, Case{0xDB, true}, Case{0xDF, true}, Case{0xBF, false},
                   Case{0xE0, false}, Case{0xCD, true}, Case{'_', false}}) {
        Fixture f;
        f.cell(0, 0) = {c.ch, 0x07};
        f.update();
        for (int line = 0; line < cell_height; ++line) {
            bool eighth = vga_font[c.ch][line] & 1;
            EXPECT_EQ(pixel(*f.image, 8, line), colour(c.repeats && eighth ? 7 : 0))
                << "code " << int{c.ch} << " line " << line;
        }
    }
}

TEST(ScreenImage, TheCursorIsABoxOverItsScanLinesInTheCellsForegroundAndNotInTheImage) {
    Fixture f;
    f.cell(5, 10) = {' ', 0x2F};  // white on green
    f.update();
    Cursor cursor{.row = 5, .col = 10, .shape = cursor_shape_shown};
    EXPECT_EQ(cursor_box(cursor, f.video.data()),
              (CursorBox{true, {10 * cell_width, 5 * cell_height + 1, cell_width, 10}, 0xFFFFFF}));
    for (int line = 0; line < cell_height; ++line)
        for (int x = 0; x < cell_width; ++x)
            ASSERT_EQ(pixel(*f.image, 10 * cell_width + x, 5 * cell_height + line), colour(2)) << line;
    // Its colour follows the cell's.
    f.cell(5, 10).attr = 0x0E;
    // No update comes between the new attribute and this call: the colour is read from the cells,
    // not from the image.
    EXPECT_EQ(cursor_box(cursor, f.video.data()).rgb, 0xFFFF55u);
    // Hidden, or with its start line below its end line as the VGA has it, none.
    EXPECT_FALSE(cursor_box({.row = 5, .col = 10, .shape = cursor_shape_hidden}, f.video.data()).shown);
    EXPECT_FALSE(cursor_box({.row = 5, .col = 10, .shape = {12, 3}}, f.video.data()).shown);
    // A shape beyond the cell's sixteen lines ends at its last.
    EXPECT_EQ(cursor_box({.row = 0, .col = 0, .shape = {14, 31}}, f.video.data()).place,
              (PixelRect{0, 14, cell_width, 2}));
}

TEST(ScreenImage, OnlyChangedCellsAreDrawnAgain) {
    Fixture f;
    PixelRect first = f.update();
    EXPECT_EQ(first.width, image_width);
    EXPECT_EQ(first.height, image_height);
    PixelRect none = f.update();
    EXPECT_EQ(none.width * none.height, 0);

    f.cell(3, 4) = {'x', 0x07};
    f.cell(6, 2).attr = 0x70;
    // One rectangle encloses both changes: columns 2 to 4 make three cells across, rows 3 to 6
    // four down. The second cell differs in its attribute alone, which is enough to have it drawn.
    PixelRect both = f.update();
    EXPECT_EQ(both.x, 2 * cell_width);
    EXPECT_EQ(both.y, 3 * cell_height);
    EXPECT_EQ(both.width, 3 * cell_width);
    EXPECT_EQ(both.height, 4 * cell_height);
}
