// Video memory, the cursor and the video mode, and presenting them through
// the renderer, with the terminal's strings read from terminfo. Curses is not
// asked to draw: its updates end by setting the colours back, bytes sent
// after every update for nothing.
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>
#include <string>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/glyph_fallback.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_session.h"

namespace {

// What video_mode_get() reports until the program changes mode: the shell's
// own screen, which is no BIOS mode.
constexpr uint8_t found_video_mode = 0xFF;
constexpr uint8_t text_mode = 3;
constexpr int cell_count = screen_rows * screen_cols;
// Row 24 is never written, so a window of 24 rows shows all there is.
constexpr int rows_needed = screen_rows - 1;

VideoCell memory[cell_count];
uint8_t mode = found_video_mode;
int focus_row = 0;
int focus_col = 0;
uint8_t cursor_start =
    cursor_shape_normal.start_line;  // a terminal shows one cursor shape: only hidden or not matters

int window_rows = 0;
int window_cols = 0;
bool too_small = false;

bool prepared = false;
TerminalStrings strings;
TerminalState terminal_now;

// Glyphs the terminal would draw wider than one cell take their fallback.
bool fits_one_cell(uint8_t code) { return wcwidth(static_cast<wchar_t>(cp437_glyphs[code])) == 1; }

// The character in the locale's encoding; empty where that has none.
std::string in_locale(char32_t character) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
    return length == static_cast<std::size_t>(-1) ? std::string() : std::string(bytes, length);
}

Glyph glyph_for(uint8_t code) {
    Glyph glyph;
    glyph.blank = cp437_glyphs[code] == U' ' || cp437_glyphs[code] == U'\u00A0';
    if (terminal::utf8() && fits_one_cell(code)) {
        append_utf8(glyph.bytes, cp437_glyphs[code]);
        return glyph;
    }
    // Another encoding (Latin-1's ñ, á, ¿) draws what it has as itself.
    if (!terminal::utf8() && fits_one_cell(code)) {
        glyph.bytes = in_locale(cp437_glyphs[code]);
        if (!glyph.bytes.empty()) return glyph;
    }
    FallbackGlyph fallback = fallback_glyphs[code];
    if (!fallback.line_set) {
        glyph.bytes = fallback.ch;
        return glyph;
    }
    // Curses knows which letter of the terminal's line set draws each piece,
    // and a plain look-alike where it has none.
    chtype piece = NCURSES_ACS(fallback.ch);
    bool in_line_set = (piece & A_ALTCHARSET) != 0;
    glyph.line_set = in_line_set && !strings.line_set_on.empty();
    glyph.bytes = static_cast<char>(piece & A_CHARTEXT);
    // A line set the terminal names but cannot switch to.
    if (in_line_set && !glyph.line_set)
        glyph.bytes = fallback.ch == 'q' ? '-' : fallback.ch == 'x' ? '|' : '+';
    return glyph;
}

FilledString filled(const char* name) {
    return [name](int first, int second) { return terminal::capability(name, first, second); };
}

void prepare() {
    using terminal::capability;
    strings.sgr0 = capability("sgr0");
    strings.bold = capability("bold");
    strings.reverse = capability("rev");
    strings.line_set_on = capability("smacs");
    strings.line_set_off = capability("rmacs");
    strings.cursor_hidden = capability("civis");
    // A cursor shown normally may stop blinking (xterm): the style follows.
    strings.cursor_shown = capability("cnorm") + terminal::cursor_style();
    strings.clear = capability("clear");
    strings.left_one = capability("cub1");
    strings.right_one = capability("cuf1");
    strings.up_one = capability("cuu1");
    strings.jump = filled("cup");
    strings.to_column = filled("hpa");
    strings.right_by = filled("cuf");
    strings.left_by = filled("cub");
    strings.up_by = filled("cuu");
    strings.down_by = filled("cud");
    strings.scroll_region = filled("csr");
    // Leaving standout leaves reverse video where standout is reverse video.
    if (capability("smso") == strings.reverse) strings.reverse_off = capability("rmso");
    strings.sgr0_ends_line_set =
        !strings.line_set_off.empty() && strings.sgr0.find(strings.line_set_off) != std::string::npos;
    strings.margin_keeps_row = !terminal::has_flag("am") || terminal::has_flag("xenl");
    strings.back_colour_erase = terminal::has_flag("bce");
    ColourDepth depth = terminal::colour_depth();
    strings.depth = depth;
    for (int colour = 0; colour < 256; ++colour) {
        if (depth == ColourDepth::monochrome) break;
        strings.foreground[colour] = capability("setaf", colour);
        strings.background[colour] = capability("setab", colour);
    }
    for (int code = 0; code < 256; ++code) {
        strings.glyphs[code] = glyph_for(static_cast<uint8_t>(code));
        strings.looks[code] = cell_look(static_cast<uint8_t>(code), depth);
    }
    prepared = true;
}

void follow_window_size() {
    winsize size{};
    int rows = window_rows, cols = window_cols;
    if (ioctl(terminal::output_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        cols = size.ws_col;
    } else if (rows == 0) {
        rows = std::max(tigetnum("lines"), 0);
        cols = std::max(tigetnum("cols"), 0);
    }
    window_rows = rows;
    window_cols = cols;
    too_small = window_rows < rows_needed || window_cols < screen_cols;
}

std::array<std::string, 2> notice_lines() {
    return {"Brincaldo necesita una ventana de al menos 80x24",
            "(ahora es de " + std::to_string(window_cols) + "x" + std::to_string(window_rows) + ")"};
}

bool take(volatile std::sig_atomic_t& flag) {
    bool was = flag != 0;
    flag = 0;
    return was;
}

void update_terminal() {
    if (!prepared) prepare();
    bool repaint = take(terminal::repaint_pending);
    if (take(terminal::resume_pending)) {
        terminal::take_back_after_stop();
        repaint = true;
    }
    // A terminal may have cut or moved what it showed even when the window
    // ends at the size it had.
    if (take(terminal::resize_pending)) {
        follow_window_size();
        repaint = true;
    }
    if (repaint) forget_the_terminal(terminal_now);
    WindowSize window{window_rows, window_cols};
    std::string out;
    if (too_small) {
        if (repaint) render_notice(out, terminal_now, strings, window, notice_lines());
    } else {
        WantedScreen wanted{memory, focus_row, focus_col, (cursor_start & cursor_hidden_bit) != 0};
        render_screen(out, terminal_now, strings, window, wanted, repaint);
    }
    terminal::send(out);
}

}  // namespace

namespace terminal {

void present() {
    if (active()) update_terminal();
}

bool window_too_small() { return too_small; }

bool screen_cell_at(int y, int x, int& row, int& col) {
    return !too_small && ::screen_cell_at({window_rows, window_cols}, y, x, row, col);
}

}  // namespace terminal

VideoCell* video_memory() { return memory; }

void video_present() {
    terminal::present();
    // Slow work follows, which reads no key.
    terminal::watch_keys_while_busy();
}

// The terminal's cursor stands on the focus instead, which is where the
// program's cursor is whenever it is shown.
void hw_cursor_set_position(int, int) {}

void focus_set(int row, int col, std::string_view) {
    focus_row = row;
    focus_col = col;
}

void hw_cursor_set_shape(uint8_t start_line, uint8_t) { cursor_start = start_line; }

uint8_t video_mode_get() { return mode; }

// Any mode but the found one is the 80x25 colour text this screen has.
void video_mode_set(uint8_t new_mode) {
    if (new_mode == found_video_mode) {
        terminal::wait_for_mouse_release();
        terminal::leave();
        mode = found_video_mode;
        return;
    }
    terminal::enter();
    mode = text_mode;
    std::fill(std::begin(memory), std::end(memory), VideoCell{});
    focus_row = focus_col = 0;
    hw_cursor_set_shape(cursor_shape_normal);
    terminal::repaint_pending = 1;
    terminal::resize_pending = 1;
}
