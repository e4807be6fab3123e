// One key as the PC BIOS gives it to a program, whatever a realisation reads
// it from.
#pragma once

#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"

// One byte for a plain key, two (0 and the scan code) for an extended one,
// none for an event that is not a key.
struct PcKey {
    std::array<uint8_t, 2> bytes{};
    int length = 0;
};

constexpr PcKey plain_key(uint8_t byte) { return {{byte, 0}, 1}; }
constexpr PcKey extended_key(uint8_t scan_code) { return {{0, scan_code}, 2}; }

// An extended key no key set holds: what a key with no PC equivalent becomes.
constexpr uint8_t unknown_scan_code = 0xFF;
constexpr PcKey unknown_key = extended_key(unknown_scan_code);
constexpr bool is_unknown(PcKey key) { return key.length == 2 && key.bytes[1] == unknown_scan_code; }

// A typed character as the PC gives it: its CP437 byte, or a key no set holds
// where code page 437 lacks it.
constexpr PcKey cp437_key(char32_t character) {
    int code = cp437_from_unicode(character);
    return code > 0 ? plain_key(static_cast<uint8_t>(code)) : unknown_key;
}

// Alt and the key of a typed character (a CP437 byte), as the PC gives it:
// the Alt scan code of the key's place, a space for Alt+Space, else a key no
// set holds.
constexpr PcKey alt_key(uint8_t byte) {
    if (byte == ' ') return plain_key(' ');
    uint8_t scan_code = pc_scan::alt_scan_code(byte);
    return scan_code != 0 ? extended_key(scan_code) : unknown_key;
}
