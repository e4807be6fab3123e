// Time: pauses, the BIOS tick count, and the speaker, which a terminal can
// only ring.
#include <time.h>

#include <cerrno>
#include <cstdint>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/platform.h"
#include "platform/terminal/bios_clock.h"
#include "platform/terminal/terminal_session.h"

namespace {

int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

struct ClockStart {
    int64_t ns_of_day = 0;
    int64_t monotonic_ns = 0;
};

// The local time of day is read once; from then on only the monotonic clock
// counts, so a clock change or daylight saving never makes the game clock jump.
ClockStart read_clock_start() {
    timespec wall{};
    timespec steady{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &steady);
    tm local{};
    localtime_r(&wall.tv_sec, &local);
    int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return {seconds * 1'000'000'000 + wall.tv_nsec, nanoseconds(steady)};
}

const ClockStart clock_start = read_clock_start();

}  // namespace

void delay_ms(uint32_t ms) {
    terminal::present();
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    int64_t end = nanoseconds(deadline) + int64_t{ms} * 1'000'000;
    deadline.tv_sec = end / 1'000'000'000;
    deadline.tv_nsec = end % 1'000'000'000;
    // A signal (a resize, a return from Ctrl-Z) wakes the sleep: show its effect and sleep on.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) terminal::present();
}

int32_t ticks_since_midnight() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return bios_ticks(clock_start.ns_of_day, nanoseconds(now) - clock_start.monotonic_ns);
}

void tone_start(uint16_t) {
    if (!terminal::active()) return;
    terminal::present();
    terminal::with_signals_held([] { beep(); });
}

void tone_stop() {}
