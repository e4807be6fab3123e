// The PC keyboard's scan codes, which the BIOS gives after a 0 byte for a key
// that has no character: the grey and function keys alone and with each
// modifier, and the keys of the main block with Alt.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc_scan {

struct ModifiedCodes {
    uint8_t alone, shift, ctrl, alt;
};

// Shift leaves the grey keys as they are.
constexpr ModifiedCodes home{71, 71, 119, 151};
constexpr ModifiedCodes up{72, 72, 141, 152};
constexpr ModifiedCodes page_up{73, 73, 132, 153};
constexpr ModifiedCodes left{75, 75, 115, 155};
constexpr ModifiedCodes right{77, 77, 116, 157};
constexpr ModifiedCodes end{79, 79, 117, 159};
constexpr ModifiedCodes down{80, 80, 145, 160};
constexpr ModifiedCodes page_down{81, 81, 118, 161};
constexpr ModifiedCodes insert{82, 82, 146, 162};
constexpr ModifiedCodes del{83, 83, 147, 163};
constexpr ModifiedCodes grey_keys[] = {home, up, page_up, left, right, end, down, page_down, insert, del};

// F1 to F12.
constexpr ModifiedCodes function_keys[] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};
constexpr const ModifiedCodes& function_key(int number) { return function_keys[number - 1]; }

constexpr uint8_t shift_tab = 15;
constexpr uint8_t ctrl_at = 3;  // Ctrl-@, whose character is 0

// Alt and a key of the main block: the PC gives the key's scan code, that is
// its place on the keyboard, here named by the US layout.
struct LetterRow {
    std::string_view letters;
    uint8_t first_scan_code;
};
constexpr LetterRow letter_rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
constexpr uint8_t alt_digit_one = 120;  // Alt+1 to Alt+9, then Alt+0
constexpr uint8_t alt_digit_zero = 129;

struct AltCode {
    uint8_t byte;
    uint8_t scan_code;
};
constexpr AltCode alt_codes[] = {{'-', 130}, {'=', 131}, {'[', 26},  {']', 27}, {';', 39},
                                 {'\'', 40}, {'`', 41},  {'\\', 43}, {',', 51}, {'.', 52},
                                 {'/', 53},  {8, 14},    {13, 28},   {9, 165}};

// The scan code Alt gives with the key of a typed character, either case of a
// letter giving the same; 0 where the PC gives none.
constexpr uint8_t alt_scan_code(uint8_t byte) {
    uint8_t lower = byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte - 'A' + 'a') : byte;
    for (const LetterRow& row : letter_rows) {
        size_t at = row.letters.find(static_cast<char>(lower));
        if (at != std::string_view::npos) return static_cast<uint8_t>(row.first_scan_code + at);
    }
    if (byte >= '1' && byte <= '9') return static_cast<uint8_t>(alt_digit_one + byte - '1');
    if (byte == '0') return alt_digit_zero;
    for (const AltCode& code : alt_codes)
        if (code.byte == byte) return code.scan_code;
    return 0;
}

}  // namespace pc_scan
