#include "console/screen.h"

#include <string>

#include "console/text.h"
#include "platform/platform.h"

uint16_t saved_video_mode = 0;

namespace {

constexpr uint8_t text_mode_80x25 = 3;

// The freed lines come out black on black, as the BIOS scroll leaves them.
void shift_rect(int direction, int lines, int top, int left, int bottom, int right) {
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    auto copy_row = [&](int to, int from) {
        for (int col = left; col <= right; ++col) video_cell(to, col) = video_cell(from, col);
    };
    auto blank_row = [&](int row) {
        for (int col = left; col <= right; ++col) video_cell(row, col) = {' ', 0x00};
    };
    if (direction == scroll_up) {
        for (int row = top; row <= bottom - lines; ++row) copy_row(row, row + lines);
        for (int row = bottom - lines + 1; row <= bottom; ++row) blank_row(row);
    } else {
        for (int row = bottom; row >= top + lines; --row) copy_row(row, row - lines);
        for (int row = top; row < top + lines; ++row) blank_row(row);
    }
}

}  // namespace

void screen_open() {
    saved_video_mode = video_mode_get();
    video_mode_set(text_mode_80x25);
    set_cursor_visible(1);
}

void screen_close() {
    video_mode_set(static_cast<uint8_t>(saved_video_mode & 0xFF));
    console_normal_cursor();
}

void fill_rect(TextColour background, int top, int left, int bottom, int right) {
    console_set_background(background);
    console_set_window(left + 1, top + 1, right + 1, bottom + 1);
    console_clear_window();
    console_set_window(1, 1, screen_cols, screen_rows);
}

bool scroll_rect(int direction, int lines, int top, int left, int bottom, int right) {
    shift_rect(direction, lines, top, left, bottom, right);
    TextColour background = (console_attribute() & attr_background_mask) >> attr_background_shift;
    if (direction == scroll_down)
        fill_rect(background, top, left, top + lines - 1, right);
    else
        fill_rect(background, bottom - lines + 1, left, bottom, right);
    return true;
}

void set_cursor_visible(int visible) {
    hw_cursor_set_shape(visible ? cursor_shape_shown : cursor_shape_hidden);
}

void set_high_intensity(int on) {
    uint8_t attribute = console_attribute();
    console_set_attribute(on ? attribute | attr_intensity_bit : attribute & ~attr_intensity_bit);
}

void put_text_at(int row, int col, std::string_view text) {
    console_goto(col + 1, row + 1);
    console_put_string(text);
}

void put_text_n(std::string_view text, int n) {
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
    int column = (screen_cols - static_cast<int>(line.size())) / 2;
    console_goto(column + 1, title_row + 1);
    console_put_string(line);
    return true;
}
