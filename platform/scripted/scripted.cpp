/*
 * Simulates the machine from a script: a test queues keys, mouse events, Caps Lock changes and
 * stretches of time, and the program's reads, polls and pauses take them from the front. All state
 * is in one global machine, which reset replaces, dropping whatever was queued. Time is a number
 * moved by the script, by delays and by the test, not by a real clock. Caps Lock and mouse events
 * are applied as they reach the front, so a read or poll has only key bytes and time to handle,
 * and throws ScriptExhausted when nothing is left.
 */
#include "platform/scripted/scripted.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "platform/bios_ticks.h"
#include "platform/cp437.h"
#include "platform/focus_news.h"
#include "platform/platform.h"

namespace {

enum class EventKind { key_byte, time, caps_on, caps_off, mouse };

// The value is a byte for key_byte, milliseconds for time, and unused (0) for the Caps Lock kinds.
struct Event {
    EventKind kind;
    uint32_t value;
};

struct Machine {
    VideoCell video[screen_rows * screen_cols];
    int cursor_row = 0;
    int cursor_col = 0;
    uint8_t cursor_start = cursor_shape_normal.start_line;
    uint8_t cursor_end = cursor_shape_normal.end_line;
    uint8_t mode = 3;
    bool caps = false;
    bool caps_known = true;
    // Milliseconds since midnight, noon at first; additions do not wrap it at the day's end.
    double clock_ms = 12 * 3600.0 * 1000;
    std::deque<Event> script;
    std::vector<scripted::Tone> tones;
    // In call order: cursor shapes, mode sets, mouse on and off. Cursor moves are not logged.
    std::vector<std::string> hardware_log;
    std::vector<uint32_t> pauses_until_key;  // the milliseconds each asked for
    bool tone_on = false;
    uint16_t tone_hz = 0;
    double tone_start_ms = 0;
    int32_t wake_tick = -1;
    bool mouse_present = true;
    bool mouse_enabled = false;
    std::vector<MouseEvent> mouse_events;  // a mouse event's value is its index here
    MouseEvent mouse_last;
    bool unsaved_work = false;
    std::vector<PcKey> keys_told;
    int focus_row = 0;
    int focus_col = 0;
    std::string focus_words;
    FocusNews news;
    std::vector<std::string> said;
};

Machine machine;

// Stops at the first event of another kind, so a change queued behind a key waits until that key
// is taken.
void apply_leading_caps_events() {
    while (!machine.script.empty()) {
        Event e = machine.script.front();
        if (e.kind != EventKind::caps_on && e.kind != EventKind::caps_off) return;
        machine.caps = e.kind == EventKind::caps_on;
        machine.script.pop_front();
    }
}

// A mouse event before the program asked for the mouse is never reported. One
// after it is two bytes of the key stream, 0 and mouse_scan_code.
void take_leading_mouse_event() {
    if (machine.script.empty() || machine.script.front().kind != EventKind::mouse) return;
    Event e = machine.script.front();
    machine.script.pop_front();
    if (!machine.mouse_enabled) return;
    // Set before the two bytes are read. They then stand in front of any later mouse event, so
    // mouse_read still gives this one once both are taken.
    machine.mouse_last = machine.mouse_events[e.value];
    // Pushed in reverse, so that the 0 is read first.
    machine.script.push_front({EventKind::key_byte, mouse_scan_code});
    machine.script.push_front({EventKind::key_byte, 0});
}

// Taking one kind may uncover the other, so both are tried until the size stays the same. A Caps
// Lock change taken and a mouse event turned into two bytes also cancel out, but then a key byte
// is in front and nothing is left to apply.
void apply_leading_events() {
    for (size_t before = SIZE_MAX; machine.script.size() != before;) {
        before = machine.script.size();
        apply_leading_caps_events();
        take_leading_mouse_event();
    }
}

// Where a machine would show the screen: at each key read, as if every key
// were typed once the screen had settled, and at each poll and pause.
void show_the_screen() {
    std::string news = focus_news_shown(machine.news);
    if (!news.empty()) machine.said.push_back(utf8_from_cp437(news));
}

// The program waits for more than the script holds: what it shows then is
// the last the test can read.
[[noreturn]] void script_exhausted() {
    show_the_screen();
    throw scripted::ScriptExhausted{};
}

void blank_video() {
    for (VideoCell& cell : machine.video) cell = VideoCell{};
}

}  // namespace

// The platform, as the program sees it.

VideoCell* video_memory() { return machine.video; }

// Its video memory is what the tests read: always shown.
void video_present() {}

void hw_cursor_set_position(int row, int col) {
    machine.cursor_row = row;
    machine.cursor_col = col;
}

void hw_cursor_set_shape(uint8_t start_line, uint8_t end_line) {
    machine.cursor_start = start_line;
    machine.cursor_end = end_line;
    machine.hardware_log.push_back("cursor " + std::to_string(start_line) + " " + std::to_string(end_line));
}

uint8_t video_mode_get() { return machine.mode; }

// A mode set ends what the mouse was asked for, as platform.h says.
void video_mode_set(uint8_t mode) {
    machine.mode = mode;
    blank_video();
    machine.hardware_log.push_back("mode " + std::to_string(mode));
    // Logged after the mode, and only if the mouse was on; the program must call mouse_enable
    // again to get events.
    if (machine.mouse_enabled) {
        machine.mouse_enabled = false;
        machine.hardware_log.push_back("mouse off");
    }
}

void focus_set(int row, int col, std::string_view words) {
    machine.focus_row = row;
    machine.focus_col = col;
    machine.focus_words = words;
    focus_news_take(machine.news, row, col, words);
}

// Each time event answers one poll with false and passes whole, however long: two of 50 ms make
// two false polls, one of 100 ms just one. A key byte stays queued for key_read_byte. An empty
// script throws, since a polling loop could otherwise spin for ever.
bool key_waiting() {
    show_the_screen();
    apply_leading_events();
    if (machine.script.empty()) script_exhausted();
    Event e = machine.script.front();
    if (e.kind == EventKind::time) {
        machine.script.pop_front();
        machine.clock_ms += e.value;
        return false;
    }
    return true;
}

// Only recorded; the clock moves when a later poll or read takes a time event.
void key_wait_until_tick(int32_t tick) { machine.wake_tick = tick; }

// The script's polls never sleep: a Caps Lock event takes effect where it stands.
void key_wait_watching_caps_lock() {}

uint8_t key_read_byte() {
    show_the_screen();
    for (;;) {
        apply_leading_events();
        if (machine.script.empty()) script_exhausted();
        Event e = machine.script.front();
        machine.script.pop_front();
        // A read blocks, so all the time queued before the key passes within this one call.
        if (e.kind == EventKind::time) {
            machine.clock_ms += e.value;
            continue;
        }
        return static_cast<uint8_t>(e.value);
    }
}

bool mouse_enable() {
    if (!machine.mouse_present) return false;
    machine.mouse_enabled = true;
    machine.hardware_log.push_back("mouse on");
    return true;
}

MouseEvent mouse_read() { return machine.mouse_last; }

// Changes at the front count even if no key is read in between; one behind a mouse event waits
// until a read, poll or pause until a key has dealt with that event.
uint8_t shift_flags() {
    apply_leading_caps_events();
    return machine.caps ? shift_flag_caps_lock : 0;
}

bool caps_lock_known() { return machine.caps_known; }

// Starting over a sounding tone drops the earlier one unrecorded: tones is added to only by
// tone_stop.
void tone_start(uint16_t hz) {
    machine.tone_on = true;
    machine.tone_hz = hz;
    machine.tone_start_ms = machine.clock_ms;
}

void tone_stop() {
    if (!machine.tone_on) return;
    machine.tone_on = false;
    // Length by the virtual clock: a start, delay_ms(55) and a stop record 55 ms. Rounding absorbs
    // the error of a fractional starting time.
    auto ms = static_cast<uint32_t>(std::llround(machine.clock_ms - machine.tone_start_ms));
    machine.tones.push_back({machine.tone_hz, ms});
}

// Takes nothing from the script: keys and time queued stay for the next read.
void delay_ms(uint32_t ms) {
    show_the_screen();
    machine.clock_ms += ms;
}

// The script's time passes during the pause up to its next key, which ends it.
uint32_t delay_ms_until_key(uint32_t ms) {
    machine.pauses_until_key.push_back(ms);
    show_the_screen();
    for (;;) {
        apply_leading_events();
        // A key standing just at the pause's end does not count as ending it, so 0 is returned
        // only when the pause ran its full length.
        if (ms == 0 || machine.script.empty()) break;
        Event& next = machine.script.front();
        if (next.kind != EventKind::time) return ms;
        // With 30 ms and then a key queued, a pause of 100 passes 30 and returns the 70 left. With
        // 250 ms queued it passes 100, leaves 150 in the event and returns 0.
        uint32_t passing = std::min(next.value, ms);
        machine.clock_ms += passing;
        ms -= passing;
        next.value -= passing;
        if (next.value == 0) machine.script.pop_front();
    }
    // Reached with time left only when the script is empty: the rest passes and nothing is thrown,
    // unlike in a read or poll.
    machine.clock_ms += ms;
    return 0;
}

// The virtual clock counts milliseconds in a double; to the nearest
// nanosecond, a time a test sets is the time it names.
int32_t ticks_since_midnight() { return tick_of_time_of_day(std::llround(machine.clock_ms * 1'000'000)); }

// The test's folder is a real one on the disk.
bool file_kept(const char*) { return true; }

void unsaved_work(bool held) { machine.unsaved_work = held; }

void keys_the_program_reads(const PcKey* keys, int count) { machine.keys_told.assign(keys, keys + count); }

// The controls, as a test sees them.

namespace scripted {

void reset(uint8_t found_mode, double time_of_day_seconds) {
    machine = Machine{};
    machine.mode = found_mode;
    machine.clock_ms = time_of_day_seconds * 1000.0;
    blank_video();
}

void key(uint16_t key_code) {
    // A 0 byte announces a two-byte key, so it cannot be a key by itself.
    if (key_code == 0) throw std::invalid_argument("0 is never a key");
    if (key_code >= 256) {
        // Code 328 becomes the bytes 0 and 72, read by two calls of key_read_byte.
        machine.script.push_back({EventKind::key_byte, 0});
        machine.script.push_back({EventKind::key_byte, static_cast<uint32_t>(key_code - 256)});
    } else {
        machine.script.push_back({EventKind::key_byte, key_code});
    }
}

void keys(std::initializer_list<uint16_t> key_codes) {
    for (uint16_t k : key_codes) key(k);
}

void type(const std::string& utf8_text) {
    int length = static_cast<int>(utf8_text.size());
    for (int i = 0; i < length;) {
        char32_t c = next_utf8(utf8_text.data(), length, i);
        int code = cp437_from_unicode(c);
        // Characters before the failing one are already queued when this throws.
        if (code <= 0) throw std::invalid_argument("no CP437 key for a character of: " + utf8_text);
        key(static_cast<uint16_t>(code));
    }
}

void pass_ms(uint32_t ms) { machine.script.push_back({EventKind::time, ms}); }

// Takes effect at once, where caps_lock waits its turn in the script.
void caps_lock_unknown() { machine.caps_known = false; }

void caps_lock(bool on) { machine.script.push_back({on ? EventKind::caps_on : EventKind::caps_off, 0}); }

void mouse(const MouseEvent& event) {
    // The size before the push is the index the event is about to get. The list does not shrink
    // until reset, so queued indexes stay valid.
    machine.script.push_back({EventKind::mouse, static_cast<uint32_t>(machine.mouse_events.size())});
    machine.mouse_events.push_back(event);
}

void click(int row, int col, MouseButton button) {
    mouse({button, true, row, col});
    mouse({button, false, row, col});
}

void wheel(int row, int col, MouseButton turn) { mouse({turn, true, row, col}); }

void no_mouse() { machine.mouse_present = false; }

bool mouse_enabled() { return machine.mouse_enabled; }

// Counts queue entries, not keys: a two-byte key is two, and so is a mouse event once turned into
// bytes.
size_t events_left() { return machine.script.size(); }

int32_t last_wake_tick() { return machine.wake_tick; }

bool unsaved_work_held() { return machine.unsaved_work; }

const std::vector<PcKey>& keys_told() { return machine.keys_told; }

// Jumps the clock without touching the script; a tone sounding across the jump has its length
// changed by it.
void set_time_of_day(double seconds) { machine.clock_ms = seconds * 1000.0; }

double now_seconds() { return machine.clock_ms / 1000.0; }

const std::vector<Tone>& tones() { return machine.tones; }

void clear_tones() { machine.tones.clear(); }

const std::vector<std::string>& hardware_log() { return machine.hardware_log; }

const std::vector<uint32_t>& pauses_until_key() { return machine.pauses_until_key; }

uint8_t cell_char(int row, int col) { return video_cell(row, col).ch; }

uint8_t cell_attr(int row, int col) { return video_cell(row, col).attr; }

// Cut off at the right edge. One cell may become several bytes of UTF-8, so the result's size is
// not its number of cells.
std::string text_at(int row, int col, int length) {
    std::string cells;
    for (int c = col; c < col + length && c < screen_cols; ++c) cells += static_cast<char>(cell_char(row, c));
    return utf8_from_cp437(cells);
}

std::string row_text(int row) { return text_at(row, 0, screen_cols); }

std::string screen_dump() {
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", row);
        out += label + row_text(row) + "|\n";
    }
    return out;
}

int cursor_row() { return machine.cursor_row; }

int cursor_col() { return machine.cursor_col; }

// Looks at the hidden bit alone, not at whether the start line is past the end line.
bool cursor_visible() { return (machine.cursor_start & cursor_hidden_bit) == 0; }

uint8_t video_mode() { return machine.mode; }

int focus_row() { return machine.focus_row; }

int focus_col() { return machine.focus_col; }

std::string focus_words() {
    std::string words;
    for_each_phrase(machine.focus_words, [&words](std::string_view phrase) {
        // Phrases come out one to a line, with no newline after the last.
        if (!words.empty()) words += '\n';
        words += utf8_from_cp437(phrase);
    });
    return words;
}

const std::vector<std::string>& said() { return machine.said; }

void clear_said() { machine.said.clear(); }

}  // namespace scripted
