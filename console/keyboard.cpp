/*
 * Turns the console's byte stream into key codes, with mouse events changed on the way into the
 * keys their click map gives. These wait in one queue, ready_keys, which the readers empty before
 * they take more from the stream, so the keys of a click come out in order and ahead of later
 * typing. The readers that take a key set, waiting or polling, refuse keys outside it with a beep.
 */
#include "console/keyboard.h"

#include <algorithm>
#include <deque>

#include "console/clicks.h"
#include "console/console.h"
#include "platform/platform.h"

uint8_t sound_on = 0;

namespace {

// The PC speaker's timer divisor does not fit 16 bits at these frequencies.
constexpr uint16_t lowest_sounding_hz = 19;

constexpr KeyCode mouse_key = extended_key_code(mouse_scan_code);

// Keys read ahead: those of a click, or the key a poll found.
std::deque<KeyCode> ready_keys;

std::vector<KeyCode> keys_told;
std::vector<KeyCode> untold_keys;

bool holds(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// What a browser always gives the program.
bool types_a_character(KeyCode key) { return key >= key_space && key < 256; }

PcKey pc_key_of_code(KeyCode key) {
    return key < 256 ? plain_key(static_cast<uint8_t>(key)) : extended_key(static_cast<uint8_t>(key - 256));
}

// The next key of the stream: a key, or mouse_key for a mouse event.
KeyCode read_stream_key() {
    uint8_t byte = console_read_key_byte();
    // A zero byte announces an extended key whose scan code is the next byte; both must be read
    // together, or the scan code would pass for a plain key.
    return byte != 0 ? byte : extended_key_code(console_read_key_byte());
}

void note_click(const ClickMapMaker& make_clicks) {
    std::vector<KeyCode> keys = keys_of_mouse(mouse_read(), make_clicks());
    ready_keys.insert(ready_keys.end(), keys.begin(), keys.end());
}

KeyCode pop_ready_key() {
    KeyCode key = ready_keys.front();
    ready_keys.pop_front();
    return key;
}

// A key is there to read now, a click's or the keyboard's; mouse events that
// type nothing are consumed on the way.
bool key_ready(const ClickMapMaker& make_clicks) {
    for (;;) {
        if (!ready_keys.empty()) return true;
        if (!console_key_waiting()) return false;
        KeyCode key = read_stream_key();
        if (key != mouse_key) {
            ready_keys.push_back(key);
            return true;
        }
        note_click(make_clicks);
    }
}

KeyCode read_key_made(const ClickMapMaker& make_clicks) {
    while (ready_keys.empty()) {
        KeyCode key = read_stream_key();
        if (key == mouse_key)
            note_click(make_clicks);
        else
            ready_keys.push_back(key);
    }
    return pop_ready_key();
}

// The maker holds a reference, so the map must outlive it; here it lives only for the reader's
// call. The map is copied only when a click comes.
ClickMapMaker as_made(const ClickMap& clicks) {
    return [&clicks] { return clicks; };
}

}  // namespace

const ClickMap& no_clicks() {
    static const ClickMap none;
    return none;
}

void forget_clicked_keys() { ready_keys.clear(); }

void tell_keys_read(const std::vector<KeyCode>& keys) {
    keys_told = keys;
    // Sets noted before this call were measured against the old list, so what they left is
    // dropped.
    untold_keys.clear();
    std::vector<PcKey> told;
    for (KeyCode key : keys) told.push_back(pc_key_of_code(key));
    keys_the_program_reads(told.data(), static_cast<int>(told.size()));
}

void note_untold_keys(KeySet set) {
    for (; *set != 0; ++set)
        if (!types_a_character(*set) && !holds(keys_told, *set) && !holds(untold_keys, *set))
            untold_keys.push_back(*set);
}

const std::vector<KeyCode>& keys_read_untold() { return untold_keys; }

KeyCode read_key(const ClickMap& clicks) { return read_key_made(as_made(clicks)); }

KeyCode key_in_set(KeyCode key, KeySet set) {
    for (; *set != 0; ++set)
        if (*set == key) return key;
    return 0;
}

KeyCode wait_key_in_set(KeySet set, const ClickMap& clicks) {
    note_untold_keys(set);
    for (;;) {
        KeyCode key = read_key(clicks);
        if (key_in_set(key, set)) return key;
        refusal_beep();
    }
}

KeyCode poll_key_in_set(KeySet set, const ClickMap& clicks) { return poll_key_in_set(set, as_made(clicks)); }

KeyCode poll_key_in_set(KeySet set, const ClickMapMaker& make_clicks) {
    note_untold_keys(set);
    // Once this holds, ready_keys has a key, so the read below returns without waiting on the
    // stream.
    if (!key_ready(make_clicks)) return 0;
    KeyCode key = read_key_made(make_clicks);
    if (key_in_set(key, set)) return key;
    // A refused key has been consumed and gives 0, the same as no key at all.
    refusal_beep();
    return 0;
}

bool caps_lock_active() { return (shift_flags() & shift_flag_caps_lock) != 0; }

uint8_t beep(uint16_t hz, double seconds) {
    if (sound_on == 0) return 0;
    // 0.1 seconds gives 100 ms; the 16 bits hold up to 65535 ms.
    auto ms = static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(seconds) * 1000.0f));
    // Below 19 Hz no tone starts, yet the delay still runs, so the beep keeps its length in
    // silence.
    if (hz >= lowest_sounding_hz) tone_start(hz);
    delay_ms(ms);
    tone_stop();
    return sound_on;
}

void refusal_beep() { beep(refusal_beep_hz, refusal_beep_seconds); }
