#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string_view>
#include <vector>

#include "platform/pc_scan_codes.h"
#include "platform/terminal/kitty_keys.h"
#include "platform/terminal/mouse_report.h"
#include "platform/terminal/terminal_answers.h"

namespace {

using State = KeyDecoder::State;
using namespace pc_scan;

constexpr uint32_t escape_character = 27;
// Beyond Unicode: what stands for bytes the locale's encoding makes no character of.
constexpr uint32_t invalid_character = 0xFFFFFFFF;
// No key's sequence is longer; a longer one is kept only this far.
constexpr size_t longest_sequence = 32;
// An X10 mouse report: ESC [ M and one byte each of button, column and row.
constexpr int x10_report_bytes = 3;

// The PC's keypad 5 gives nothing with NumLock off.
constexpr ModifiedCodes keypad_centre{unknown_scan_code, unknown_scan_code, unknown_scan_code,
                                      unknown_scan_code};

// A terminal's modifier parameter is 1 + a bit each for Shift, Alt, Ctrl and Meta.
constexpr int shift_bit = 1;
constexpr int alt_bit = 2;
constexpr int ctrl_bit = 4;
constexpr int modifier_shift = 1 + shift_bit;
constexpr int modifier_ctrl = 1 + ctrl_bit;
constexpr int modifier_ctrl_shift = 1 + ctrl_bit + shift_bit;

// Combinations the PC has no code for (Ctrl+Alt, Meta) are keys no set holds.
PcKey modified(const ModifiedCodes& codes, int modifier) {
    int bits = modifier > 1 ? modifier - 1 : 0;
    if ((bits & ~(shift_bit | alt_bit | ctrl_bit)) != 0) return unknown_key;
    if ((bits & alt_bit) != 0 && (bits & ctrl_bit) != 0) return unknown_key;
    if ((bits & alt_bit) != 0) return extended_key(codes.alt);
    if ((bits & ctrl_bit) != 0) return extended_key(codes.ctrl);
    if ((bits & shift_bit) != 0) return extended_key(codes.shift);
    return extended_key(codes.alone);
}

PcKey alt_of(PcKey key) {
    if (key.length == 1) return alt_key(key.bytes[0]);
    if (key.length != 2) return unknown_key;
    for (const ModifiedCodes& codes : grey_keys)
        if (codes.alone == key.bytes[1]) return extended_key(codes.alt);
    for (const ModifiedCodes& codes : function_keys)
        if (codes.alone == key.bytes[1]) return extended_key(codes.alt);
    return unknown_key;
}

// The numbers between the sequence's introducer and its final byte; anything
// but digits and semicolons (a private marker, an intermediate) is no key.
struct Parameters {
    std::vector<int> values;
    bool plain = true;
};

Parameters parameters_of(std::string_view text) {
    constexpr int largest = 9999;
    Parameters parameters;
    if (text.empty()) return parameters;
    parameters.values.push_back(0);
    for (char c : text) {
        if (c == ';') {
            parameters.values.push_back(0);
        } else if (c >= '0' && c <= '9') {
            int& value = parameters.values.back();
            value = std::min(value * 10 + (c - '0'), largest);
        } else {
            parameters.plain = false;
        }
    }
    return parameters;
}

// The final letters xterm-like terminals use after CSI 1;m and SS3.
const ModifiedCodes* lettered_key(char final) {
    switch (final) {
        case 'A':
            return &up;
        case 'B':
            return &down;
        case 'C':
            return &right;
        case 'D':
            return &left;
        case 'H':
            return &home;
        case 'F':
            return &end;
        case 'E':
            return &keypad_centre;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return &function_keys[final - 'P'];
    }
    return nullptr;
}

// The vt220-style keys, CSI n ~, numbered with the gaps the VT220 left.
const ModifiedCodes* numbered_key(int number) {
    switch (number) {
        case 1:
        case 7:  // rxvt
            return &home;
        case 2:
            return &insert;
        case 3:
            return &del;
        case 4:
        case 8:  // rxvt
            return &end;
        case 5:
            return &page_up;
        case 6:
            return &page_down;
    }
    if (number >= 11 && number <= 15) return &function_keys[number - 11];
    if (number >= 17 && number <= 21) return &function_keys[number - 12];
    if (number == 23 || number == 24) return &function_keys[number - 13];
    return nullptr;
}

// The application keypad (NumLock off) as SS3 and a letter.
const ModifiedCodes* keypad_key(char final) {
    switch (final) {
        case 'p':
            return &insert;
        case 'q':
            return &end;
        case 'r':
            return &down;
        case 's':
            return &page_down;
        case 't':
            return &left;
        case 'u':
            return &keypad_centre;
        case 'v':
            return &right;
        case 'w':
            return &home;
        case 'x':
            return &up;
        case 'y':
            return &page_up;
        case 'n':
            return &del;
    }
    return nullptr;
}

// The keypad's own characters, which NumLock does not change on the PC.
PcKey keypad_character(char final) {
    constexpr std::string_view finals = "MjkmolX";
    constexpr std::string_view characters = "\r*+-/,=";
    size_t at = finals.find(final);
    return at == std::string_view::npos ? PcKey{} : plain_key(static_cast<uint8_t>(characters[at]));
}

// rxvt's arrows with Shift (CSI a-d) and with Ctrl (SS3 a-d).
const ModifiedCodes* rxvt_arrow(char final) {
    switch (final) {
        case 'a':
            return &up;
        case 'b':
            return &down;
        case 'c':
            return &right;
        case 'd':
            return &left;
    }
    return nullptr;
}

PcKey key_or_unknown(const ModifiedCodes* codes, int modifier) {
    return codes != nullptr ? modified(*codes, modifier) : unknown_key;
}

// sequence: '[', the parameters and the final byte.
PcKey decode_csi(std::string_view sequence) {
    char final = sequence.back();
    if (sequence.size() == 3 && sequence[1] == '[' && final >= 'A' && final <= 'E')
        return extended_key(function_keys[final - 'A'].alone);  // the Linux console's F1-F5
    Parameters parameters = parameters_of(sequence.substr(1, sequence.size() - 2));
    if (!parameters.plain) return unknown_key;
    const std::vector<int>& values = parameters.values;
    int first = values.empty() ? 0 : values[0];
    int modifier = values.size() > 1 ? values[1] : 1;
    switch (final) {
        case '~':
            return key_or_unknown(numbered_key(first), modifier);
        case '$':
            return key_or_unknown(numbered_key(first), modifier_shift);
        case '^':
            return key_or_unknown(numbered_key(first), modifier_ctrl);
        case '@':
            return key_or_unknown(numbered_key(first), modifier_ctrl_shift);
        case 'Z':
            return values.empty() ? extended_key(shift_tab) : unknown_key;
    }
    if (values.empty()) {
        if (const ModifiedCodes* arrow = rxvt_arrow(final)) return modified(*arrow, modifier_shift);
    }
    if (values.empty() || first == 1) return key_or_unknown(lettered_key(final), modifier);
    return unknown_key;
}

// sequence: 'O', an optional modifier (old xterms: O2A or O1;2A) and the final byte.
PcKey decode_ss3(std::string_view sequence) {
    char final = sequence.back();
    Parameters parameters = parameters_of(sequence.substr(1, sequence.size() - 2));
    if (!parameters.plain) return unknown_key;
    int modifier = parameters.values.empty() ? 1 : parameters.values.back();
    if (const ModifiedCodes* codes = lettered_key(final)) return modified(*codes, modifier);
    if (const ModifiedCodes* codes = keypad_key(final)) return modified(*codes, modifier);
    if (const ModifiedCodes* arrow = rxvt_arrow(final)) return modified(*arrow, modifier_ctrl);
    PcKey character = keypad_character(final);
    return character.length > 0 ? character : unknown_key;
}

// Under kitty's keyboard protocol a sequence also tells the lock state, and
// a release is no key.
PcKey decode_csi_of(KeyDecoder& decoder) {
    KittyKeyEvent event;
    if (!decoder.kitty_keys || !kitty_key_event(decoder.sequence, decoder.caps_lock, event))
        return decode_csi(decoder.sequence);
    decoder.caps_lock = event.caps_lock;
    if (!event.press) return {};
    return event.legacy.empty() ? event.key : decode_csi(event.legacy);
}

void emit(DecodedKeys& out, PcKey key) {
    if (key.length > 0 && out.count < static_cast<int>(out.keys.size())) out.keys[out.count++] = key;
}

void finish(KeyDecoder& decoder, DecodedKeys& out, PcKey key) {
    emit(out, key);
    decoder.state = State::idle;
    decoder.sequence.clear();
}

// A report the program has no use for is no key at all; a malformed one, one no set holds.
void finish_mouse(KeyDecoder& decoder, DecodedKeys& out, const MouseReport& report) {
    if (report.event) out.mouse = *report.event;
    finish(decoder, out, report.event ? mouse_key : report.malformed ? unknown_key : PcKey{});
}

void start_escape(KeyDecoder& decoder, int64_t now_ms) {
    decoder.state = State::escape;
    decoder.escape_ms = now_ms;
    decoder.sequence.clear();
}

// An unfinished sequence that can no longer grow: ESC alone is ESC; ESC and
// only the introducer, Alt and that character; anything longer, no key.
PcKey cut_short(const KeyDecoder& decoder) {
    if (decoder.state == State::escape) return plain_key(escape_character);
    if (decoder.state != State::mouse_report && decoder.sequence.size() == 1)
        return alt_key(static_cast<uint8_t>(decoder.sequence[0]));
    return unknown_key;
}

void step(KeyDecoder& decoder, uint32_t c, int64_t now_ms, DecodedKeys& out);

// The bytes of a character that something else cut short.
void end_partial(KeyDecoder& decoder, int64_t now_ms, DecodedKeys& out) {
    if (decoder.partial.empty()) return;
    decoder.partial.clear();
    step(decoder, invalid_character, now_ms, out);
}

// A character left unfinished is one key no set holds, whatever it came in.
void end_if_late(KeyDecoder& decoder, DecodedKeys& out, int64_t now_ms) {
    if (!decoder_waiting(decoder) || now_ms < decoder_deadline(decoder)) return;
    if (!decoder.partial.empty())
        end_partial(decoder, now_ms, out);
    else
        finish(decoder, out, cut_short(decoder));
}

// Within an answer to the questions of the start, after its introducer
// (ESC [ ? or ESC [ >).
void step_answer(KeyDecoder& decoder, uint32_t c, int64_t now_ms, DecodedKeys& out) {
    if (c >= 0x20 && c <= 0x3F) {
        if (decoder.sequence.size() <= longest_sequence) decoder.sequence += static_cast<char>(c);
        return;
    }
    bool ended = c <= 0x7E && ends_answer(std::string_view(decoder.sequence).substr(2), static_cast<char>(c));
    // The primary device attributes come last: the secondary ones (CSI >) first.
    if (ended && c == 'c' && decoder.sequence.starts_with("[?")) decoder.answers_to_come = false;
    finish(decoder, out, PcKey{});
    if (!ended) step(decoder, c, now_ms, out);
}

bool digits_only(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ends_sequence(const KeyDecoder& decoder, char c) {
    if (decoder.state == State::csi && decoder.sequence == "[" && c == '[') return false;  // ESC [ [ A-E
    if (decoder.state == State::csi && c == '$') return digits_only(decoder.sequence.substr(1));  // rxvt
    return c >= 0x40 && c <= 0x7E;
}

void step(KeyDecoder& decoder, uint32_t c, int64_t now_ms, DecodedKeys& out) {
    switch (decoder.state) {
        case State::idle:
            if (c == escape_character)
                start_escape(decoder, now_ms);
            else
                emit(out, pc_key_from_character(c));
            return;
        case State::escape:
            if (c == '[' || c == 'O') {
                decoder.state = c == '[' ? State::csi : State::ss3;
                decoder.sequence = static_cast<char>(c);
            } else if (c == escape_character) {
                // Two ESCs are two presses of ESC, never one lost.
                emit(out, plain_key(escape_character));
                start_escape(decoder, now_ms);
            } else {
                finish(decoder, out, alt_of(pc_key_from_character(c)));
            }
            return;
        case State::answer:
            step_answer(decoder, c, now_ms, out);
            return;
        case State::mouse_report:
            decoder.sequence += static_cast<char>(c);
            if (--decoder.report_bytes_left == 0) {
                const std::string& bytes = decoder.sequence;
                std::size_t at = bytes.size() - x10_report_bytes;
                finish_mouse(decoder, out,
                             x10_mouse_report(static_cast<unsigned char>(bytes[at]),
                                              static_cast<unsigned char>(bytes[at + 1]),
                                              static_cast<unsigned char>(bytes[at + 2])));
            }
            return;
        case State::csi:
        case State::ss3:
            break;
    }
    if (c < 0x20 || c > 0x7E) {
        // Not part of any sequence: what came so far is no key, and this starts afresh.
        finish(decoder, out, unknown_key);
        step(decoder, c, now_ms, out);
        return;
    }
    if (decoder.answers_to_come && decoder.state == State::csi && decoder.sequence == "[" &&
        (c == '?' || c == '>')) {
        decoder.state = State::answer;
        decoder.sequence += static_cast<char>(c);
        return;
    }
    bool complete = ends_sequence(decoder, static_cast<char>(c));
    if (decoder.sequence.size() <= longest_sequence) decoder.sequence += static_cast<char>(c);
    if (!complete) return;
    if (decoder.sequence.size() > longest_sequence) {
        finish(decoder, out, unknown_key);
    } else if (decoder.state == State::csi && decoder.sequence == "[M") {
        decoder.state = State::mouse_report;
        decoder.report_bytes_left = x10_report_bytes;
    } else if (MouseReport report = sgr_mouse_report(decoder.sequence); report.is_report) {
        finish_mouse(decoder, out, report);
    } else {
        finish(decoder, out,
               decoder.state == State::csi ? decode_csi_of(decoder) : decode_ss3(decoder.sequence));
    }
}

enum class Assembly : uint8_t { unfinished, whole, invalid };

// What the locale's encoding makes of the bytes so far of one character.
Assembly assemble(const std::string& bytes, uint32_t& character) {
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
    if (used == static_cast<std::size_t>(-2))
        return bytes.size() < MB_LEN_MAX ? Assembly::unfinished : Assembly::invalid;
    if (used == static_cast<std::size_t>(-1)) return Assembly::invalid;
    character = static_cast<uint32_t>(wide);
    return Assembly::whole;
}

// The byte added to the character begun; false, and the byte left out, when
// it cannot continue it.
bool add_to_partial(KeyDecoder& decoder, uint8_t byte, int64_t now_ms, DecodedKeys& out) {
    if (decoder.partial.empty()) decoder.partial_ms = now_ms;
    decoder.partial += static_cast<char>(byte);
    uint32_t character = 0;
    Assembly assembly = assemble(decoder.partial, character);
    if (assembly == Assembly::unfinished) return true;
    if (assembly == Assembly::invalid && decoder.partial.size() > 1) {
        decoder.partial.pop_back();
        return false;
    }
    decoder.partial.clear();
    step(decoder, assembly == Assembly::whole ? character : invalid_character, now_ms, out);
    return true;
}

}  // namespace

DecodedKeys decode_byte(KeyDecoder& decoder, uint8_t byte, int64_t now_ms) {
    DecodedKeys out;
    end_if_late(decoder, out, now_ms);
    // An X10 mouse report's bytes are numbers, not text.
    if (decoder.state == State::mouse_report) {
        step(decoder, byte, now_ms, out);
    } else if (!add_to_partial(decoder, byte, now_ms, out)) {
        end_partial(decoder, now_ms, out);
        add_to_partial(decoder, byte, now_ms, out);
    }
    return out;
}

DecodedKeys decode_character(KeyDecoder& decoder, uint32_t character, int64_t now_ms) {
    DecodedKeys out;
    end_if_late(decoder, out, now_ms);
    end_partial(decoder, now_ms, out);
    step(decoder, character, now_ms, out);
    return out;
}

DecodedKeys decode_key(KeyDecoder& decoder, PcKey key, int64_t now_ms) {
    DecodedKeys out;
    end_if_late(decoder, out, now_ms);
    end_partial(decoder, now_ms, out);
    switch (decoder.state) {
        case State::idle:
            emit(out, key);
            break;
        case State::escape:
            finish(decoder, out, alt_of(key));
            break;
        case State::mouse_report:
            if (--decoder.report_bytes_left == 0) finish(decoder, out, unknown_key);
            break;
        case State::answer:
            finish(decoder, out, PcKey{});
            emit(out, key);
            break;
        case State::csi:
        case State::ss3:
            finish(decoder, out, unknown_key);
            emit(out, key);
            break;
    }
    return out;
}

DecodedKeys decode_pause(KeyDecoder& decoder, int64_t now_ms) {
    DecodedKeys out;
    if (decoder.state == State::escape && decoder.partial.empty())
        finish(decoder, out, plain_key(escape_character));
    else
        end_if_late(decoder, out, now_ms);
    return out;
}

// An answer begun waits for its rest without a deadline.
bool decoder_waiting(const KeyDecoder& decoder) {
    return (decoder.state != State::idle && decoder.state != State::answer) || !decoder.partial.empty();
}

// A character begun is awaited first: the sequence it is in goes on after it.
int64_t decoder_deadline(const KeyDecoder& decoder) {
    return (decoder.partial.empty() ? decoder.escape_ms : decoder.partial_ms) + escape_delay_ms;
}
