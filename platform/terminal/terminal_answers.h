// What a terminal answers, at start, to the questions about its keyboard:
// whether it speaks kitty's keyboard protocol (CSI ? u), how it sends Alt
// (xterm's mode 1036, asked with DECRQM), and its primary device attributes
// (CSI c), which every terminal answers last; where TERM names a screen, also
// the secondary ones (CSI > c), by which GNU screen tells itself from tmux.
// Pure: the bytes are handed in.
#pragma once

#include <string>
#include <string_view>

// The questions, in the order their answers come.
constexpr std::string_view keyboard_questions = "\x1b[?u\x1b[?1036$p\x1b[c";
// GNU screen holds a lone ESC back while it reports the mouse. It names
// itself TERM=screen..., as tmux may too; only its answer here tells them apart.
constexpr std::string_view identity_question = "\x1b[>c";

// The questions for the terminal TERM names.
std::string start_questions(std::string_view term);

// unknown: no answer; fixed: not recognised, or reset for good.
enum class ModeState { unknown, set, reset, fixed };

struct TerminalAnswers {
    bool keyboard_protocol = false;
    ModeState alt_sends_escape = ModeState::unknown;
    bool complete = false;    // the device attributes came: nothing more will
    bool gnu_screen = false;  // the secondary attributes name it (83, 'S')
    std::string typed;        // whatever else came: keys typed meanwhile
};

// Whether a final byte ends an answer whose parameters and intermediates,
// after CSI ? or CSI >, are `body`.
bool ends_answer(std::string_view body, char final);

// All the bytes read since the questions were sent.
TerminalAnswers read_answers(std::string_view bytes);
