/*
 * Turns text cells into RGBA pixels and keeps the image in step with video memory. update_image
 * compares each cell, and the cursor lines on it, with the copy in ShownScreen, passes those that
 * differ to draw_cell and returns one rectangle around them. The image and its ShownScreen must
 * stay paired between calls, since a cell that matches the copy is not drawn again.
 */
#include "platform/web/screen_image.h"

#include <algorithm>

#include "platform/vga_palette.h"
#include "platform/web/vga_font.h"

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

// Only a is tested for emptiness, as the running total starts empty while b is a whole cell.
// Joining cells (0,0) and (1,2) gives {0, 0, 27, 32}, which also takes in unchanged cells between
// them.
PixelRect joined(const PixelRect& a, const PixelRect& b) {
    if (a.width == 0 || a.height == 0) return b;
    int right = std::max(a.x + a.width, b.x + b.width);
    int bottom = std::max(a.y + a.height, b.y + b.height);
    int x = std::min(a.x, b.x);
    int y = std::min(a.y, b.y);
    return {x, y, right - x, bottom - y};
}

bool same(VideoCell a, VideoCell b) { return a.ch == b.ch && a.attr == b.attr; }

// Two empty ranges are equal whatever their numbers, so a hidden cursor causes no redraw.
bool same_lines(CursorLines a, CursorLines b) {
    bool a_none = a.first > a.last;
    bool b_none = b.first > b.last;
    return a_none == b_none && (a_none || (a.first == b.first && a.last == b.last));
}

}  // namespace

CursorLines cursor_lines(const Cursor& cursor) {
    // The end line is cut to 15 but the start is not: a start of 20 stays above the last line,
    // which means no cursor.
    if (!cursor.blink_on || (cursor.shape.start_line & cursor_hidden_bit)) return {};
    // The VGA shows no cursor when its start line is below its end line.
    return {cursor.shape.start_line & 0x1F, std::min<int>(cursor.shape.end_line & 0x1F, cell_height - 1)};
}

void draw_cell(ScreenImage& image, int row, int col, VideoCell cell, CursorLines cursor) {
    const Rgb& foreground = vga_palette[cell.attr & attr_foreground_mask];
    const Rgb& background = vga_palette[(cell.attr & attr_background_mask) >> attr_background_shift];
    const uint8_t* glyph = vga_font[cell.ch];
    int left = col * cell_width;
    int top = row * cell_height;
    for (int line = 0; line < cell_height; ++line) {
        bool under_cursor = line >= cursor.first && line <= cursor.last;
        unsigned bits = glyph[line];
        bool ninth = repeats_eighth_column(cell.ch) && (bits & 1);
        for (int x = 0; x < cell_width; ++x) {
            // Bit 7 is the leftmost pixel. The cursor fills all nine columns in the cell's
            // foreground colour.
            bool on = under_cursor || (x < 8 ? (bits >> (7 - x)) & 1 : ninth);
            put_pixel(image, left + x, top + line, on ? foreground : background);
        }
    }
}

PixelRect update_image(ScreenImage& image, ShownScreen& shown, const VideoCell* video, const Cursor& cursor) {
    CursorLines was = cursor_lines(shown.cursor);
    CursorLines now = cursor_lines(cursor);
    auto cursor_at = [](const Cursor& c, CursorLines lines, int row, int col) {
        return c.row == row && c.col == col ? lines : CursorLines{};
    };
    PixelRect changed;
    for (int row = 0; row < screen_rows; ++row) {
        for (int col = 0; col < screen_cols; ++col) {
            int at = row * screen_cols + col;
            CursorLines lines_now = cursor_at(cursor, now, row, col);
            // A cursor that moves makes both the cell it left and the one it entered differ.
            bool cell_same = shown.drawn && same(shown.cells[at], video[at]) &&
                             same_lines(cursor_at(shown.cursor, was, row, col), lines_now);
            if (cell_same) continue;
            draw_cell(image, row, col, video[at], lines_now);
            shown.cells[at] = video[at];
            changed = joined(changed, cell_rect(row, col));
        }
    }
    // Stored only after the loop, because every cell's comparison reads the old position.
    shown.cursor = cursor;
    shown.drawn = true;
    return changed;
}
