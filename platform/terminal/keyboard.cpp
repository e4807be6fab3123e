// The keyboard: keys read from the terminal without spinning, handed out one
// PC byte at a time.
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/platform.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr int key_poll_ms = 30;
// While the window is too small no key is read; the size is looked at again this often.
constexpr int small_window_recheck_ms = 250;

std::array<uint8_t, 8> pending{};
int pending_head = 0;
int pending_count = 0;

void push_key(PcKey key) {
    for (int i = 0; i < key.length && pending_count < static_cast<int>(pending.size()); ++i)
        pending[(pending_head + pending_count++) % pending.size()] = key.bytes[i];
}

KeyDecoder decoder;
// Keys are dropped while the window is too small, and once more after it is
// large again: what came before the screen showed again was typed unseen.
bool dropping_keys = false;

int64_t now_ms() {
    auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

bool push_keys(const DecodedKeys& keys) {
    for (int i = 0; i < keys.count; ++i) push_key(keys.keys[i]);
    return keys.count > 0;
}

// Puts what curses read through the decoder; true if that completed a key. A
// key curses knows by a code this platform has no name for (modified keys,
// the keypad, the start of a mouse report) is decoded from the sequence the
// terminal's description gives it.
bool decode_read(int status, wint_t value, int64_t now) {
    if (status != KEY_CODE_YES)
        return push_keys(decode_character(decoder, static_cast<uint32_t>(value), now));
    PcKey key = pc_key_from_curses(status, static_cast<uint32_t>(value));
    if (key.length == 0 || is_unknown(key)) {
        if (char* sequence = keybound(static_cast<int>(value), 0)) {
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
    wint_t value = 0;
    int status = 0;
    while ((status = wget_wch(stdscr, &value)) != ERR)
        if (status == KEY_CODE_YES && value == KEY_RESIZE) terminal::resize_pending = 1;
    decoder = {};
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
    for (;;) {
        wint_t value = 0;
        int status = wget_wch(stdscr, &value);
        int64_t now = now_ms();
        if (status == ERR) {
            if (push_keys(decode_pause(decoder, now))) return true;
            if (!decoder_waiting(decoder)) return false;
            wait_for_rest_of_sequence(decoder_deadline(decoder) - now);
        } else if (status == KEY_CODE_YES && value == KEY_RESIZE) {
            terminal::resize_pending = 1;
        } else if (decode_read(status, value, now)) {
            return true;
        }
    }
}

// Sleeps until the terminal has input, a signal comes or the time is up.
void wait_for_input(int timeout_ms) {
    if (terminal::window_too_small()) {
        poll(nullptr, 0,
             timeout_ms < 0 ? small_window_recheck_ms : std::min(timeout_ms, small_window_recheck_ms));
        return;
    }
    pollfd input{terminal::input_fd(), POLLIN, 0};
    if (poll(&input, 1, timeout_ms) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // The terminal is gone, as on a hang-up.
        std::exit(128 + SIGHUP);
    }
}

void make_ready() {
    if (!terminal::active()) terminal::enter();
    terminal::present();
}

}  // namespace

bool key_waiting() {
    if (pending_count > 0) return true;
    make_ready();
    if (take_ready_key()) return true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(key_poll_ms);
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        wait_for_input(static_cast<int>(left.count()));
        terminal::present();
        if (take_ready_key()) return true;
    }
}

uint8_t key_read_byte() {
    while (pending_count == 0) {
        make_ready();
        if (take_ready_key()) break;
        wait_for_input(-1);
    }
    uint8_t byte = pending[pending_head];
    pending_head = (pending_head + 1) % static_cast<int>(pending.size());
    --pending_count;
    return byte;
}
