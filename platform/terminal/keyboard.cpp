// The keyboard: keys read from the terminal without spinning, handed out one
// PC byte at a time.
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/key_buffer.h"
#include "platform/key_wait.h"
#include "platform/platform.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/terminal_session.h"

namespace {

// Keys read ahead of the program, and the events of the mouse keys among them:
// room for all that one byte can complete.
KeyBuffer<16, 4> pending;

void push_key(PcKey key) { key_buffer_push(pending, key); }

// A mouse key with its event, or nothing when the program did not ask for the
// mouse, when it lies off the screen (the margins of a larger window) or when
// there is no room for it.
void push_mouse(const MouseEvent& at_window) {
    MouseEvent event = at_window;
    if (!terminal::mouse_asked() ||
        !terminal::screen_cell_at(at_window.row, at_window.col, event.row, event.col))
        return;
    key_buffer_push_mouse(pending, event);
}

// A button the terminal reported pressed and not yet released; one user
// holds one at a time, and X10's release names none.
bool button_held = false;

void note_button(const MouseEvent& event) {
    if (event.button != MouseButton::wheel_up && event.button != MouseButton::wheel_down)
        button_held = event.pressed;
}

KeyDecoder decoder;
// Keys are dropped while the window is too small, and once more after it is
// large again: what came before the screen showed again was typed unseen.
bool dropping_keys = false;

int64_t now_ms() {
    auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

// True if a key came of them.
bool push_keys(const DecodedKeys& keys) {
    std::size_t before = pending.count;
    for (int i = 0; i < keys.count; ++i) {
        const PcKey& key = keys.keys[i];
        if (is_mouse(key)) {
            note_button(keys.mouse);
            push_mouse(keys.mouse);
        } else if (key.length != 1 || !terminal::raise_signal_of_key(key.bytes[0]))
            push_key(key);
    }
    return pending.count > before;
}

// Bytes typed before the terminal answered the questions of the start, and
// those read while the program worked without waiting, to be read before
// anything curses reads, in the order they came.
std::string typed_ahead;
std::size_t typed_ahead_taken = 0;

// The next byte or key: those typed ahead first, then curses' (ERR when
// none is ready).
int read_input() {
    terminal::stop_watching_keys();
    if (typed_ahead_taken == typed_ahead.size()) {
        terminal::TypedAhead ahead = terminal::take_typed_ahead();
        if (ahead.answers_to_come) decoder.answers_to_come = true;
        typed_ahead = std::move(ahead.bytes) + terminal::take_watched_bytes();
        typed_ahead_taken = 0;
        if (typed_ahead.empty()) return wgetch(stdscr);
    }
    return static_cast<unsigned char>(typed_ahead[typed_ahead_taken++]);
}

// Puts what was read through the decoder; true if that completed a key. A
// key curses knows by a code this platform has no name for (modified keys,
// the keypad, the start of a mouse report) is decoded from the sequence the
// terminal's description gives it.
bool decode_read(int input, int64_t now) {
    if (input < KEY_MIN) return push_keys(decode_byte(decoder, static_cast<uint8_t>(input), now));
    PcKey key = pc_key_from_curses(KEY_CODE_YES, static_cast<uint32_t>(input));
    if (key.length == 0 || is_unknown(key)) {
        if (char* sequence = keybound(input, 0)) {
            bool completed = false;
            for (const char* c = sequence; *c != '\0'; ++c)
                completed |= push_keys(decode_character(decoder, static_cast<unsigned char>(*c), now));
            std::free(sequence);
            return completed;
        }
    }
    return push_keys(decode_key(decoder, key, now));
}

// Reads and forgets whatever the terminal has ready.
void drop_ready_keys() {
    int input = 0;
    while ((input = read_input()) != ERR)
        if (input == KEY_RESIZE) terminal::resize_pending = 1;
    KeyDecoder fresh;
    fresh.caps_lock = decoder.caps_lock;
    fresh.answers_to_come = decoder.answers_to_come;
    // An answer begun is no key, and neither is its rest.
    if (decoder.state == KeyDecoder::State::answer) {
        fresh.state = decoder.state;
        fresh.sequence = decoder.sequence;
    }
    decoder = fresh;
}

// Waits at most ms for the rest of an escape sequence.
void wait_for_rest_of_sequence(int64_t ms) {
    pollfd input{terminal::input_fd(), POLLIN, 0};
    poll(&input, 1, static_cast<int>(std::clamp<int64_t>(ms, 0, escape_delay_ms)));
}

// Reads one key if the terminal has one ready; never waits for the first byte,
// only, briefly, for the rest of an escape sequence.
bool take_ready_key() {
    if (terminal::window_too_small() || dropping_keys) {
        dropping_keys = terminal::window_too_small();
        drop_ready_keys();
        return false;
    }
    decoder.kitty_keys = terminal::keyboard_protocol();
    for (;;) {
        int input = read_input();
        int64_t now = now_ms();
        if (input == ERR) {
            if (push_keys(decode_pause(decoder, now))) return true;
            if (!decoder_waiting(decoder)) return false;
            wait_for_rest_of_sequence(decoder_deadline(decoder) - now);
        } else if (input == KEY_RESIZE) {
            terminal::resize_pending = 1;
        } else if (decode_read(input, now)) {
            return true;
        }
    }
}

// While the window is too small no key is waited for: those typed meanwhile
// are dropped once it is large again.
bool input_wanted() { return !terminal::window_too_small(); }

// Whether a look for a key found none, so that curses holds no byte it read
// ahead and only new input, which wakes a wait, can bring one.
bool input_seen_empty = false;

bool take_key() {
    bool found = take_ready_key();
    input_seen_empty = !found;
    return found;
}

void make_ready() {
    if (!terminal::active()) terminal::enter();
    terminal::present();
}

// An empty poll of a loop that shows the Caps Lock lamp sleeps this long at
// most, so that the lamp shown follows the keyboard's within it.
constexpr int64_t caps_lock_watch_ns = 200'000'000;

KeyWait key_wait;

// The earlier of two deadlines; negative is none.
int64_t earlier(int64_t a, int64_t b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

// Sleeps until a key comes, at the latest until the deadline or the tick
// (negative for none), or, if asked, until a key event tells a new Caps Lock
// state. A stop puts the tick off, so its time is asked again each round; a
// signal (a resize, a return from a stop) shows its effect and the sleep
// goes on. True if a key came.
bool sleep_for_key(int64_t deadline, int32_t tick, bool until_caps_lock_changes = false) {
    bool caps_lock = decoder.caps_lock;
    for (;;) {
        int64_t until = tick >= 0 ? earlier(deadline, terminal::time_of_tick(tick)) : deadline;
        if (terminal::wait(until, input_wanted())) {
            if (take_key()) return true;
            if (until_caps_lock_changes && decoder.caps_lock != caps_lock) return false;
            continue;
        }
        if (until >= 0 && terminal::now_ns() >= until) return false;
        terminal::present();
    }
}

}  // namespace

namespace terminal {

void note_pause() { key_wait_note_pause(key_wait); }

// A click acts on its press; when that ends the program its release comes
// while the button is still held, and once reporting is off the terminal
// gives it to whatever runs next (kitty moves the shell's cursor to it, and
// others lose the next press). Read and dropped, two seconds at most.
void wait_for_mouse_release() {
    constexpr int64_t longest_hold_ns = 2'000'000'000;
    if (!active() || !mouse_asked()) return;
    int64_t deadline = now_ns() + longest_hold_ns;
    while (button_held && now_ns() < deadline)
        if (!take_key()) wait(deadline, true);
}

bool caps_lock_of_keys() { return decoder.caps_lock; }

}  // namespace terminal

void key_wait_until_tick(int32_t tick) { key_wait.wake_tick = tick; }

void key_wait_watching_caps_lock() { key_wait.watching_caps = true; }

bool key_waiting() {
    auto look = [](bool may_sleep) {
        if (pending.count > 0) return true;
        make_ready();
        return !(may_sleep && input_seen_empty) && take_key();
    };
    auto sleep = [](PollSleep until) {
        // The keyboard protocol tells the lamp in the key events: no need to look.
        bool lamp_in_keys = until.watching_caps && terminal::keyboard_protocol();
        bool look_at_lamp = until.watching_caps && !lamp_in_keys && terminal::caps_lock_readable();
        int64_t lamp = look_at_lamp ? terminal::now_ns() + caps_lock_watch_ns : -1;
        return sleep_for_key(lamp, until.tick, lamp_in_keys);
    };
    return key_wait_poll(key_wait, look, sleep);
}

uint32_t delay_ms_until_key(uint32_t ms) {
    make_ready();
    return key_wait_delay(key_wait, ms, terminal::now_ns, [](int64_t deadline) {
        return pending.count > 0 || take_key() || sleep_for_key(deadline, -1);
    });
}

uint8_t key_read_byte() {
    return key_wait_read(key_wait, pending, [] {
        make_ready();
        if (!take_key()) terminal::wait(-1, input_wanted());
    });
}

// A terminal has no keys of its own to keep: it gives them all.
void keys_the_program_reads(const PcKey*, int) {}

bool mouse_enable() { return terminal::mouse_on(); }

MouseEvent mouse_read() { return key_buffer_take_mouse(pending); }
