// The PC the program runs on: video memory, keyboard, mouse, speaker, timer,
// and where its files outlast it. Three realisations define these functions:
// platform/terminal (a real terminal), platform/web (a browser) and
// platform/scripted (tests). The choice is made at link time.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bios_ticks.h"
#include "platform/pc_key.h"

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

// A PC attribute byte: foreground in bits 0-3 (bit 3 the bright half of the
// palette), background in bits 4-6, bit 7 blink.
constexpr uint8_t attr_foreground_mask = 0x0F;
constexpr uint8_t attr_intensity_bit = 0x08;
constexpr uint8_t attr_background_mask = 0x70;
constexpr int attr_background_shift = 4;
constexpr uint8_t attr_blink_bit = 0x80;
// Light grey on black, the PC's usual text.
constexpr uint8_t attr_normal = 0x07;

// One text cell: a code-page-437 character and an attribute byte.
struct VideoCell {
    uint8_t ch = ' ';
    uint8_t attr = attr_normal;
};

// Video memory, row-major, screen_rows x screen_cols cells.
VideoCell* video_memory();

// The one way to a cell of video memory; the row and column must lie on the screen.
inline VideoCell& video_cell(int row, int col) { return video_memory()[row * screen_cols + col]; }

// The hardware cursor, 0-based, and its shape in scan lines; a start value
// with cursor_hidden_bit set hides the cursor.
void hw_cursor_set_position(int row, int col);
void hw_cursor_set_shape(uint8_t start_line, uint8_t end_line);

struct CursorShape {
    uint8_t start_line;
    uint8_t end_line;
};
constexpr uint8_t cursor_hidden_bit = 0x20;
// The DOS underline cursor, as the program found the screen and leaves it.
constexpr CursorShape cursor_shape_normal = {6, 7};
// The tall cursor the program shows while it waits on a prompt.
constexpr CursorShape cursor_shape_shown = {1, 10};
constexpr CursorShape cursor_shape_hidden = {cursor_hidden_bit, 10};
inline void hw_cursor_set_shape(CursorShape shape) { hw_cursor_set_shape(shape.start_line, shape.end_line); }

// The focus: the cell where the player's attention is (the chosen item, the
// board's cursor, a field's cursor, where a question waits for its answer),
// and what is said of it: phrases of code page 437, one a line, taken from the
// screen's text and the game's state. Each realisation shows it its own way,
// whenever it shows video memory: a terminal's cursor stands on it, shown or
// hidden as its shape says; a browser tells a screen reader what is new in it
// (platform/focus_news.h).
void focus_set(int row, int col, std::string_view words);

// Shows video memory and the cursor now. The machine shows them by itself
// whenever the program waits (a key, a delay); this is for a message that
// must be seen before slow work that does not wait.
void video_present();

// Mode 3 is 80x25 colour text and clears the video memory; setting the mode
// that video_mode_get() reported before the first change gives the screen
// back as it was found.
uint8_t video_mode_get();
void video_mode_set(uint8_t mode);

// Keyboard: a plain key gives its CP437 byte; an extended key gives 0 and
// then its PC scan code.
bool key_waiting();
uint8_t key_read_byte();
// A poll loop sleeps between its polls instead of spinning: key_waiting()
// that finds no key sleeps until one comes, at the latest until the tick
// count reaches the one given here just before (the next moment at which what
// the loop shows changes); with none given, until a key.
// A poll after anything but another empty poll (a key, a delay) answers at
// once, so that a loop that pauses itself keeps the pace of its pauses.
void key_wait_until_tick(int32_t tick);
// Said just before a poll whose loop shows the Caps Lock state, which changes
// without a key: where the lamp can be read, an empty poll then sleeps a fifth
// of a second at most; where it cannot, nothing but a key changes it.
void key_wait_watching_caps_lock();
constexpr uint8_t shift_flag_caps_lock = 0x40;
uint8_t shift_flags();
// Whether shift_flags() tells the Caps Lock state at all: a terminal may give
// no way to read it, and then its bit is always clear, whatever the keyboard's.
bool caps_lock_known();
// The keys the program's screens read, told once at start. A browser gives
// the program these and every key that types a character, and keeps the
// rest (its own shortcuts) to itself; a terminal gives every key.
void keys_the_program_reads(const PcKey* keys, int count);

// The mouse, as the PC's mouse driver reported it to a program that asked for
// it: a button pressed or released at a cell, or the wheel turned there. It
// comes in the key stream, as 0 and then mouse_scan_code (a code no key of the
// keyboard gives), after which mouse_read() tells the event; a program that
// never asked never sees one.
enum class MouseButton : uint8_t { left, middle, right, wheel_up, wheel_down };

struct MouseEvent {
    MouseButton button = MouseButton::left;
    bool pressed = true;  // the wheel only turns: always a press
    int row = 0;          // 0-based, on the screen
    int col = 0;
    bool operator==(const MouseEvent&) const = default;
};

constexpr uint8_t mouse_scan_code = 0xFE;
// Asks for the mouse from now on, until the next video mode set (which gives
// the machine back, or starts it afresh); false where there is none to ask.
bool mouse_enable();
// The event the last mouse_scan_code read stands for.
MouseEvent mouse_read();

// Speaker.
void tone_start(uint16_t hz);
void tone_stop();

// Timer: a pause, and the BIOS tick count since midnight, 18.2 a second, from
// 0 to ticks_per_day - 1 (platform/bios_ticks.h).
void delay_ms(uint32_t ms);
// The same pause, ended early by a key, which is left to be read: the
// milliseconds that were still to wait, 0 when the whole pause passed.
uint32_t delay_ms_until_key(uint32_t ms);
int32_t ticks_since_midnight();

// Files. The program's files live in the operating system's file system
// (platform/files.h, the same for every realisation); the machine only says
// where they outlast the program. A file just written whole
// and synced, named as the file system has it, is kept there: at once where the
// file system is that place (a disk); in a browser once the site's storage
// holds it, false when storage refused it or did not answer within seconds,
// and the folder then holds again what it held before the write.
bool file_kept(const char* path);

// Whether the game holds moves that no file has, which a user leaving now would
// lose: a browser asks before its tab is closed; a terminal takes no note.
void unsaved_work(bool held);
