// What the program needs of a terminal type: moving the cursor anywhere and
// clearing the screen.
#pragma once

#include <string>

struct TerminalFit {
    bool known = false;  // terminfo describes TERM
    bool moves_cursor = false;
    bool clears_screen = false;
};

// Whether tigetstr() found the capability: it answers null when the terminal
// lacks it and (char*)-1 when the name is no string capability.
inline bool terminfo_found(const char* text) {
    return text != nullptr && text != reinterpret_cast<const char*>(-1);
}

// Of the terminal type named by TERM, for a terminal on output_fd.
TerminalFit terminal_fit(int output_fd);

// What it lacks, in the user's words ("no puede mover el cursor ni borrar la
// pantalla"); empty when nothing is missing.
std::string terminal_unfit_reason(const TerminalFit& fit);
