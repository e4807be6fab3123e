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

}  // namespace

bool ends_answer(std::string_view body, char final) {
    return final == 'c' || final == 'u' || (final == 'y' && body.ends_with('$'));
}

namespace {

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
        // Every answer is ESC [ ? ... or ESC [ > ..., parameters and
        // intermediates ended by its final byte. One that another byte cuts
        // short came garbled: it is dropped, and that byte read afresh. One
        // the bytes end within is still coming, and goes to the keyboard,
        // which knows the rest of it for no key.
        if (bytes.substr(at).starts_with("\x1b[?") || bytes.substr(at).starts_with("\x1b[>")) {
            size_t end = at + 3;
            while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
            if (end == bytes.size()) {
                answers.typed += bytes.substr(at);
                break;
            }
            std::string_view body = bytes.substr(at + 3, end - at - 3);
            bool whole = ends_answer(body, bytes[end]);
            if (whole) take_answer(answers, bytes[at + 2], body, bytes[end]);
            at = whole ? end + 1 : end;
            continue;
        }
        answers.typed += bytes[at++];
    }
    return answers;
}
