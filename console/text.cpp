#include "console/text.h"

#include <array>

namespace {

using CaseTable = std::array<uint8_t, 256>;

constexpr CaseTable identity_table() {
    CaseTable t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    return t;
}

// Code page 437 has capitals for only some accented letters; the others
// lose their accent.
constexpr CaseTable upper_case_table = [] {
    CaseTable t = identity_table();
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<uint8_t>(c - 'a' + 'A');
    t[129] = 154;                             // ü Ü
    t[130] = 144;                             // é É
    t[131] = t[133] = t[160] = 'A';           // â à á
    t[132] = 142;                             // ä Ä
    t[134] = 143;                             // å Å
    t[135] = 128;                             // ç Ç
    t[136] = t[137] = t[138] = 'E';           // ê ë è
    t[139] = t[140] = t[141] = t[161] = 'I';  // ï î ì í
    t[145] = 146;                             // æ Æ
    t[147] = t[149] = t[162] = 'O';           // ô ò ó
    t[148] = 153;                             // ö Ö
    t[150] = t[151] = t[163] = 'U';           // û ù ú
    t[164] = 165;                             // ñ Ñ
    return t;
}();

constexpr CaseTable lower_case_table = [] {
    CaseTable t = identity_table();
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c - 'A' + 'a');
    t[128] = 135;  // Ç ç
    t[142] = 132;  // Ä ä
    t[143] = 134;  // Å å
    t[144] = 130;  // É é
    t[146] = 145;  // Æ æ
    t[153] = 148;  // Ö ö
    t[154] = 129;  // Ü ü
    t[165] = 164;  // Ñ ñ
    return t;
}();

}  // namespace

uint8_t char_to_upper(uint8_t c) { return upper_case_table[c]; }

uint8_t char_to_lower(uint8_t c) { return lower_case_table[c]; }

std::string& string_delete_at(std::string& s, std::size_t position) {
    if (position < s.size()) s.erase(position, 1);
    return s;
}

std::string& string_open_gap(std::string& s, std::size_t position, std::size_t limit) {
    std::size_t length = s.size();
    if (position >= length) return s;
    s.insert(position, 1, s[position]);
    s.resize(std::min(length + 1, limit));
    return s;
}

int string_find_char(std::string_view s, char c) {
    std::size_t i = s.find(c);
    return i == std::string_view::npos || c == '\0' ? 0 : static_cast<int>(i) + 1;
}

std::string string_join(std::initializer_list<std::string_view> pieces) {
    std::size_t total = 0;
    for (std::string_view p : pieces) total += p.size();
    std::string joined;
    joined.reserve(total);
    for (std::string_view p : pieces) joined += p;
    return joined;
}
