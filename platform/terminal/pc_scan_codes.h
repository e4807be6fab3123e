// The PC keyboard's scan codes for its grey and function keys, which the BIOS
// gives after a 0 byte: alone and with each modifier.
#pragma once

#include <cstdint>

struct ModifiedCodes {
    uint8_t alone, shift, ctrl, alt;
};

namespace pc_scan {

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

constexpr uint8_t shift_tab = 15;
constexpr uint8_t ctrl_at = 3;  // Ctrl-@, whose character is 0

}  // namespace pc_scan
