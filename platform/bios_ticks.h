// The BIOS tick count since midnight, as every realisation of the platform
// works it out: the tick of a time of day, and the tick reached from a time of
// day read once and the time elapsed since on a clock that never jumps.
#pragma once

#include <cstdint>

// The PC's timer runs at 1193180 / 65536 = 18.2065 ticks a second, which the
// tick count takes as 18.2: 182 ticks in every ten seconds.
constexpr int32_t ticks_per_ten_seconds = 182;
constexpr int64_t nanoseconds_per_ten_seconds = 10'000'000'000;
constexpr int32_t ten_seconds_per_day = 8640;
constexpr int64_t nanoseconds_per_day = ten_seconds_per_day * nanoseconds_per_ten_seconds;
// The count comes back to 0 after the day's last tick, ticks_per_day - 1.
constexpr int32_t ticks_per_day = ten_seconds_per_day * ticks_per_ten_seconds;

// Nanoseconds from some midnight, as nanoseconds from the last midnight.
constexpr int64_t within_the_day(int64_t ns) {
    ns %= nanoseconds_per_day;
    return ns < 0 ? ns + nanoseconds_per_day : ns;
}

// The count at a time of day, truncated.
constexpr int32_t tick_of_time_of_day(int64_t ns_of_day) {
    return static_cast<int32_t>(within_the_day(ns_of_day) * ticks_per_ten_seconds /
                                nanoseconds_per_ten_seconds);
}

// The count elapsed_ns after a start at a time of day.
constexpr int32_t bios_ticks(int64_t start_ns_of_day, int64_t elapsed_ns) {
    return tick_of_time_of_day(start_ns_of_day + elapsed_ns);
}

// How long from `elapsed_ns` until the tick count reaches `tick`, across
// midnight if need be (ticks_per_day is the midnight after); 0 once it has.
constexpr int64_t ns_until_tick(int32_t tick, int64_t start_ns_of_day, int64_t elapsed_ns) {
    // The first nanosecond of the day whose count is `tick`.
    int64_t tick_ns =
        (tick * nanoseconds_per_ten_seconds + ticks_per_ten_seconds - 1) / ticks_per_ten_seconds;
    int64_t until = within_the_day(tick_ns - within_the_day(start_ns_of_day + elapsed_ns));
    // A tick more than half a day ahead is one that has passed.
    return until > nanoseconds_per_day / 2 ? 0 : until;
}
