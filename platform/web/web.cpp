// The platform in a web page: video memory drawn on a canvas, keys from the
// page's keydown events, the pauses and key waits asleep on the browser's
// event loop (Asyncify), and the speaker as Web Audio. What only the browser
// can do is in page.js, reached through Module.brincaldo.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/bios_ticks.h"
#include "platform/cp437.h"
#include "platform/focus_news.h"
#include "platform/key_buffer.h"
#include "platform/key_wait.h"
#include "platform/platform.h"
#include "platform/screen_image.h"
#include "platform/web/screen_text.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pointer.h"

// clang-format off
EM_JS(void, js_show, (const uint8_t* rgba, int x, int y, int width, int height), {
    Module.brincaldo.show(HEAPU8, rgba, x, y, width, height);
});
// The cursor's box over the image, in image pixels, or none (shown 0).
EM_JS(void, js_cursor, (int shown, int x, int y, int width, int height, int rgb), {
    Module.brincaldo.cursor(shown, x, y, width, height, rgb);
});
// The screen's text and what a screen reader is told (reader.js).
EM_JS(void, js_screen_row, (int row, const char* text), { Module.brincaldo.screenRow(row, UTF8ToString(text)); });
EM_JS(void, js_say, (const char* text), { Module.brincaldo.say(UTF8ToString(text)); });
EM_JS(double, js_now_ms, (), { return performance.now(); });
EM_JS(double, js_time_of_day_ms, (), {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
});
// Sleeps until a key event wakes it, or until ms have passed (none when negative).
EM_ASYNC_JS(void, js_sleep_ms, (int ms), { await Module.brincaldo.sleep(ms); });
EM_JS(void, js_tone_on, (int hz), { Module.brincaldo.toneOn(hz); });
EM_JS(void, js_tone_off, (), { Module.brincaldo.toneOff(); });
EM_JS(void, js_ended, (), { Module.brincaldo.ended(); });
// Resolves once the site's storage holds the file, or says it could not.
EM_ASYNC_JS(int, js_keep_file, (const char* path), {
    return (await Module.brincaldo.keepFile(UTF8ToString(path))) ? 1 : 0;
});
EM_JS(void, js_unsaved_work, (int held), { Module.brincaldo.unsavedWork = held !== 0; });
// clang-format on

namespace {

constexpr uint8_t found_video_mode = 3;

struct Machine {
    std::array<VideoCell, screen_rows * screen_cols> video{};
    Cursor cursor;
    uint8_t mode = found_video_mode;
    bool mode_changed = false;
    KeyBuffer<16, 8> keys;
    bool caps_lock = false;
    KeyWait wait;
    bool mouse_on = false;
    WheelSum wheel;
};

Machine machine;
FocusNews focus_news;
std::array<std::string, screen_rows> shown_rows;
ScreenImage image;
ShownScreen shown;
Cursor shown_cursor;
CursorBox shown_cursor_box;

const double start_time_of_day_ms = js_time_of_day_ms();
const double start_ms = js_now_ms();

int64_t ns_of_ms(double ms) { return static_cast<int64_t>(std::llround(ms * 1e6)); }
int64_t elapsed_ns() { return ns_of_ms(js_now_ms() - start_ms); }

// A browser's timer counts whole milliseconds, cutting the fraction off: a
// sleep rounded up never wakes before its time, to find nothing to do.
void js_sleep(double ms) { js_sleep_ms(ms < 0 ? -1 : static_cast<int>(std::ceil(ms))); }

// The rows of text that changed, and what is new in the focus.
void present_to_the_reader() {
    for (int row = 0; row < screen_rows; ++row) {
        std::string text = screen_row_text(&machine.video[static_cast<std::size_t>(row * screen_cols)]);
        if (text == shown_rows[static_cast<std::size_t>(row)]) continue;
        js_screen_row(row, text.c_str());
        shown_rows[static_cast<std::size_t>(row)] = std::move(text);
    }
    std::string news = focus_news_shown(focus_news);
    if (!news.empty()) js_say(utf8_from_cp437(news).c_str());
}

void present() {
    PixelRect changed = update_image(image, shown, machine.video.data());
    if (changed.width > 0) js_show(image.rgba.data(), changed.x, changed.y, changed.width, changed.height);
    present_to_the_reader();
    shown_cursor = machine.cursor;
    CursorBox box = cursor_box(machine.cursor, machine.video.data());
    if (box == shown_cursor_box) return;
    shown_cursor_box = box;
    js_cursor(box.shown, box.place.x, box.place.y, box.place.width, box.place.height,
              static_cast<int>(box.rgb));
}

void push_key(PcKey key) { key_buffer_push(machine.keys, key); }

// A mouse event, in the key stream once the program asked for the mouse and
// while there is room for it.
bool push_mouse(const MouseEvent& event) {
    return machine.mouse_on && key_buffer_push_mouse(machine.keys, event);
}

// Sleeps until a key comes or the deadline (ms on js_now_ms, negative for none).
bool sleep_for_key(double deadline_ms) {
    while (machine.keys.count == 0) {
        double now = js_now_ms();
        if (deadline_ms >= 0 && now >= deadline_ms) return false;
        js_sleep(deadline_ms >= 0 ? deadline_ms - now : -1);
    }
    return true;
}

double ms_until_tick(int32_t tick) {
    return static_cast<double>(ns_until_tick(tick, ns_of_ms(start_time_of_day_ms), elapsed_ns())) / 1e6;
}

// The keydown's KeyboardEvent.key and .code, which the page writes here as
// UTF-8, cut to fit, before it calls web_key_down.
char key_text[64];
char code_text[64];

}  // namespace

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_key_text() { return key_text; }
EMSCRIPTEN_KEEPALIVE char* web_code_text() { return code_text; }

// A keydown: what it gives the program; bit 0 of the result asks the page to
// prevent the browser's own action, bit 1 to wake the program.
EMSCRIPTEN_KEEPALIVE int web_key_down(int modifiers) {
    bool caps = (modifiers & web_caps_lock) != 0;
    bool caps_changed = std::exchange(machine.caps_lock, caps) != caps;
    WebKey mapped = web_key({key_text, code_text, static_cast<uint8_t>(modifiers)});
    push_key(mapped.key);
    return (mapped.prevent_default ? 1 : 0) | (mapped.key.length > 0 || caps_changed ? 2 : 0);
}

// Any other key event, for the Caps Lock state it carries: 1 when it changed.
EMSCRIPTEN_KEEPALIVE int web_modifiers(int modifiers) {
    bool caps = (modifiers & web_caps_lock) != 0;
    return std::exchange(machine.caps_lock, caps) != caps ? 1 : 0;
}

// A pointerdown or pointerup on the canvas, at (x, y) of the width and height
// it is shown at, in CSS pixels: bit 0 of the result asks the page to wake
// the program, bit 1 says the point is on the line of the cursor shown.
EMSCRIPTEN_KEEPALIVE int web_pointer(int button, int pressed, double x, double y, double width,
                                     double height) {
    CanvasPoint point{x, y, width, height};
    std::optional<MouseEvent> event = pointer_event(button, pressed != 0, point);
    if (!event) return 0;
    bool woken = push_mouse(*event);
    return (woken ? 1 : 0) | (tap_on_cursor_line(shown_cursor, {event->row, event->col}) ? 2 : 0);
}

// A wheel event over the canvas: 1 when it woke the program.
EMSCRIPTEN_KEEPALIVE int web_wheel(double delta_y, int delta_mode, double x, double y, double width,
                                   double height) {
    std::optional<CellPlace> cell = cell_at({x, y, width, height});
    if (!cell) return 0;
    int steps = wheel_steps(machine.wheel, delta_y, delta_mode);
    MouseButton turn = steps < 0 ? MouseButton::wheel_up : MouseButton::wheel_down;
    bool woken = false;
    for (int i = 0; i < std::abs(steps) && push_mouse({turn, true, cell->row, cell->col}); ++i) woken = true;
    return woken ? 1 : 0;
}

// Text the phone's keyboard typed, which the page writes where it writes a
// keydown's key: its characters' keys, and 1 when they woke the program.
EMSCRIPTEN_KEEPALIVE int web_typed() {
    std::vector<PcKey> keys = keys_of_typed_text(key_text);
    for (const PcKey& key : keys) push_key(key);
    return keys.empty() ? 0 : 1;
}

// A key the phone's keyboard names only in its input's events (Backspace,
// Enter), which the page writes as a keydown's key and code: 1 when it woke the program.
EMSCRIPTEN_KEEPALIVE int web_named_key() {
    PcKey key = web_key({key_text, code_text, 0}).key;
    push_key(key);
    return key.length > 0 ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double web_blink_half_ms() { return cursor_blink_half_ms; }

EMSCRIPTEN_KEEPALIVE const VideoCell* web_video_memory() { return machine.video.data(); }
}

VideoCell* video_memory() { return machine.video.data(); }

void video_present() { present(); }

void hw_cursor_set_position(int row, int col) {
    machine.cursor.row = row;
    machine.cursor.col = col;
}

void hw_cursor_set_shape(uint8_t start_line, uint8_t end_line) {
    machine.cursor.shape = {start_line, end_line};
}

// The page shows the focus to a screen reader: what is new in it.
void focus_set(int row, int col, std::string_view words) { focus_news_take(focus_news, row, col, words); }

uint8_t video_mode_get() { return machine.mode; }

// The program gives the screen back in the mode it found only as it ends:
// the page then says so, since with Asyncify main's return reaches no one.
void video_mode_set(uint8_t mode) {
    bool ending = machine.mode_changed && mode == found_video_mode;
    machine.mode = mode;
    machine.mode_changed = true;
    machine.mouse_on = false;
    machine.video.fill(VideoCell{});
    if (ending) {
        present();
        js_ended();
    }
}

void key_wait_until_tick(int32_t tick) { machine.wait.wake_tick = tick; }

// The page has the Caps Lock state only with key events, which wake the poll.
void key_wait_watching_caps_lock() {}

bool key_waiting() {
    auto look = [](bool) {
        if (machine.keys.count > 0) return true;
        present();
        return false;
    };
    auto sleep = [](PollSleep until) {
        // A Caps Lock change wakes the sleep with no key: the loop shows it.
        js_sleep(until.tick >= 0 ? ms_until_tick(until.tick) : -1);
        return machine.keys.count > 0;
    };
    return key_wait_poll(machine.wait, look, sleep);
}

uint8_t key_read_byte() {
    return key_wait_read(machine.wait, machine.keys, [] {
        present();
        sleep_for_key(-1);
    });
}

uint8_t shift_flags() { return machine.caps_lock ? shift_flag_caps_lock : 0; }

bool caps_lock_known() { return true; }

// The page's pointer: mouse, pen and touch alike.
bool mouse_enable() {
    machine.mouse_on = true;
    return true;
}

MouseEvent mouse_read() { return key_buffer_take_mouse(machine.keys); }

void tone_start(uint16_t hz) {
    present();
    // The PC's timer cannot divide its clock down to 18 Hz or less.
    if (hz <= 18) return;
    js_tone_on(hz);
}

void tone_stop() { js_tone_off(); }

void delay_ms(uint32_t ms) {
    key_wait_note_pause(machine.wait);
    present();
    double deadline = js_now_ms() + ms;
    for (double now = js_now_ms(); now < deadline; now = js_now_ms()) js_sleep(deadline - now);
}

uint32_t delay_ms_until_key(uint32_t ms) {
    present();
    return key_wait_delay(machine.wait, ms, elapsed_ns, [](int64_t deadline) {
        return sleep_for_key(start_ms + static_cast<double>(deadline) / 1e6);
    });
}

int32_t ticks_since_midnight() { return bios_ticks(ns_of_ms(start_time_of_day_ms), elapsed_ns()); }

bool file_kept(const char* path) { return js_keep_file(path) != 0; }

void unsaved_work(bool held) { js_unsaved_work(held ? 1 : 0); }

void keys_the_program_reads(const PcKey* keys, int count) { set_keys_a_screen_reads({keys, keys + count}); }
