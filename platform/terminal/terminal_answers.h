// What a terminal answers, at start, to the questions about its keyboard:
// whether it speaks kitty's keyboard protocol (CSI ? u), how it sends Alt
// (xterm's mode 1036, asked with DECRQM), and its primary device attributes
// (CSI c), which every terminal answers last. Pure: the bytes are handed in.
#pragma once

#include <string>
#include <string_view>

// The questions, in the order their answers come.
constexpr std::string_view keyboard_questions = "\x1b[?u\x1b[?1036$p\x1b[c";

// unknown: no answer; fixed: not recognised, or reset for good.
enum class ModeState { unknown, set, reset, fixed };

struct TerminalAnswers {
    bool keyboard_protocol = false;
    ModeState alt_sends_escape = ModeState::unknown;
    bool complete = false;  // the device attributes came: nothing more will
    std::string typed;      // whatever else came: keys typed meanwhile
};

// All the bytes read since the questions were sent.
TerminalAnswers read_answers(std::string_view bytes);
