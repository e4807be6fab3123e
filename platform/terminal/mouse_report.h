// The mouse as xterm and its kin report it: asked for with mode 1000 (press
// and release) in the SGR form of mode 1006 (CSI < button ; column ; row M,
// m for a release), and read back from those reports or from the older X10
// form (CSI M and three bytes), which a terminal without SGR sends instead.
// No input or output of its own.
#pragma once

#include <optional>
#include <string_view>

#include "platform/platform.h"

inline constexpr std::string_view mouse_reporting_on = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view mouse_reporting_off = "\x1b[?1006l\x1b[?1000l";

// Whether the terminal can report the mouse: its description names the
// mouse's key (kmous) or the way to ask for it (XM), or it is of the xterm family.
bool terminal_reports_mouse(bool has_kmous, bool has_xm, std::string_view term);

// A report's position is the window's, 1-based; the event is given there,
// 0-based, for the caller to place on the screen.
struct MouseReport {
    bool is_report = false;           // the sequence is a mouse report at all
    std::optional<MouseEvent> event;  // none for one the program has no use for, or a malformed one
    bool malformed = false;
};

// sequence: what followed the ESC, '[' to the final byte.
MouseReport sgr_mouse_report(std::string_view sequence);
// The three bytes after CSI M.
MouseReport x10_mouse_report(unsigned char button, unsigned char column, unsigned char row);
