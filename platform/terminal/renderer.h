// What to send a terminal so that it shows video memory: only the cells that
// changed, in as few bytes as the terminal's own strings allow. No terminal
// of its own: its strings and facts come in a record, read from its
// description once, and the bytes are appended to a string for the caller
// to send.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/colour_map.h"

// How the terminal shows a CP437 code: the bytes, in its line set or not;
// a blank shows its background only.
struct Glyph {
    std::string bytes;
    bool line_set = false;
    bool blank = false;
};

// A string of the terminal with its parameters filled in; empty when the
// terminal lacks it.
using FilledString = std::function<std::string(int first, int second)>;

// What the renderer needs of a terminal: its strings, how its margin
// behaves, and how it shows each CP437 code and each attribute.
struct TerminalStrings {
    std::string sgr0, bold, reverse, line_set_on, line_set_off, cursor_hidden, cursor_shown, clear, left_one,
        right_one, up_one, reverse_off;
    std::array<std::string, 256> foreground, background;
    // To a row and column; to a column; right, left, up and down by a count;
    // the rows a newline scrolls.
    FilledString jump, to_column, right_by, left_by, up_by, down_by, scroll_region;
    bool sgr0_ends_line_set = false;
    bool margin_keeps_row = true;    // writing a row's last cell leaves the cursor on the row
    bool back_colour_erase = false;  // a clear takes the pen's background (bce)
    ColourDepth depth = ColourDepth::monochrome;
    std::array<Glyph, 256> glyphs;    // by CP437 code
    std::array<CellLook, 256> looks;  // by attribute
};

// What the terminal is set to: unknown after anything not sent from here.
struct Pen {
    bool known = false;
    CellLook look;
    bool line_set = false;
    bool line_set_known = false;
};

enum class CursorState { unknown, hidden, visible };

// The terminal as the bytes sent to it left it.
struct TerminalState {
    std::array<VideoCell, screen_rows * screen_cols> shown{};
    Pen pen;
    int at_row = -1;  // the terminal's cursor, -1 when unknown
    int at_col = -1;
    CursorState cursor = CursorState::unknown;
};

struct WindowSize {
    int rows = 0;
    int cols = 0;
};

// What the terminal should show: video memory, and the cursor on the focus
// (platform.h), where screen readers and braille displays that follow the
// cursor find what the player's attention is on, shown or hidden.
struct WantedScreen {
    const VideoCell* cells = nullptr;  // screen_rows x screen_cols
    int focus_row = 0;
    int focus_col = 0;
    bool cursor_hidden = false;  // by its shape
};

// The screen's cell (0-based) at a 0-based position of the window, where the
// screen is shown centred; false off the screen.
bool screen_cell_at(WindowSize window, int y, int x, int& row, int& col);

// After a resize, a stop or anything else not sent from here.
void forget_the_terminal(TerminalState& terminal);

// The screen centred in the window, each cell that the terminal does not
// already show alike (every cell, after clearing the window and painting
// the margins around the screen black, when `everything`), and then the
// cursor back on the focus, in the same bytes.
void render_screen(std::string& out, TerminalState& terminal, const TerminalStrings& strings,
                   WindowSize window, const WantedScreen& wanted, bool everything);

// A cleared window with the lines centred in it, cut to its width, and no cursor.
void render_notice(std::string& out, TerminalState& terminal, const TerminalStrings& strings,
                   WindowSize window, const std::array<std::string, 2>& lines);
