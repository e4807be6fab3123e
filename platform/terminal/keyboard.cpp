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

uint8_t shift_flags() { return 0; }
