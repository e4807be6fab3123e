/*
 * Turns text cells into RGBA pixels and tells the caller which part of the picture to refresh.
 * update_image compares video memory with the copy in ShownScreen, sends the differing cells
 * through draw_cell and gathers their rectangles into the one it returns. Image and copy must stay
 * paired: pixels altered by other means are not noticed. The cursor is worked out apart, as a box,
 * and touches no pixel.
 */
#include "platform/screen_image.h"

#include <algorithm>

#include "platform/vga_font.h"
#include "platform/vga_palette.h"

namespace {

// The line-drawing codes, whose ninth column repeats the eighth so that
// horizontal lines join; every other code leaves it in the background.
constexpr bool repeats_eighth_column(uint8_t ch) { return ch >= 0xC0 && ch <= 0xDF; }

void put_pixel(ScreenImage& image, int x, int y, const Rgb& colour) {
    uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * image_width + x) * 4];
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
    pixel[3] = 0xFF;
}

PixelRect cell_rect(int row, int col) {
    return {col * cell_width, row * cell_height, cell_width, cell_height};
}

// An empty a gives b back, or its corner at 0, 0 would stretch the result to the top left. Cells
// (0, 0) and (2, 3) join to {0, 0, 36, 48}, unchanged cells between them included.
PixelRect joined(const PixelRect& a, const PixelRect& b) {
    if (a.width == 0 || a.height == 0) return b;
    int right = std::max(a.x + a.width, b.x + b.width);
    int bottom = std::max(a.y + a.height, b.y + b.height);
    int x = std::min(a.x, b.x);
    int y = std::min(a.y, b.y);
    return {x, y, right - x, bottom - y};
}

bool same(VideoCell a, VideoCell b) { return a.ch == b.ch && a.attr == b.attr; }

}  // namespace

CursorLines cursor_lines(const Cursor& cursor) {
    if (cursor.shape.start_line & cursor_hidden_bit) return {};
    // The VGA shows no cursor when its start line is below its end line.
    return {cursor.shape.start_line & 0x1F, std::min<int>(cursor.shape.end_line & 0x1F, cell_height - 1)};
}

void draw_cell(ScreenImage& image, int row, int col, VideoCell cell) {
    const Rgb& foreground = vga_palette[cell.attr & attr_foreground_mask];
    const Rgb& background = vga_palette[(cell.attr & attr_background_mask) >> attr_background_shift];
    const uint8_t* glyph = vga_font[cell.ch];
    int left = col * cell_width;
    int top = row * cell_height;
    for (int line = 0; line < cell_height; ++line) {
        unsigned bits = glyph[line];
        bool ninth = repeats_eighth_column(cell.ch) && (bits & 1);
        for (int x = 0; x < cell_width; ++x) {
            // Bit 7 is the leftmost pixel, bit 0 the eighth.
            bool on = x < 8 ? (bits >> (7 - x)) & 1 : ninth;
            put_pixel(image, left + x, top + line, on ? foreground : background);
        }
    }
}

PixelRect update_image(ScreenImage& image, ShownScreen& shown, const VideoCell* video) {
    PixelRect changed;
    for (int row = 0; row < screen_rows; ++row) {
        for (int col = 0; col < screen_cols; ++col) {
            int at = row * screen_cols + col;
            // Before the first update the copy holds default cells, which could equal video memory
            // though nothing is drawn yet.
            if (shown.drawn && same(shown.cells[at], video[at])) continue;
            draw_cell(image, row, col, video[at]);
            shown.cells[at] = video[at];
            changed = joined(changed, cell_rect(row, col));
        }
    }
    shown.drawn = true;
    return changed;
}

CursorBox cursor_box(const Cursor& cursor, const VideoCell* video) {
    CursorLines lines = cursor_lines(cursor);
    bool on_screen =
        cursor.row >= 0 && cursor.row < screen_rows && cursor.col >= 0 && cursor.col < screen_cols;
    // Must come before video is indexed with the cursor's position.
    if (lines.first > lines.last || !on_screen) return {};
    const Rgb& colour = vga_palette[video[cursor.row * screen_cols + cursor.col].attr & attr_foreground_mask];
    PixelRect cell = cell_rect(cursor.row, cursor.col);
    return {true,
            {cell.x, cell.y + lines.first, cell_width, lines.last - lines.first + 1},
            uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue};
}
