#include "console/keyboard.h"

#include "console/console.h"
#include "platform/platform.h"

KeyCode last_key = 0;
uint8_t sound_on = 0;

namespace {

// The PC speaker's timer divisor does not fit 16 bits at these frequencies.
constexpr uint16_t lowest_sounding_hz = 19;

}  // namespace

KeyCode read_key() {
    uint8_t byte = console_read_key_byte();
    KeyCode key = byte != 0 ? byte : extended_key_code(console_read_key_byte());
    last_key = key;
    return key;
}

KeyCode key_in_set(KeyCode key, KeySet set) {
    for (; *set != 0; ++set)
        if (*set == key) return key;
    return 0;
}

KeyCode wait_key_in_set(KeySet set) {
    for (;;) {
        KeyCode key = read_key();
        if (key_in_set(key, set)) return key;
        refusal_beep();
    }
}

KeyCode poll_key_in_set(KeySet set) {
    if (!console_key_waiting()) return 0;
    KeyCode key = read_key();
    if (key_in_set(key, set)) return key;
    refusal_beep();
    return 0;
}

bool caps_lock_active() { return (shift_flags() & shift_flag_caps_lock) != 0; }

uint8_t beep(uint16_t hz, double seconds) {
    if (sound_on == 0) return 0;
    auto ms = static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(seconds) * 1000.0f));
    if (hz >= lowest_sounding_hz) tone_start(hz);
    delay_ms(ms);
    tone_stop();
    return sound_on;
}

void refusal_beep() { beep(refusal_beep_hz, refusal_beep_seconds); }
