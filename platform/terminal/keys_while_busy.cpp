// The keyboard while the program works without waiting (a save on a slow
// disk). Under kitty's keyboard protocol Ctrl-C, Ctrl-\ and Ctrl-Z come as
// key events, which the terminal driver never turns into signals and the
// program reads only when it waits; so meanwhile a thread of this file reads
// the terminal, as the PC's keyboard interrupt went on taking keys, raises
// those keys' signals at once and keeps every other byte, in order, for the
// keyboard.
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/terminal/kitty_keys.h"
#include "platform/terminal/terminal_session.h"

namespace {

struct Watch {
    std::mutex lock;
    std::condition_variable wanted;
    bool thread_started = false;
    bool watching = false;
    std::string bytes;     // read, for the keyboard
    std::string sequence;  // an escape sequence not yet whole
};

// Never destroyed: the thread, asleep, outlives the destructors that exit() runs.
Watch& watch = *new Watch;

// Longer than any key event; what is longer is no key, and passes on as it came.
constexpr std::size_t longest_sequence = 64;

bool is_final_byte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

// Whether an escape sequence, whole, is a key event whose signal was raised.
bool raised_signal(std::string_view sequence) {
    KittyKeyEvent event;
    return is_final_byte(sequence.back()) && kitty_key_event(sequence.substr(1), false, event) &&
           event.press && event.key.length == 1 && terminal::raise_signal_of_key(event.key.bytes[0]);
}

// A byte read: kept for the keyboard, unless it ends a signal key's event.
void sift(char byte) {
    std::string& sequence = watch.sequence;
    if (sequence.empty() && byte != '\x1b') {
        watch.bytes += byte;
        return;
    }
    if (byte == '\x1b') watch.bytes += std::exchange(sequence, {});
    sequence += byte;
    if (sequence.size() == 1) return;
    bool control_sequence = sequence[1] == '[';
    bool unfinished = control_sequence && (sequence.size() == 2 || !is_final_byte(byte));
    if (unfinished && sequence.size() < longest_sequence) return;
    if (!control_sequence || unfinished || !raised_signal(sequence)) watch.bytes += sequence;
    sequence.clear();
}

void pause_a_moment() {
    constexpr timespec moment{0, 20'000'000};
    nanosleep(&moment, nullptr);
}

// With the lock held. Only what is there, so that the read never waits.
// From the background (a shell that took the terminal) the read fails, the
// thread blocking every signal, and the input stays the shell's.
bool read_ready() {
    int queued = 0;
    if (ioctl(terminal::input_fd(), FIONREAD, &queued) != 0 || queued <= 0) return false;
    char buffer[256];
    ssize_t count = read(terminal::input_fd(), buffer, std::min<std::size_t>(sizeof buffer, queued));
    for (ssize_t i = 0; i < count; ++i) sift(buffer[i]);
    return count > 0;
}

[[noreturn]] void watch_the_terminal() {
    std::unique_lock held(watch.lock);
    for (;;) {
        watch.wanted.wait(held, [] { return watch.watching; });
        held.unlock();
        pollfd input{terminal::input_fd(), POLLIN, 0};
        int ready = poll(&input, 1, -1);
        held.lock();
        if (!watch.watching || ready <= 0) continue;
        // A hang-up, or input that cannot be read now, is the waits' to see.
        if ((input.revents & POLLIN) == 0 || !read_ready()) {
            held.unlock();
            pause_a_moment();
            held.lock();
        }
    }
}

bool start_thread() {
    sigset_t all, mask;
    sigfillset(&all);
    // Blocked on the thread from its start: every signal is the main thread's.
    pthread_sigmask(SIG_SETMASK, &all, &mask);
    bool started = true;
    try {
        std::thread(watch_the_terminal).detach();
    } catch (const std::system_error&) {
        started = false;  // then Ctrl-C waits for the work to end
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    return started;
}

}  // namespace

namespace terminal {

void watch_keys_while_busy() {
    if (!keyboard_protocol() || !active()) return;
    std::lock_guard held(watch.lock);
    if (!watch.thread_started) watch.thread_started = start_thread();
    watch.watching = watch.thread_started;
    watch.wanted.notify_one();
}

void stop_watching_keys() {
    // Waits for a read under way; none begins after.
    std::lock_guard held(watch.lock);
    if (!watch.watching) return;
    watch.watching = false;
    watch.bytes += std::exchange(watch.sequence, {});
}

std::string take_watched_bytes() {
    std::lock_guard held(watch.lock);
    return std::exchange(watch.bytes, {});
}

bool watched_bytes_waiting() {
    std::lock_guard held(watch.lock);
    return !watch.bytes.empty();
}

}  // namespace terminal
