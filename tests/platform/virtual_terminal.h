// A small terminal to play the renderer's bytes on: the ECMA-48 and VT100
// controls of the test's terminal strings, the right margin in its three
// kinds, the line set and scrolling. A byte it cannot read is noted as an
// error, so that bytes a real terminal would read otherwise show up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/colour_map.h"

// Writing a row's last cell: the cursor waits there to wrap (xenl), goes to
// the next row at once (am alone) or stays, the next character overwriting it.
enum class Margin { waits, wraps, stays };

struct TerminalCell {
    std::string text = " ";  // the bytes of one character
    bool line_set = false;
    CellLook look;  // the rendition it was written in
};

struct VirtualTerminal {
    int rows = 0;
    int cols = 0;
    Margin margin = Margin::waits;
    bool utf8 = true;               // else one byte a character
    bool back_colour_erase = true;  // erased cells take the rendition's background, else the default
    std::vector<TerminalCell> cells;
    int row = 0;
    int col = 0;
    bool wrap_pending = false;
    int scroll_top = 0;
    int scroll_bottom = 0;
    CellLook rendition;
    bool line_set = false;
    bool cursor_visible = true;
    std::string errors;
};

VirtualTerminal virtual_terminal(int rows, int cols, Margin margin, bool utf8);
void play(VirtualTerminal& terminal, std::string_view bytes);
const TerminalCell& cell_at(const VirtualTerminal& terminal, int row, int col);
