// The keyboard: keys read from the terminal without spinning, handed out one
// PC byte at a time.
#include <array>
#include <cstdint>
#include <utility>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/platform.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/terminal_session.h"

namespace {

std::array<uint8_t, 8> pending{};
int pending_head = 0;
int pending_count = 0;

void push_key(PcKey key) {
    for (int i = 0; i < key.length && pending_count < static_cast<int>(pending.size()); ++i)
        pending[(pending_head + pending_count++) % pending.size()] = key.bytes[i];
}

// Reads one key if the terminal has one ready; never waits for the first byte.
bool take_ready_key() {
    if (terminal::window_too_small()) return false;
    for (;;) {
        wint_t value = 0;
        int status = wget_wch(stdscr, &value);
        if (status == ERR) return false;
        if (status == KEY_CODE_YES && value == KEY_RESIZE) terminal::resize_pending = 1;
        PcKey key = pc_key_from_curses(status, static_cast<uint32_t>(value));
        if (key.length > 0) {
            push_key(key);
            return true;
        }
    }
}

// Keys are read only while the window is large enough to show what they do.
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

// Until a poll loop says otherwise, an empty poll sleeps this long at most:
// what a waiting loop shows (the text editor's Caps Lock lamp) follows within it.
constexpr int64_t poll_sleep_ns = 200'000'000;

int32_t wake_tick = -1;         // for the next poll only
bool after_empty_poll = false;  // the last wait was a poll that found no key

// Sleeps until a key comes or the deadline. True if a key came.
bool sleep_for_key(int32_t tick) {
    int64_t deadline = tick >= 0 ? terminal::time_of_tick(tick) : terminal::now_ns() + poll_sleep_ns;
    for (;;) {
        if (terminal::wait(deadline, input_wanted())) {
            if (take_key()) return true;
            continue;
        }
        // A stop puts the tick off; the time of a tick is asked again.
        if (tick >= 0) deadline = terminal::time_of_tick(tick);
        if (terminal::now_ns() >= deadline) return false;
        // A signal: a resize, a return from a stop.
        terminal::present();
    }
}

}  // namespace

namespace terminal {

void note_pause() { after_empty_poll = false; }

}  // namespace terminal

void key_wait_until_tick(int32_t tick) { wake_tick = tick; }

bool key_waiting() {
    bool may_sleep = after_empty_poll;
    int32_t tick = std::exchange(wake_tick, -1);
    after_empty_poll = false;
    if (pending_count > 0) return true;
    make_ready();
    if (!(may_sleep && input_seen_empty) && take_key()) return true;
    if (may_sleep && sleep_for_key(tick)) return true;
    after_empty_poll = true;
    return false;
}

uint8_t key_read_byte() {
    after_empty_poll = false;
    while (pending_count == 0) {
        make_ready();
        if (take_key()) break;
        terminal::wait(-1, input_wanted());
    }
    uint8_t byte = pending[pending_head];
    pending_head = (pending_head + 1) % static_cast<int>(pending.size());
    --pending_count;
    return byte;
}

uint8_t shift_flags() { return 0; }
