// Time: pauses and the BIOS tick count.
#include <time.h>

#include <cstdint>

#include "platform/bios_ticks.h"
#include "platform/platform.h"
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

// While the program is stopped the PC stands still: its timer does not tick.
int64_t elapsed_ns(int64_t now) { return now - clock_start.monotonic_ns - terminal::stopped_ns(); }

}  // namespace

namespace terminal {

int64_t time_of_tick(int32_t tick) {
    int64_t now = now_ns();
    return now + ns_until_tick(tick, clock_start.ns_of_day, elapsed_ns(now));
}

}  // namespace terminal

void delay_ms(uint32_t ms) {
    terminal::note_pause();
    terminal::present();
    int64_t deadline = terminal::now_ns() + int64_t{ms} * 1'000'000;
    // A signal (a resize, a return from a stop) ends the wait early: show its effect and wait on.
    while (terminal::now_ns() < deadline) {
        terminal::wait(deadline, false);
        terminal::present();
    }
}

int32_t ticks_since_midnight() { return bios_ticks(clock_start.ns_of_day, elapsed_ns(terminal::now_ns())); }
