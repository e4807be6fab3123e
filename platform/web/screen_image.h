// The VGA text screen as the browser shows it: each cell drawn, 9x16 pixels,
// from the font and the palette into an RGBA image, and only the cells that
// changed since the image was last brought up to date.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

constexpr int cell_width = 9;
constexpr int cell_height = 16;
constexpr int image_width = screen_cols * cell_width;
constexpr int image_height = screen_rows * cell_height;

// Pixels row-major, each the bytes red, green, blue, alpha as a canvas takes them.
struct ScreenImage {
    std::array<uint8_t, image_width * image_height * 4> rgba{};
};

struct Cursor {
    int row = 0;
    int col = 0;
    CursorShape shape = cursor_shape_normal;
    bool blink_on = true;  // the half of the blink in which the cursor shows
};

// The scan lines of the cell the cursor covers now, first > last for none.
struct CursorLines {
    int first = 1;
    int last = 0;
};
CursorLines cursor_lines(const Cursor& cursor);

void draw_cell(ScreenImage& image, int row, int col, VideoCell cell, CursorLines cursor);

// A rectangle of pixels; empty when width or height is 0.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the image shows, to compare with video memory.
struct ShownScreen {
    std::array<VideoCell, screen_rows * screen_cols> cells{};
    Cursor cursor;
    bool drawn = false;  // nothing is shown before the first update
};

// Redraws the cells whose character, attribute or cursor changed; the pixels
// that changed lie in the rectangle returned.
PixelRect update_image(ScreenImage& image, ShownScreen& shown, const VideoCell* video, const Cursor& cursor);

// The VGA's cursor blinks at a sixteenth of its 70 Hz frame rate: shown for
// eight frames, hidden for eight.
constexpr double cursor_blink_half_ms = 8 * 1000.0 / 70.086;
constexpr bool cursor_blink_on_at(double ms) {
    return static_cast<int64_t>(ms / cursor_blink_half_ms) % 2 == 0;
}
