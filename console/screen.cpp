/*
 * Opens and closes the text screen and offers drawing by 0-based positions on top of the console,
 * which counts from 1. Rectangles are clipped first, then filled through a temporary console
 * window; scrolling copies cells directly and fills the freed rows the same way. The text and
 * number writers use whatever colours and cursor the console holds at that moment.
 */
#include "console/screen.h"

#include <algorithm>
#include <string>

#include "console/clicks.h"
#include "console/text.h"
#include "platform/platform.h"

uint16_t saved_video_mode = 0;

namespace {

constexpr uint8_t text_mode_80x25 = 3;

void copy_row(Rect rect, int to, int from) {
    for (int col = rect.left; col <= rect.right; ++col) video_cell(to, col) = video_cell(from, col);
}

// Moves the rows by lines and gives the rows left behind, for the caller to fill.
Rect shift_rect(int direction, int lines, Rect rect) {
    // Rows are copied from the edge they move towards, so each is read before it is overwritten.
    // Rows 5 to 10 moved up by 2: 5 to 8 take 7 to 10, and 9 to 10 are freed.
    if (direction == scroll_up) {
        for (int row = rect.top; row <= rect.bottom - lines; ++row) copy_row(rect, row, row + lines);
        return {rect.bottom - lines + 1, rect.left, rect.bottom, rect.right};
    }
    for (int row = rect.bottom; row >= rect.top + lines; --row) copy_row(rect, row, row - lines);
    return {rect.top, rect.left, rect.top + lines - 1, rect.right};
}

}  // namespace

void screen_open() {
    // The old mode must be read before the new one is set, or screen_close would have nothing to
    // return to.
    saved_video_mode = video_mode_get();
    video_mode_set(text_mode_80x25);
    if (mouse_wanted) mouse_enable();
    set_cursor_visible(1);
}

void screen_close() {
    video_mode_set(static_cast<uint8_t>(saved_video_mode & 0xFF));
    console_normal_cursor();
}

Rect rect_on_screen(Rect rect) {
    return {std::max(rect.top, 0), std::max(rect.left, 0), std::min(rect.bottom, screen_rows - 1),
            std::min(rect.right, screen_cols - 1)};
}

void fill_rect(TextColour background, Rect rect) {
    console_set_background(background);
    rect = rect_on_screen(rect);
    if (rect_is_empty(rect)) return;
    console_set_window(rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1);
    console_clear_window();
    // Every fill that draws ends with the whole screen as window and the stored cursor at its top
    // left; a window set by the caller is lost.
    console_set_window(1, 1, screen_cols, screen_rows);
}

bool scroll_rect(int direction, int lines, Rect rect) {
    rect = rect_on_screen(rect);
    if (rect_is_empty(rect)) return true;
    // With lines equal to the height no row is copied and the whole rectangle is freed.
    if (lines <= 0 || lines > rect_height(rect)) lines = rect_height(rect);
    Rect freed = shift_rect(direction, lines, rect);
    fill_rect((console_attribute() & attr_background_mask) >> attr_background_shift, freed);
    return true;
}

void set_cursor_visible(int visible) {
    hw_cursor_set_shape(visible ? cursor_shape_shown : cursor_shape_hidden);
}

void set_high_intensity(int on) {
    uint8_t attribute = console_attribute();
    console_set_attribute(on ? attribute | attr_intensity_bit : attribute & ~attr_intensity_bit);
}

// The position is a screen position only while the window is the whole screen, because
// console_goto counts from the window's corner.
void put_text_at(int row, int col, std::string_view text) {
    console_goto(col + 1, row + 1);
    console_put_string(text);
}

void put_text_n(std::string_view text, int n) {
    // Only the low byte of n counts: 300 allows 44 characters and 256 none. The text also ends at
    // its first null character.
    std::size_t count = static_cast<std::size_t>(n & 0xFF);
    text = text.substr(0, text.find('\0'));
    console_put_string(text.substr(0, std::min(text.size(), count)));
}

bool put_unsigned(uint32_t value, int width) {
    console_put_unsigned(value, width);
    return true;
}

bool put_signed(int32_t value, int width) {
    console_put_signed(value, width);
    return true;
}

bool show_title_line(std::string_view name, std::string_view version, std::string_view author,
                     std::string_view date) {
    console_set_background(colour_black);
    console_set_foreground(colour_red);
    console_goto(1, title_row + 1);
    console_clear_to_eol();
    std::string line = string_join({name, "   [ v ", version, " ]          ", author, ", ", date});
    // On 80 columns a line of 60 starts at column 10. For one too long by two or more the column
    // is negative, console_goto refuses it, and the text starts at the left edge set above.
    int column = (screen_cols - static_cast<int>(line.size())) / 2;
    console_goto(column + 1, title_row + 1);
    console_put_string(line);
    return true;
}
