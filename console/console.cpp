/*
 * Keeps one cursor, window and attribute for the whole program, in absolute 0-based screen cells,
 * and turns the callers' 1-based window positions into them. Text goes a character at a time into
 * video memory with the current attribute, and the cursor then steps on within the window. The
 * hardware cursor follows only where sync_hardware_cursor is called: after writes, accepted moves
 * and a window clear.
 */
#include "console/console.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/platform.h"

namespace {

struct Console {
    uint8_t attribute = attr_normal;
    // The window, 0-based and inclusive.
    int left = 0, top = 0, right = screen_cols - 1, bottom = screen_rows - 1;
    // The cursor, 0-based screen position.
    int row = 0, col = 0;
};

Console console;

void sync_hardware_cursor() { hw_cursor_set_position(console.row, console.col); }

void write_cell(char c) {
    if (console.row < 0 || console.row >= screen_rows || console.col < 0 || console.col >= screen_cols)
        return;
    video_cell(console.row, console.col) = {static_cast<uint8_t>(c), console.attribute};
}

void advance_cursor() {
    // Past the window's right edge the cursor goes to the next line; it
    // never scrolls: no caller writes into the last cell of the screen.
    if (++console.col > console.right) {
        // On the window's bottom row only the column goes back, so text that runs on overwrites
        // that same row from its left edge.
        console.col = console.left;
        if (console.row < console.bottom) ++console.row;
    }
}

}  // namespace

void console_set_foreground(TextColour colour) {
    console.attribute =
        static_cast<uint8_t>((console.attribute & ~attr_foreground_mask) | (colour & attr_foreground_mask));
}

void console_set_background(TextColour colour) {
    console.attribute = static_cast<uint8_t>((console.attribute & ~attr_background_mask) |
                                             ((colour << attr_background_shift) & attr_background_mask));
}

uint8_t console_attribute() { return console.attribute; }

void console_set_attribute(uint8_t attribute) { console.attribute = attribute; }

void console_goto(int column, int line) {
    int row = console.top + line - 1;
    int col = console.left + column - 1;
    if (line < 1 || column < 1 || row > console.bottom || col > console.right) return;
    console.row = row;
    console.col = col;
    sync_hardware_cursor();
}

void console_put_char(char c) {
    write_cell(c);
    advance_cursor();
    sync_hardware_cursor();
}

void console_put_string(std::string_view s) {
    for (char c : s) {
        write_cell(c);
        advance_cursor();
    }
    sync_hardware_cursor();
}

namespace {

// A number right-aligned in a field of at least width characters, as "%*lu"
// and "%*ld" write it; written without printf, whose floating-point half
// would otherwise take a tenth of the web page's download.
template <typename Number>
void put_number(Number value, int width) {
    // Sixteen characters hold the longest 32-bit value, -2147483648 with its 11, so to_chars has
    // room.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // The 0 keeps a number wider than its field from giving a negative count: 42 in width 5 gets
    // three blanks, 1234 in width 2 gets none and is written whole.
    std::string text(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(end - digits))), ' ');
    text.append(digits, end);
    console_put_string(text);
}

}  // namespace

void console_put_unsigned(uint32_t value, int width) { put_number(value, width); }

void console_put_signed(int32_t value, int width) { put_number(value, width); }

void console_clear_to_eol() {
    for (int col = console.col; col <= console.right; ++col)
        video_cell(console.row, col) = {' ', console.attribute};
}

int console_where_column() { return console.col - console.left + 1; }

int console_where_line() { return console.row - console.top + 1; }

// Invalid edges leave window and cursor unchanged. A valid window takes the cursor to its top
// left, but clears nothing and leaves the hardware cursor where it was until a later write or
// move.
void console_set_window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > screen_cols || bottom > screen_rows || left > right || top > bottom)
        return;
    console.left = left - 1;
    console.top = top - 1;
    console.right = right - 1;
    console.bottom = bottom - 1;
    console.row = console.top;
    console.col = console.left;
}

void console_clear_window() {
    for (int row = console.top; row <= console.bottom; ++row)
        for (int col = console.left; col <= console.right; ++col)
            video_cell(row, col) = {' ', console.attribute};
    console.row = console.top;
    console.col = console.left;
    sync_hardware_cursor();
}

void console_normal_cursor() { hw_cursor_set_shape(cursor_shape_normal); }

bool console_key_waiting() { return key_waiting(); }

uint8_t console_read_key_byte() { return key_read_byte(); }

// Only the kept state goes back; the screen's cells and the hardware cursor are not touched.
void console_reset() { console = Console{}; }
