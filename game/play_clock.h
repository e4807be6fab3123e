// The play clock's arithmetic on the BIOS tick count, apart from the loop
// that keeps it, so that any time of day can be tried.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"

constexpr double ticks_per_second = ticks_per_ten_seconds / 10.0;
constexpr int32_t seconds_per_day = 86400;

inline double seconds_of_ticks(int32_t ticks) { return ticks / ticks_per_second; }

// Whole seconds from the reference to now, both in seconds since midnight: a
// day more when midnight came between, and never fewer than 0, however long
// a message was left waiting.
inline int32_t clock_seconds_passed(double now, float reference) {
    auto seconds = static_cast<int32_t>(now - reference);
    if (seconds < 0) seconds += seconds_per_day;
    return std::max(seconds, 0);
}

// The first tick count at which a whole second has passed since the
// reference; ticks_per_day when that comes at midnight or after.
inline int32_t clock_next_second_tick(float reference) {
    auto counts = [reference](int32_t tick) { return seconds_of_ticks(tick) - reference >= 1.0; };
    auto tick = static_cast<int32_t>(std::ceil((reference + 1.0) * ticks_per_second));
    while (counts(tick - 1)) --tick;
    while (!counts(tick)) ++tick;
    return std::min(tick, ticks_per_day);
}
