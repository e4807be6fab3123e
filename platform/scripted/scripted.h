// The platform for tests: a script of keys and time, a virtual clock, a log of
// tones and of mode and cursor-shape changes, and readable video memory.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace scripted {

// Thrown by a key read or poll on an empty script: the program wanted more
// keys than the test gave it.
struct ScriptExhausted : std::exception {
    const char* what() const noexcept override { return "the key script is exhausted"; }
};

struct Tone {
    uint16_t hz;
    uint32_t ms;
    bool operator==(const Tone&) const = default;
};

// Back to a machine just switched on: blank video memory, empty script and
// logs, the given video mode, the clock at the given time of day.
void reset(uint8_t found_mode = 3, double time_of_day_seconds = 12 * 3600.0);

// The script.
void key(uint16_t key_code);  // a KeyCode: below 256 plain, else 0 + scan code
void keys(std::initializer_list<uint16_t> key_codes);
void type(const std::string& utf8_text);  // each character as its CP437 key
// Time passes before the next event: a poll that meets it answers "no key"
// once it has passed, a pause (delay_ms_until_key) lets it pass up to its own end.
void pass_ms(uint32_t ms);
void caps_lock(bool on);
// A keyboard whose Caps Lock state cannot be read (caps_lock_known() false).
void caps_lock_unknown();
// The mouse: an event, a click (a press and its release) and a turn of the
// wheel at a 0-based cell. They reach the program once it has asked for the
// mouse, as the PC's driver reported only then; before, they pass unseen.
void mouse(const MouseEvent& event);
void click(int row, int col, MouseButton button = MouseButton::left);
void wheel(int row, int col, MouseButton turn);
// A machine without a mouse: asking for one is refused.
void no_mouse();
bool mouse_enabled();
size_t events_left();
int32_t last_wake_tick();  // what the last key_wait_until_tick() named, -1 for none
// What the game last said of moves no file has (unsaved_work).
bool unsaved_work_held();
// What the program last told of the keys its screens read (keys_the_program_reads).
const std::vector<PcKey>& keys_told();

// The clock.
void set_time_of_day(double seconds);
double now_seconds();  // seconds since midnight, unwrapped

// The logs.
const std::vector<Tone>& tones();
void clear_tones();
const std::vector<std::string>& hardware_log();  // "mode 3", "cursor 1 10", ...
// Each pause a key may end (delay_ms_until_key), as the milliseconds it asked for:
// where a real machine wakes up by itself.
const std::vector<uint32_t>& pauses_until_key();

// The screen.
uint8_t cell_char(int row, int col);
uint8_t cell_attr(int row, int col);
std::string row_text(int row);                      // as UTF-8, all 80 cells
std::string text_at(int row, int col, int length);  // as UTF-8
std::string screen_dump();
int cursor_row();
int cursor_col();
bool cursor_visible();
uint8_t video_mode();

// The focus (platform.h's focus_set), and what a screen reader was told of it
// each time the screen was shown, when there was news (platform/focus_news.h),
// as UTF-8.
int focus_row();
int focus_col();
std::string focus_words();  // its phrases one a line
const std::vector<std::string>& said();
void clear_said();

}  // namespace scripted
