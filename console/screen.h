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
// The part of the rectangle that lies on the screen; empty when none does.
Rect rect_on_screen(Rect rect);

constexpr int title_row = 0;
// Where submenus, dialogs and the game screen are drawn, between the menu bar and the status lines.
constexpr Rect work_area = {.top = 4, .left = 0, .bottom = 21, .right = screen_cols - 1};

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
