/*
 * Turns one curses read into the key a PC keyboard would give. The status picks the path: a curses
 * key code is looked up in a table of scan codes, a typed character is mapped by value, and any
 * other status, such as ERR, gives an empty key. An empty key means no keystroke, while
 * unknown_key means a key without a PC form. The functions keep no state.
 */
#include "platform/terminal/key_map.h"

// Both macros must come before curses.h, which reads them to declare its wide-character interface
// and to leave out its function-like macros.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"

namespace {

struct CodeKey {
    int code;
    uint8_t scan_code;
};

// Terminals disagree on which code the editing keys send; every name ncurses
// may give Home, End, the page keys and their shifted forms is listed, since a
// PC's grey keys give the same scan code with or without Shift.
constexpr CodeKey extended_keys[] = {
    {KEY_UP, pc_scan::up.alone},
    {KEY_SR, pc_scan::up.shift},
    {KEY_DOWN, pc_scan::down.alone},
    {KEY_SF, pc_scan::down.shift},
    {KEY_LEFT, pc_scan::left.alone},
    {KEY_SLEFT, pc_scan::left.shift},
    {KEY_RIGHT, pc_scan::right.alone},
    {KEY_SRIGHT, pc_scan::right.shift},
    {KEY_HOME, pc_scan::home.alone},
    {KEY_FIND, pc_scan::home.alone},
    {KEY_A1, pc_scan::home.alone},
    {KEY_SHOME, pc_scan::home.shift},
    {KEY_END, pc_scan::end.alone},
    {KEY_SELECT, pc_scan::end.alone},
    {KEY_C1, pc_scan::end.alone},
    {KEY_SEND, pc_scan::end.shift},
    {KEY_LL, pc_scan::end.alone},
    {KEY_PPAGE, pc_scan::page_up.alone},
    {KEY_A3, pc_scan::page_up.alone},
    {KEY_SPREVIOUS, pc_scan::page_up.shift},
    {KEY_NPAGE, pc_scan::page_down.alone},
    {KEY_C3, pc_scan::page_down.alone},
    {KEY_SNEXT, pc_scan::page_down.shift},
    {KEY_IC, pc_scan::insert.alone},
    {KEY_SIC, pc_scan::insert.shift},
    {KEY_DC, pc_scan::del.alone},
    {KEY_SDC, pc_scan::del.shift},
    {KEY_BTAB, pc_scan::shift_tab},
    {KEY_F(1), pc_scan::function_keys[0].alone},
    {KEY_F(2), pc_scan::function_keys[1].alone},
    {KEY_F(3), pc_scan::function_keys[2].alone},
    {KEY_F(4), pc_scan::function_keys[3].alone},
    {KEY_F(5), pc_scan::function_keys[4].alone},
    {KEY_F(6), pc_scan::function_keys[5].alone},
    {KEY_F(7), pc_scan::function_keys[6].alone},
    {KEY_F(8), pc_scan::function_keys[7].alone},
    {KEY_F(9), pc_scan::function_keys[8].alone},
    {KEY_F(10), pc_scan::function_keys[9].alone},
    {KEY_F(11), pc_scan::function_keys[10].alone},
    {KEY_F(12), pc_scan::function_keys[11].alone},
};

// A resize or mouse code gives an empty key; decode_read in keyboard.cpp treats that like
// unknown_key and tries the code's escape sequence.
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

// The switch must run before the range test below: 10 would otherwise stay 10 instead of becoming
// Enter's 13. Ctrl-J therefore reads as Enter, and Ctrl-H as Backspace.
PcKey pc_key_from_character(uint32_t c) {
    switch (c) {
        case 0:
            return extended_key(pc_scan::ctrl_at);
        case 10:
        case 13:
            return plain_key(13);
        case 8:
        case 127:
            return plain_key(8);
    }
    if (c < 0x20) return plain_key(static_cast<uint8_t>(c));
    // kitty_keys.cpp caps oversized numbers at 0x110000, one past this limit, so they end as
    // unknown_key.
    return c <= 0x10FFFF ? cp437_key(static_cast<char32_t>(c)) : unknown_key;
}

PcKey pc_key_from_curses(int status, uint32_t value) {
    if (status == KEY_CODE_YES) return from_code(static_cast<int>(value));
    if (status == OK) return pc_key_from_character(value);
    return {};
}
