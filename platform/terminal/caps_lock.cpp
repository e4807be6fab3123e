// The Caps Lock state: as the key events tell it where the terminal speaks
// kitty's keyboard protocol, the console's own keyboard flags on a Linux
// virtual console, else the keyboard lamps; off, and not known, where none answers.
#include <linux/kd.h>
#include <sys/ioctl.h>

#include "platform/platform.h"
#include "platform/terminal/caps_lock_leds.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr const char* led_folder = "/sys/class/leds";

enum class Source { not_looked_for, console, lamps };

Source source = Source::not_looked_for;
CapsLockLeds lamps;

// Only a virtual console answers KDGKBLED; flags is the lock state, not the lamps.
bool console_flags(char& flags) { return ioctl(terminal::input_fd(), KDGKBLED, &flags) == 0; }

// Looked for once: the terminal does not change, and one read a call keeps
// an editor's watch on the lamp cheap.
void find_source() {
    char flags = 0;
    if (console_flags(flags)) {
        source = Source::console;
        return;
    }
    source = Source::lamps;
    lamps = open_caps_lock_leds(led_folder);
}

bool caps_lock_on() {
    if (terminal::keyboard_protocol()) return terminal::caps_lock_of_keys();
    if (source == Source::not_looked_for) find_source();
    if (source == Source::lamps) return any_caps_lock_led_lit(lamps);
    char flags = 0;
    return console_flags(flags) && (flags & K_CAPSLOCK) != 0;
}

}  // namespace

namespace terminal {

bool caps_lock_readable() {
    if (keyboard_protocol()) return true;
    if (source == Source::not_looked_for) find_source();
    return source == Source::console || !lamps.brightness_files.empty();
}

}  // namespace terminal

uint8_t shift_flags() { return caps_lock_on() ? shift_flag_caps_lock : 0; }

bool caps_lock_known() { return terminal::caps_lock_readable(); }
