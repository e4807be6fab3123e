/*
 * Sorts the bytes a terminal sends at start into answers and typed keys. read_answers walks the
 * buffer once and hands each finished ESC [ ? or ESC [ > sequence to take_answer, which records
 * what it recognises and drops the rest. No state is kept between calls, so later bytes have to be
 * joined to the earlier ones and the whole read again.
 */
#include "platform/terminal/terminal_answers.h"

namespace {

constexpr std::string_view alt_mode_prefix = "1036;";
constexpr std::string_view gnu_screen_prefix = "83;";

bool digits_only(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// DECRQM's answer: 0 not recognised, 1 set, 2 reset, 3 and 4 the same for good.
ModeState mode_state(std::string_view value) {
    if (value == "1" || value == "3") return ModeState::set;
    if (value == "2") return ModeState::reset;
    return ModeState::fixed;
}

void take_answer(TerminalAnswers& answers, char marker, std::string_view body, char final) {
    // Secondary attributes also end in c, so they return here before they could set complete.
    if (marker == '>') {
        if (final == 'c' && body.starts_with(gnu_screen_prefix)) answers.gnu_screen = true;
        return;
    }
    if (final == 'u' && digits_only(body)) answers.keyboard_protocol = true;
    if (final == 'c') answers.complete = true;
    // For 1036;2$ the prefix takes 5 of the 7 characters and the $ one, leaving "2": reset.
    if (final == 'y' && body.starts_with(alt_mode_prefix) && body.ends_with('$'))
        answers.alt_sends_escape =
            mode_state(body.substr(alt_mode_prefix.size(), body.size() - 1 - alt_mode_prefix.size()));
}

}  // namespace

std::string start_questions(std::string_view term) {
    std::string questions(term.starts_with("screen") ? identity_question : "");
    return questions.append(keyboard_questions);
}

TerminalAnswers read_answers(std::string_view bytes) {
    TerminalAnswers answers;
    size_t at = 0;
    while (at < bytes.size()) {
        // Every answer is ESC [ ? ... or ESC [ > ..., ended by a final byte.
        if (bytes.substr(at).starts_with("\x1b[?") || bytes.substr(at).starts_with("\x1b[>")) {
            size_t end = at + 3;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
            // A sequence cut off before its final byte goes to typed, byte by byte.
            if (end < bytes.size()) {
                take_answer(answers, bytes[at + 2], bytes.substr(at + 3, end - at - 3), bytes[end]);
                at = end + 1;
                continue;
            }
        }
        answers.typed += bytes[at++];
    }
    return answers;
}
