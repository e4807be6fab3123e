// The Caps Lock lamps of the keyboards, as the kernel's LED class shows them
// (/sys/class/leds/<device>::capslock/brightness).
#pragma once

#include <string>
#include <vector>

struct CapsLockLeds {
    std::vector<int> brightness_files;  // open for reading
};

// Opens the brightness file of every Caps Lock lamp under folder that exists
// and can be read; none at all where the folder is missing. The terminal
// keeps them open for the whole run.
CapsLockLeds open_caps_lock_leds(const std::string& folder);
// True when any of the lamps is lit. One read a lamp.
bool any_caps_lock_led_lit(const CapsLockLeds& leds);
