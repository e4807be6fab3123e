// The BIOS tick count, 18.2 a second from midnight, worked out from a time of
// day read once and the time elapsed since on a clock that never jumps.
#pragma once

#include <cstdint>

constexpr int64_t nanoseconds_per_day = 86'400'000'000'000;

constexpr int32_t bios_ticks(int64_t start_ns_of_day, int64_t elapsed_ns) {
    int64_t ns = (start_ns_of_day + elapsed_ns) % nanoseconds_per_day;
    if (ns < 0) ns += nanoseconds_per_day;
    return static_cast<int32_t>(ns * 182 / 10'000'000'000);  // 18.2 per 1e9 ns
}
