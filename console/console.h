// The text console: one current attribute, a cursor, a window, writing and
// clearing over the video memory, and unechoed key reading. The console
// counts columns and lines from 1, relative to the current window.
#pragma once

#include <cstdint>
#include <string_view>

using TextColour = uint8_t;

constexpr TextColour colour_black = 0;
constexpr TextColour colour_green = 2;
constexpr TextColour colour_red = 4;
constexpr TextColour colour_light_grey = 7;

void console_set_foreground(TextColour colour);
void console_set_background(TextColour colour);
uint8_t console_attribute();
void console_set_attribute(uint8_t attribute);

// A position outside the window is ignored.
void console_goto(int column, int line);
void console_put_char(char c);
void console_put_string(std::string_view s);
void console_put_unsigned(uint32_t value, int width);
void console_put_signed(int32_t value, int width);
void console_clear_to_eol();
// Where later output starts, as the window counts (the PC's wherex and wherey).
int console_where_column();
int console_where_line();

void console_set_window(int left, int top, int right, int bottom);
void console_clear_window();

void console_normal_cursor();

bool console_key_waiting();
uint8_t console_read_key_byte();

// The console as the program finds it at start: light grey on black, the
// whole screen as window, the cursor at the top left.
void console_reset();
