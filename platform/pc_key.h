// One key as the PC BIOS gives it to a program, whatever a realisation reads
// it from.
#pragma once

#include <array>
#include <cstdint>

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
