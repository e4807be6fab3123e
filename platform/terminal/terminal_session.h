// The terminal while the program holds it: shared by the files of this platform.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

#include "platform/terminal/colour_map.h"

namespace terminal {

// Raised by signal handlers; the next present acts on them.
extern volatile std::sig_atomic_t resize_pending;
extern volatile std::sig_atomic_t resume_pending;   // back from a stop: take the terminal again
extern volatile std::sig_atomic_t repaint_pending;  // what the terminal shows is unknown

// Whether the program holds the terminal.
bool active();
// Takes the terminal: starts curses the first time, comes back to it after.
void enter();
// Gives the terminal back as it was found. Idempotent.
void leave();
// What came before the terminal's answers to the questions of the start:
// the keys typed meanwhile, every byte, to be read first; and whether the
// answers are still to come, among the keys. Taken once.
struct TypedAhead {
    std::string bytes;
    bool answers_to_come = false;
};
TypedAhead take_typed_ahead();
// After a stop, behind whose back the shell may have set the terminal its own way.
void take_back_after_stop();

int input_fd();
int output_fd();
bool utf8();
ColourDepth colour_depth();

// A terminfo string, without the padding that only curses' own output understands;
// empty when the terminal lacks it. The second form with its parameters filled in.
std::string capability(const char* name);
std::string capability(const char* name, int first, int second = 0);
bool has_flag(const char* name);
// The bytes that give the cursor the PC's style, a blinking block, on a
// terminal that can set it and give its own back; else empty.
const std::string& cursor_style();

// The monotonic clock, in nanoseconds.
int64_t now_ns();
// Time spent stopped (Ctrl-Z, SIGSTOP) since the start: the PC stood still then.
int64_t stopped_ns();
// The monotonic time at which the BIOS tick count reaches `tick`, as far as
// is known now (a later stop puts it off).
int64_t time_of_tick(int32_t tick);

// Sleeps until the terminal has input (when `for_input`), a signal has been
// handled or the monotonic deadline (now_ns(); negative for none) has come.
// The signals that stop the program or resize its window are held back
// outside these waits, so that their handlers never run inside an update;
// those that end it are not, so that it ends at once however long it works
// without waiting (the bytes that give the terminal back begin with CAN,
// which ends a sequence an update was sending). A hang-up or the
// end of input on the terminal ends the program. True if input is there.
bool wait(int64_t deadline_ns, bool for_input);
// Ends the program as a hang-up does: the terminal is gone.
[[noreturn]] void lost();

// Brings the terminal up to date with video memory and the cursor.
void present();
// Bytes for the terminal, sent whole.
void send(const std::string& bytes);
// Whether the window is below 80x24 and shows a notice instead of the screen.
bool window_too_small();
// The screen's cell at a 0-based position of the window; false off the screen.
bool screen_cell_at(int y, int x, int& row, int& col);

// Asks the terminal to report the mouse, where it can (not GNU screen, which
// then holds a lone ESC back), until leave(); it is switched off on every way
// out and on again after a stop.
bool mouse_on();
bool mouse_asked();
// Before reporting is switched off at the end: the release of a button
// still held, waited for a moment, so that it never reaches the shell.
void wait_for_mouse_release();

// The speaker of a Linux virtual console, if the terminal is one that lets
// the program sound it; else the terminal's bell. tone_off() is safe in a signal handler.
void tone_on(uint16_t hz);
void tone_off();

// Whether the Caps Lock state can be read here: from the key events of
// kitty's keyboard protocol, on a Linux virtual console, or from a keyboard
// lamp the program may read. Elsewhere it is always off.
bool caps_lock_readable();

// Whether the terminal speaks kitty's keyboard protocol, which the program
// then has it use: ESC and Caps Lock come in the key events.
bool keyboard_protocol();
// The Caps Lock state the protocol's last key event told.
bool caps_lock_of_keys();
// Under the protocol Ctrl-C, Ctrl-\ and Ctrl-Z come as keys, not as the
// characters the terminal driver turns into signals: their signal is raised
// here, and true returned, as the driver would.
bool raise_signal_of_key(uint8_t byte);

// While the program works without waiting (after video_present), the keys
// under the protocol: read meanwhile, their signals raised at once
// (keys_while_busy.cpp). Every read and wait of the terminal, and leave(),
// stops the watch first; what it read comes before anything read after.
void watch_keys_while_busy();
void stop_watching_keys();
std::string take_watched_bytes();
bool watched_bytes_waiting();

// Tells the keyboard that the program paused itself (delay_ms): the next
// key poll answers at once.
void note_pause();

}  // namespace terminal
