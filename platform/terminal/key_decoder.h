// What the terminal sends for a key, after curses has matched the sequences
// it knows: the bytes of a character in the locale's encoding made one
// character, ESC followed at once by a key is Alt and that key, and an escape
// sequence curses does not know is decoded here or swallowed whole as one key
// no key set holds. No input or output of its own: the time is handed in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/key_map.h"

// The rest of an escape sequence comes within this time of its ESC; it is
// also the delay curses is given, so an ESC alone acts within it.
constexpr int escape_delay_ms = 25;

struct KeyDecoder {
    enum class State : uint8_t { idle, escape, csi, ss3, mouse_report, answer };
    State state = State::idle;
    int64_t escape_ms = 0;  // when the ESC that began the sequence came
    std::string sequence;   // what followed that ESC
    int report_bytes_left = 0;
    bool kitty_keys = false;  // the terminal speaks kitty's keyboard protocol
    bool caps_lock = false;   // as the protocol's last key event told it
    std::string partial;      // the first bytes of a character in the locale's encoding
    int64_t partial_ms = 0;   // when the first of them came
    // The terminal's answers to the questions of the start may still come,
    // late (behind keys typed meanwhile, over a slow link), whole or in
    // pieces however far apart: they are no key. No key begins CSI ? or
    // CSI >, and nothing typed comes inside an answer, which the terminal
    // sends in one piece; one cut short (garbled on its way) ends at the
    // first byte that cannot continue it, which is read afresh.
    bool answers_to_come = false;
};

// The keys one input completes: a sequence it cut short, and its own. A
// mouse report is the key 0, mouse_scan_code, with its event beside.
struct DecodedKeys {
    std::array<PcKey, 6> keys{};
    int count = 0;
    MouseEvent mouse{};  // its position the window's, 0-based
};

constexpr PcKey mouse_key = extended_key(mouse_scan_code);
constexpr bool is_mouse(PcKey key) { return key.length == 2 && key.bytes[1] == mouse_scan_code; }

// A byte as the terminal sent it, in the locale's encoding. A byte that
// cannot begin or continue a character is one key no set holds, and the
// bytes of a character it cuts short another: never the loss of the byte
// after them.
DecodedKeys decode_byte(KeyDecoder& decoder, uint8_t byte, int64_t now_ms);
// A character already whole (Unicode, 27 for ESC).
DecodedKeys decode_character(KeyDecoder& decoder, uint32_t character, int64_t now_ms);
// A key curses matched itself, already in its PC form.
DecodedKeys decode_key(KeyDecoder& decoder, PcKey key, int64_t now_ms);
// Nothing more is ready to read. Curses has already waited the ESC delay
// after an ESC that nothing follows, so that ESC is final at once; an
// unfinished sequence or character is given until its deadline.
DecodedKeys decode_pause(KeyDecoder& decoder, int64_t now_ms);

// Whether an unfinished sequence or character waits for more input, and until when.
bool decoder_waiting(const KeyDecoder& decoder);
int64_t decoder_deadline(const KeyDecoder& decoder);
