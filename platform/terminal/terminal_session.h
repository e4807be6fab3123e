// The terminal while curses runs it: shared by the files of this platform.
#pragma once

#include <csignal>

namespace terminal {

enum class Colours { none, eight, sixteen };

// Raised by signal handlers; the next present acts on them.
extern volatile std::sig_atomic_t resize_pending;
extern volatile std::sig_atomic_t resume_pending;   // back from a stop: take the terminal again
extern volatile std::sig_atomic_t repaint_pending;  // what the terminal shows is unknown

// Whether curses holds the terminal.
bool active();
// Takes the terminal: starts curses the first time, comes back to it after.
void enter();
// Gives the terminal back as it was found. Idempotent.
void leave();
// After a stop, which gave the terminal back behind curses' back.
void reenter_after_stop();

int input_fd();
int output_fd();
bool utf8();
Colours colours();

// Curses output runs with the signals that restore or stop the program held
// back, so that their own restoring never lands inside a half-sent sequence.
void hold_signals();
void release_signals();
template <typename Action>
void with_signals_held(Action action) {
    hold_signals();
    action();
    release_signals();
}

// Brings the terminal up to date with video memory and the cursor.
void present();
// Whether the window is below 80x25 and shows a notice instead of the screen.
bool window_too_small();

}  // namespace terminal
