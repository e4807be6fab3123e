#include "platform/terminal/key_map.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"

namespace {

struct CodeKey {
    int code;
    uint8_t scan_code;
};

// Terminals disagree on which code the editing keys send; every name ncurses
// may give Home, End, the page keys and their shifted forms is listed, since a
// PC's grey keys give the same scan code with or without Shift.
constexpr CodeKey extended_keys[] = {
    {KEY_UP, 72},    {KEY_SR, 72},    {KEY_DOWN, 80},   {KEY_SF, 80},     {KEY_LEFT, 75},
    {KEY_SLEFT, 75}, {KEY_RIGHT, 77}, {KEY_SRIGHT, 77}, {KEY_HOME, 71},   {KEY_FIND, 71},
    {KEY_A1, 71},    {KEY_SHOME, 71}, {KEY_END, 79},    {KEY_SELECT, 79}, {KEY_C1, 79},
    {KEY_SEND, 79},  {KEY_LL, 79},    {KEY_PPAGE, 73},  {KEY_A3, 73},     {KEY_SPREVIOUS, 73},
    {KEY_NPAGE, 81}, {KEY_C3, 81},    {KEY_SNEXT, 81},  {KEY_IC, 82},     {KEY_SIC, 82},
    {KEY_DC, 83},    {KEY_SDC, 83},   {KEY_BTAB, 15},   {KEY_F(1), 59},   {KEY_F(2), 60},
    {KEY_F(3), 61},  {KEY_F(4), 62},  {KEY_F(5), 63},   {KEY_F(6), 64},   {KEY_F(7), 65},
    {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},  {KEY_F(11), 133}, {KEY_F(12), 134},
};

PcKey from_code(int code) {
    switch (code) {
        case KEY_ENTER:
            return plain_key(13);
        case KEY_BACKSPACE:
            return plain_key(8);
        case KEY_RESIZE:
        case KEY_MOUSE:
            return {};
    }
    for (const CodeKey& key : extended_keys)
        if (key.code == code) return extended_key(key.scan_code);
    return unknown_key;
}

}  // namespace

PcKey pc_key_from_character(uint32_t c) {
    switch (c) {
        case 0:
            return extended_key(3);  // Ctrl-@, as a PC keyboard gives it
        case 10:
        case 13:
            return plain_key(13);
        case 8:
        case 127:
            return plain_key(8);
    }
    if (c < 0x20) return plain_key(static_cast<uint8_t>(c));
    int code = c <= 0x10FFFF ? cp437_from_unicode(static_cast<char32_t>(c)) : -1;
    return code < 0 ? unknown_key : plain_key(static_cast<uint8_t>(code));
}

PcKey pc_key_from_curses(int status, uint32_t value) {
    if (status == KEY_CODE_YES) return from_code(static_cast<int>(value));
    if (status == OK) return pc_key_from_character(value);
    return {};
}
