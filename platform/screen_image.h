// The VGA text screen as the browser shows it: each cell drawn, 9x16 pixels,
// from the font and the palette into an RGBA image, and only the cells that
// changed since the image was last brought up to date. The cursor is not in
// the image: the page lays a box over it, which blinks without the image
// being drawn again.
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
};

// The scan lines of the cell the cursor covers now, first > last for none.
struct CursorLines {
    int first = 1;
    int last = 0;
};
CursorLines cursor_lines(const Cursor& cursor);

void draw_cell(ScreenImage& image, int row, int col, VideoCell cell);

// A rectangle of pixels; empty when width or height is 0.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What the image shows, to compare with video memory.
struct ShownScreen {
    std::array<VideoCell, screen_rows * screen_cols> cells{};
    bool drawn = false;  // nothing is shown before the first update
};

// Redraws the cells whose character or attribute changed; the pixels that
// changed lie in the rectangle returned.
PixelRect update_image(ScreenImage& image, ShownScreen& shown, const VideoCell* video);

// The cursor as the box the page lays over the image: the scan lines it
// covers of its cell, in the cell's foreground colour, as the VGA draws it.
struct CursorBox {
    bool shown = false;
    PixelRect place;
    uint32_t rgb = 0;  // 0xRRGGBB
    bool operator==(const CursorBox&) const = default;
};
CursorBox cursor_box(const Cursor& cursor, const VideoCell* video);

// The VGA's cursor blinks at a sixteenth of its 70 Hz frame rate: shown for
// eight frames, hidden for eight.
constexpr double cursor_blink_half_ms = 8 * 1000.0 / 70.086;
