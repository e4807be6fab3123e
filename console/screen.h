// The text screen: mode switch, rectangles, cursor shape, intensity, numbers
// in fields and the title line. Positions are 0-based screen rows and columns.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/services.h"

constexpr int title_row = 0;
constexpr int work_area_top = 4;
constexpr int work_area_bottom = 21;

// The video mode found at start, given back at the end.
extern uint16_t saved_video_mode;

void screen_open();
void screen_close();

void fill_rect(TextColour background, int top, int left, int bottom, int right);

constexpr int scroll_up = 0;
constexpr int scroll_down = 1;
bool scroll_rect(int direction, int lines, int top, int left, int bottom, int right);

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
