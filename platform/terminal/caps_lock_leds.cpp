/*
 * Gathers open descriptors of the lamps' brightness files once, so that each later query only
 * reads them again, with no directory search.
 */
#include "platform/terminal/caps_lock_leds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view caps_lock_suffix = "::capslock";

bool lit(int file) {
    char text[16];
    // Reading at offset 0 makes every call see the current value; a plain read would meet end of
    // file the second time.
    ssize_t length = pread(file, text, sizeof text - 1, 0);
    if (length <= 0) return false;
    text[length] = '\0';
    return std::strtol(text, nullptr, 10) > 0;
}

}  // namespace

CapsLockLeds open_caps_lock_leds(const std::string& folder) {
    CapsLockLeds leds;
    std::error_code error;
    // An error, at the start or midway, ends the search and keeps the lamps found so far.
    for (std::filesystem::directory_iterator entry(folder, error), done; !error && entry != done;
         entry.increment(error)) {
        if (!entry->path().filename().string().ends_with(caps_lock_suffix)) continue;
        int file = open((entry->path() / "brightness").c_str(), O_RDONLY | O_CLOEXEC);
        if (file >= 0) leds.brightness_files.push_back(file);
    }
    return leds;
}

bool any_caps_lock_led_lit(const CapsLockLeds& leds) {
    for (int file : leds.brightness_files)
        if (lit(file)) return true;
    return false;
}
