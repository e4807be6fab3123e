/*
 * Drives the keyboard's waiting functions with lambdas standing in for the keyboard and the clock,
 * so a test decides what each wait sees and no real time has to pass. One KeyWait carries the
 * state from call to call: whether the last poll was empty, and what the next sleep should wake
 * for. The expected values therefore depend on the order of the calls.
 */
#include "platform/key_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A realisation with no key ever: what each poll did.
struct Polls {
    KeyWait wait;
    std::vector<std::optional<PollSleep>> sleeps;  // none: the poll did not sleep

    bool poll() {
        // Stays empty unless the sleep callback runs, which tells a poll that answered at once
        // from one that slept.
        std::optional<PollSleep> slept;
        bool key = key_wait_poll(
            wait, [](bool) { return false; },
            [&](PollSleep until) {
                slept = until;
                return false;
            });
        sleeps.push_back(slept);
        return key;
    }
};

bool same(const std::optional<PollSleep>& a, const std::optional<PollSleep>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->tick == b->tick && a->watching_caps == b->watching_caps);
}

}  // namespace

TEST(KeyWait, AnEmptyPollSleepsOnlyAfterAnotherUntilWhatItWasToldJustBefore) {
    Polls polls;
    polls.poll();  // answers at once
    // Has to be set anew before each poll: the third one, told nothing, gets PollSleep{-1, false}
    // and not tick 40 again.
    polls.wait.wake_tick = 40;
    polls.wait.watching_caps = true;
    polls.poll();  // sleeps until tick 40 or the lamp
    polls.poll();  // told nothing: until a key
    key_wait_note_pause(polls.wait);
    polls.wait.wake_tick = 50;
    polls.poll();  // after a pause: at once, and the tick is gone with it
    polls.poll();
    const std::optional<PollSleep> expected[] = {
        std::nullopt, PollSleep{40, true}, PollSleep{-1, false}, std::nullopt, PollSleep{-1, false},
    };
    ASSERT_EQ(polls.sleeps.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(same(polls.sleeps[i], expected[i])) << "poll " << i;
}

TEST(KeyWait, AKeyThereOrComingEndsThePollAndTheNextAnswersAtOnce) {
    KeyWait wait;
    bool there = false;
    bool comes = false;
    int slept = 0;
    auto poll = [&] {
        return key_wait_poll(
            wait, [&](bool) { return there; },
            [&](PollSleep) {
                ++slept;
                return comes;
            });
    };
    EXPECT_FALSE(poll());
    comes = true;
    EXPECT_TRUE(poll()) << "a key came during the sleep";
    comes = false;
    EXPECT_FALSE(poll()) << "after a key, no sleep";
    // The one sleep is the second poll's: the first had no empty poll before it and the third
    // followed a key.
    EXPECT_EQ(slept, 1);
    there = true;
    EXPECT_TRUE(poll());
    EXPECT_EQ(slept, 1) << "a key there needs no sleep";
}

TEST(KeyWait, APauseAKeyEndsGivesBackWhatWasLeftRoundedUp) {
    struct Case {
        const char* what;
        uint32_t ms;
        int64_t key_after_ns;  // negative: no key
        uint32_t left;
    };
    const Case cases[] = {
        {"no key: the whole pause", 100, -1, 0},   {"a key at once", 100, 0, 100},
        {"a key midway", 100, 30'000'000, 70},     {"a fraction left counts whole", 100, 30'500'000, 70},
        {"a key at the end", 100, 100'000'000, 0},
    };
    for (const Case& c : cases) {
        KeyWait wait;
        wait.after_empty_poll = true;
        int64_t now = 1'000;
        auto key_by = [&](int64_t deadline) {
            // A key exactly on the deadline still counts as arrived; a later one leaves the clock
            // at the deadline, as a wait that timed out.
            if (c.key_after_ns < 0 || now + c.key_after_ns > deadline) {
                now = deadline;
                return false;
            }
            // The clock must move to the key's arrival, since what is left depends on it: 100 -
            // 30.5 = 69.5 ms, given back as 70.
            now += c.key_after_ns;
            return true;
        };
        EXPECT_EQ(key_wait_delay(
                      wait, c.ms, [&] { return now; }, key_by),
                  c.left)
            << c.what;
        EXPECT_FALSE(wait.after_empty_poll) << c.what << ": the next poll answers at once";
    }
}

TEST(KeyWait, AReadWaitsUntilTheBufferHoldsAKey) {
    KeyWait wait;
    wait.after_empty_poll = true;
    KeyBuffer<4, 1> buffer;
    int waits = 0;
    uint8_t byte = key_wait_read(wait, buffer, [&] {
        // The buffer stays empty for two calls, so the read has to wait again until the third
        // supplies a key.
        if (++waits == 3) key_buffer_push(buffer, plain_key('x'));
    });
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(waits, 3);
    EXPECT_FALSE(wait.after_empty_poll);
}
