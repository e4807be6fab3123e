// The PC the program runs on: video memory, keyboard, speaker and timer.
// Two realisations define these functions: platform/terminal (a real
// terminal) and platform/scripted (tests). The choice is made at link time.
#pragma once

#include <cstdint>

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

// One text cell: a code-page-437 character and a PC attribute byte
// (foreground in bits 0-3, background in bits 4-6, bit 7 blink).
struct VideoCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

// Video memory, row-major: cell (row, col) is video_memory()[row * 80 + col].
VideoCell* video_memory();

// The hardware cursor, 0-based, and its shape in scan lines; a start value
// with bit 5 (0x20) set hides the cursor.
void hw_cursor_set_position(int row, int col);
void hw_cursor_set_shape(uint8_t start_line, uint8_t end_line);

// Mode 3 is 80x25 colour text and clears the video memory; setting the mode
// that video_mode_get() reported before the first change gives the screen
// back as it was found.
uint8_t video_mode_get();
void video_mode_set(uint8_t mode);

// Keyboard: a plain key gives its CP437 byte; an extended key gives 0 and
// then its PC scan code.
bool key_waiting();
uint8_t key_read_byte();
constexpr uint8_t shift_flag_caps_lock = 0x40;
uint8_t shift_flags();

// Speaker.
void tone_start(uint16_t hz);
void tone_stop();

// Timer: a pause, and the BIOS tick count since midnight (18.2 per second).
void delay_ms(uint32_t ms);
int32_t ticks_since_midnight();
