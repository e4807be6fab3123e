#include "platform/terminal/kitty_keys.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pc_scan_codes.h"

namespace {

// The parameters: fields parted by ';', each of numbers parted by ':'.
using Fields = std::vector<std::vector<uint32_t>>;

constexpr uint32_t largest_number = 0x110000;

bool fields_of(std::string_view text, Fields& fields) {
    fields.assign(1, {0});
    for (char c : text) {
        if (c == ';') {
            fields.push_back({0});
        } else if (c == ':') {
            fields.back().push_back(0);
        } else if (c >= '0' && c <= '9') {
            uint32_t& value = fields.back().back();
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), largest_number);
        } else {
            return false;
        }
    }
    return true;
}

uint32_t number(const Fields& fields, size_t field, size_t part) {
    return field < fields.size() && part < fields[field].size() ? fields[field][part] : 0;
}

// The modifier parameter is 1 + these bits.
constexpr uint32_t shift_bit = 1, alt_bit = 2, ctrl_bit = 4, caps_lock_bit = 64, num_lock_bit = 128;
constexpr uint32_t press_event = 1, release_event = 3;

// The protocol's numbers for keys that type no character, in Unicode's
// private use area.
constexpr uint32_t first_private = 0xE000, last_private = 0xF8FF;
constexpr uint32_t first_lock_key = 57358, last_lock_key = 57363;  // the locks, Print Screen, Pause, Menu
constexpr uint32_t caps_lock_key = 57358;
constexpr uint32_t first_modifier_key = 57441, last_modifier_key = 57454;
constexpr uint32_t first_keypad_key = 57399;
// The keypad from KP_0 on: the keys that type a character, then the grey
// keys as their legacy sequences name them.
constexpr std::string_view keypad_characters = "0123456789./*-+\r=,";
struct LegacyForm {
    const char* number;
    char final;
};
constexpr LegacyForm keypad_grey_keys[] = {{"1", 'D'}, {"1", 'C'}, {"1", 'A'}, {"1", 'B'},
                                           {"5", '~'}, {"6", '~'}, {"1", 'H'}, {"1", 'F'},
                                           {"2", '~'}, {"3", '~'}, {"1", 'E'}};
constexpr std::string_view legacy_finals = "ABCDEFHPQRS~";

// The numbers of the keys CSI n ~ sends, and of those with a letter, 1.
bool legacy_key_number(uint32_t number, char final) {
    if (final != '~') return number <= 1;
    return (number >= 1 && number <= 8) || (number >= 11 && number <= 24 && number != 16 && number != 22);
}

std::string legacy_sequence(std::string_view key_number, uint32_t bits, char final) {
    uint32_t modifier = 1 + (bits & ~(caps_lock_bit | num_lock_bit));
    std::string sequence = "[";
    sequence.append(key_number).append(";").append(std::to_string(modifier)).push_back(final);
    return sequence;
}

// Ctrl and a key of the main block: the control character a terminal sends for it.
PcKey control_key(uint32_t code) {
    if (code >= 'a' && code <= 'z') return pc_key_from_character(code - 'a' + 1);
    switch (code) {
        case '@':
        case ' ':
        case '2':
            return pc_key_from_character(0);
        case '[':
            return plain_key(27);
        case '\\':
            return plain_key(28);
        case ']':
            return plain_key(29);
        case '^':
        case '6':
            return plain_key(30);
        case '_':
        case '-':
            return plain_key(31);
    }
    return unknown_key;
}

// A key of the main block or the keypad's characters: code is the key
// unshifted, shifted its shifted form (0 if not reported), text what it typed.
PcKey character_key(uint32_t code, uint32_t shifted, const std::vector<uint32_t>& text, uint32_t bits) {
    uint32_t modifiers = bits & ~(caps_lock_bit | num_lock_bit);
    bool shift = (modifiers & shift_bit) != 0, alt = (modifiers & alt_bit) != 0,
         ctrl = (modifiers & ctrl_bit) != 0;
    // Ctrl+Alt, and Super, Hyper and Meta, have no PC code.
    if ((modifiers & ~(shift_bit | alt_bit | ctrl_bit)) != 0 || (alt && ctrl)) return unknown_key;
    if (code == '\t' && shift && !alt && !ctrl) return extended_key(pc_scan::shift_tab);
    if (alt) {
        PcKey key = pc_key_from_character(code);
        return key.length == 1 ? alt_key(key.bytes[0]) : unknown_key;
    }
    if (ctrl) return control_key(code);
    if (!text.empty()) return text.size() == 1 ? pc_key_from_character(text[0]) : unknown_key;
    if (code < 0x20 || code == 0x7F) return pc_key_from_character(code);  // Enter, Tab, Backspace, ESC
    bool caps = (bits & caps_lock_bit) != 0;
    if (shift && shifted != 0) return pc_key_from_character(shifted);
    if (code >= 'a' && code <= 'z' && shift != caps) return pc_key_from_character(code - 'a' + 'A');
    return pc_key_from_character(code);
}

void decode_u_key(const Fields& fields, uint32_t bits, KittyKeyEvent& event) {
    uint32_t code = number(fields, 0, 0);
    if ((code >= first_lock_key && code <= last_lock_key) ||
        (code >= first_modifier_key && code <= last_modifier_key)) {
        event.key = {};
        return;
    }
    uint32_t keypad = code - first_keypad_key;
    if (code >= first_keypad_key && keypad < keypad_characters.size()) {
        event.key = character_key(static_cast<uint8_t>(keypad_characters[keypad]), 0, {}, bits);
        return;
    }
    uint32_t grey = keypad - static_cast<uint32_t>(keypad_characters.size());
    if (code >= first_keypad_key && grey < std::size(keypad_grey_keys)) {
        event.legacy = legacy_sequence(keypad_grey_keys[grey].number, bits, keypad_grey_keys[grey].final);
        return;
    }
    if (code >= first_private && code <= last_private) {
        event.key = unknown_key;  // F13 and beyond, the media keys
        return;
    }
    std::vector<uint32_t> text;
    if (fields.size() > 2)
        for (uint32_t c : fields[2])
            if (c != 0) text.push_back(c);
    event.key = character_key(code, number(fields, 0, 1), text, bits);
}

}  // namespace

bool kitty_key_event(std::string_view sequence, bool caps_lock, KittyKeyEvent& event) {
    if (sequence.size() < 2 || sequence[0] != '[') return false;
    char final = sequence.back();
    bool legacy = legacy_finals.find(final) != std::string_view::npos;
    if (final != 'u' && !legacy) return false;
    Fields fields;
    if (!fields_of(sequence.substr(1, sequence.size() - 2), fields)) return false;
    uint32_t key_number = number(fields, 0, 0);
    if (legacy && !legacy_key_number(key_number, final)) return false;
    uint32_t modifier = number(fields, 1, 0);
    uint32_t bits = modifier > 1 ? modifier - 1 : 0;
    event = KittyKeyEvent{};
    uint32_t event_type = std::max(number(fields, 1, 1), press_event);
    event.press = event_type != release_event;
    event.caps_lock = (bits & caps_lock_bit) != 0;
    // The lock key's own events may tell the state before the lock changes
    // (kitty's second press and its release still say on): its press turns
    // it over, and the rest of its events leave it.
    if (final == 'u' && number(fields, 0, 0) == caps_lock_key)
        event.caps_lock = event_type == press_event ? !caps_lock : caps_lock;
    if (final == 'u') {
        decode_u_key(fields, bits, event);
    } else {
        event.legacy = legacy_sequence(std::to_string(key_number == 0 ? 1 : key_number), bits, final);
    }
    return true;
}
