// The BIOS tick count, 18.2 a second from midnight, worked out from a time of
// day read once and the time elapsed since on a clock that never jumps.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int64_t nanoseconds_per_day = 86'400'000'000'000;

constexpr int32_t bios_ticks(int64_t start_ns_of_day, int64_t elapsed_ns) {
    int64_t ns = (start_ns_of_day + elapsed_ns) % nanoseconds_per_day;
    if (ns < 0) ns += nanoseconds_per_day;
    return static_cast<int32_t>(ns * 182 / 10'000'000'000);  // 18.2 per 1e9 ns
}

// How long from `elapsed_ns` until the tick count reaches `tick`, across
// midnight if need be (ticks_per_day is the midnight after); 0 once it has.
constexpr int64_t ns_until_tick(int32_t tick, int64_t start_ns_of_day, int64_t elapsed_ns) {
    // The first nanosecond of the day whose count is `tick`.
    int64_t tick_ns = (int64_t{tick} * 10'000'000'000 + 181) / 182;
    int64_t now_ns = (start_ns_of_day + elapsed_ns) % nanoseconds_per_day;
    if (now_ns < 0) now_ns += nanoseconds_per_day;
    int64_t until = (tick_ns - now_ns) % nanoseconds_per_day;
    if (until < 0) until += nanoseconds_per_day;
    // A tick more than half a day ahead is one that has passed.
    return until > nanoseconds_per_day / 2 ? 0 : until;
}
