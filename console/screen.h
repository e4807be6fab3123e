// The text screen: mode switch, rectangles, cursor shape, intensity, numbers
// in fields and the title line. Positions are 0-based screen rows and columns.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "platform/platform.h"

// A rectangle of the screen: 0-based rows and columns, every edge inclusive.
struct Rect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

constexpr int rect_height(Rect rect) { return rect.bottom - rect.top + 1; }
constexpr int rect_width(Rect rect) { return rect.right - rect.left + 1; }
constexpr bool rect_is_empty(Rect rect) { return rect.bottom < rect.top || rect.right < rect.left; }
constexpr bool rect_holds(Rect rect, int row, int col) {
    return row >= rect.top && row <= rect.bottom && col >= rect.left && col <= rect.right;
}
constexpr Rect whole_screen = {0, 0, screen_rows - 1, screen_cols - 1};
// The part of the rectangle that lies on the screen; empty when none does.
Rect rect_on_screen(Rect rect);

// The screen from top to bottom: the title line, the main menu bar in its
// frame, the work area, the two status lines, and a last row never written.
constexpr int title_row = 0;
// The menu bar's frame, the bar on its middle row.
constexpr Rect menu_bar_area = {
    .top = title_row + 1, .left = 0, .bottom = title_row + 3, .right = screen_cols - 1};
constexpr int status_row_first = screen_rows - 3;
constexpr int status_row_second = status_row_first + 1;
// Where submenus, dialogs and the game screen are drawn.
constexpr Rect work_area = {
    .top = menu_bar_area.bottom + 1, .left = 0, .bottom = status_row_first - 1, .right = screen_cols - 1};

// The video mode found at start, given back at the end.
extern uint16_t saved_video_mode;

void screen_open();
void screen_close();

// Both clip the rectangle to the screen; an empty one changes nothing.
void fill_rect(TextColour background, Rect rect);

// Scrolls by at most the rectangle's height (0 lines means all of it); the
// freed lines take the current background.
constexpr int scroll_up = 0;
constexpr int scroll_down = 1;
bool scroll_rect(int direction, int lines, Rect rect);

void set_cursor_visible(int visible);
void set_high_intensity(int on);

// The text at a 0-based screen position, in the current colours.
void put_text_at(int row, int col, std::string_view text);

// At the console cursor, in the current colours.
void put_text_n(std::string_view text, int n);
bool put_unsigned(uint32_t value, int width);
bool put_signed(int32_t value, int width);

bool show_title_line(std::string_view name, std::string_view version, std::string_view author,
                     std::string_view date);
