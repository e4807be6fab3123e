// The poll and sleep contract of platform.h's keyboard, for every realisation
// that waits on real time: a poll sleeps only after another empty poll, until
// a key or the moment it was told of; a pause that a key may end gives back
// what was left of it; anything but an empty poll makes the next poll answer
// at once. Each realisation supplies only how it looks for a key and how it
// sleeps.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/key_buffer.h"

struct KeyWait {
    int32_t wake_tick = -1;         // for the next poll only; -1 for none
    bool watching_caps = false;     // for the next poll only
    bool after_empty_poll = false;  // the last wait was a poll that found no key
};

// What the next empty poll may sleep until, besides a key.
struct PollSleep {
    int32_t tick;  // -1 for none
    bool watching_caps;
};

// A key read or a pause: the next poll answers at once.
inline void key_wait_note_pause(KeyWait& wait) { wait.after_empty_poll = false; }

// key_waiting(): look(may_sleep) is true when a key is there now, without
// waiting for one; sleep(until) sleeps as the poll may, true when a key came.
template <typename Look, typename Sleep>
bool key_wait_poll(KeyWait& wait, Look look, Sleep sleep) {
    bool may_sleep = std::exchange(wait.after_empty_poll, false);
    PollSleep until = {std::exchange(wait.wake_tick, -1), std::exchange(wait.watching_caps, false)};
    if (look(may_sleep)) return true;
    if (may_sleep && sleep(until)) return true;
    wait.after_empty_poll = true;
    return false;
}

// delay_ms_until_key(): key_by(deadline) is true when a key is there, at
// once or before the deadline (on the clock of now_ns()); the milliseconds
// that were still to wait, rounded up, or 0 when the whole pause passed.
template <typename Now, typename KeyBy>
uint32_t key_wait_delay(KeyWait& wait, uint32_t ms, Now now_ns, KeyBy key_by) {
    key_wait_note_pause(wait);
    int64_t deadline = now_ns() + int64_t{ms} * 1'000'000;
    if (!key_by(deadline)) return 0;
    int64_t left_ns = deadline - now_ns();
    return left_ns > 0 ? static_cast<uint32_t>((left_ns + 999'999) / 1'000'000) : 0;
}

// key_read_byte(): wait_for_key() until the buffer holds a key.
template <std::size_t B, std::size_t E, typename WaitForKey>
uint8_t key_wait_read(KeyWait& wait, KeyBuffer<B, E>& buffer, WaitForKey wait_for_key) {
    key_wait_note_pause(wait);
    while (buffer.count == 0) wait_for_key();
    return key_buffer_take(buffer);
}
