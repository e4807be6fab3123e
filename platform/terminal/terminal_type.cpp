// Whether the terminal named by TERM can show the screen at all, asked of
// terminfo before anything is sent to it. Apart, for term.h's macros.
#include "platform/terminal/terminal_type.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace {

bool has_string(const char* name) {
    const char* text = tigetstr(name);
    return terminfo_found(text) && text[0] != '\0';
}

}  // namespace

TerminalFit terminal_fit(int output_fd) {
    int found = 0;
    if (setupterm(nullptr, output_fd, &found) != OK) return {};
    TerminalFit fit;
    fit.known = true;
    fit.moves_cursor = has_string("cup");
    fit.clears_screen = has_string("clear");
    del_curterm(cur_term);
    return fit;
}

std::string terminal_unfit_reason(const TerminalFit& fit) {
    if (fit.moves_cursor && fit.clears_screen) return {};
    std::string missing;
    if (!fit.moves_cursor) missing = "mover el cursor";
    if (!fit.clears_screen) missing += missing.empty() ? "borrar la pantalla" : " ni borrar la pantalla";
    return "no puede " + missing;
}
