// Video memory, the cursor and the video mode, and presenting them: the 80x25
// screen centred in the window, only what changed sent to the terminal.
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/glyph_fallback.h"
#include "platform/terminal/terminal_session.h"

namespace {

// What video_mode_get() reports until the program changes mode: the shell's
// own screen, which is no BIOS mode.
constexpr uint8_t found_video_mode = 0xFF;
constexpr uint8_t text_mode = 3;
constexpr int cell_count = screen_rows * screen_cols;

VideoCell memory[cell_count];
VideoCell shown[cell_count];  // what the terminal shows now
uint8_t mode = found_video_mode;
int cursor_row = 0;
int cursor_col = 0;
uint8_t cursor_start =
    cursor_shape_normal.start_line;  // a terminal shows one cursor shape: only hidden or not matters
bool too_small = false;

struct Look {
    attr_t attributes = A_NORMAL;
    short pair = 0;
};

Look look_for(uint8_t attribute) {
    Look look;
    terminal::Colours colours = terminal::colours();
    if (colours == terminal::Colours::none) {
        // Without colours: a background shows as reverse video, brightness as bold.
        if ((attribute & attr_background_mask) != 0) look.attributes |= A_REVERSE;
        if ((attribute & attr_intensity_bit) != 0) look.attributes |= A_BOLD;
        return look;
    }
    bool sixteen = colours == terminal::Colours::sixteen;
    CursesColour colour = curses_colour_for(attribute, sixteen);
    look.pair = static_cast<short>(colour_pair_number(colour, sixteen));
    if (colour.bold) look.attributes |= A_BOLD;
    return look;
}

// Glyphs the terminal would draw wider than one cell take their fallback.
bool fits_one_cell(uint8_t code) {
    static const auto widths = [] {
        std::array<bool, 256> fits{};
        for (int c = 0; c < 256; ++c) fits[c] = wcwidth(static_cast<wchar_t>(cp437_glyphs[c])) == 1;
        return fits;
    }();
    return widths[code];
}

int screen_top() { return (LINES - screen_rows) / 2; }
int screen_left() { return (COLS - screen_cols) / 2; }

void draw_cell(int index, VideoCell cell) {
    int y = screen_top() + index / screen_cols;
    int x = screen_left() + index % screen_cols;
    Look look = look_for(cell.attr);
    if (terminal::utf8() && fits_one_cell(cell.ch)) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437_glyphs[cell.ch]), L'\0'};
        cchar_t wide{};
        setcchar(&wide, text, look.attributes, look.pair, nullptr);
        mvwadd_wch(stdscr, y, x, &wide);
        return;
    }
    FallbackGlyph glyph = fallback_glyphs[cell.ch];
    chtype ch = glyph.line_set ? NCURSES_ACS(glyph.ch) : static_cast<unsigned char>(glyph.ch);
    mvwaddch(stdscr, y, x, ch | look.attributes | COLOR_PAIR(look.pair));
}

void draw_notice() {
    std::string lines[] = {"Brincaldo necesita una ventana de al menos 80x25",
                           "(ahora es de " + std::to_string(COLS) + "x" + std::to_string(LINES) + ")"};
    int top = (LINES - 2) / 2;
    for (int i = 0; i < 2; ++i) {
        int y = top + i;
        if (y < 0 || y >= LINES) continue;
        int width = std::min(static_cast<int>(lines[i].size()), COLS);
        mvwaddnstr(stdscr, y, std::max(0, (COLS - width) / 2), lines[i].c_str(), width);
    }
}

// True if the window changed size.
bool follow_window_size() {
    winsize size{};
    bool changed = false;
    if (ioctl(terminal::output_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
        resize_term(size.ws_row, size.ws_col);
        changed = true;
    }
    too_small = LINES < screen_rows || COLS < screen_cols;
    return changed;
}

void repaint_everything() {
    werase(stdscr);
    clearok(curscr, TRUE);
    if (too_small) {
        draw_notice();
        return;
    }
    for (int i = 0; i < cell_count; ++i) draw_cell(i, memory[i]);
    std::copy(std::begin(memory), std::end(memory), shown);
}

// True if any cell changed.
bool draw_changes() {
    if (too_small) return false;
    bool drew = false;
    for (int i = 0; i < cell_count; ++i) {
        if (memory[i].ch == shown[i].ch && memory[i].attr == shown[i].attr) continue;
        draw_cell(i, memory[i]);
        shown[i] = memory[i];
        drew = true;
    }
    return drew;
}

bool cursor_shows() {
    bool on_screen =
        cursor_row >= 0 && cursor_row < screen_rows && cursor_col >= 0 && cursor_col < screen_cols;
    return !too_small && on_screen && (cursor_start & cursor_hidden_bit) == 0;
}

void update_terminal() {
    bool repaint = terminal::repaint_pending != 0;
    terminal::repaint_pending = 0;
    if (terminal::resume_pending) {
        terminal::resume_pending = 0;
        terminal::reenter_after_stop();
        repaint = true;
    }
    if (terminal::resize_pending || too_small) {
        terminal::resize_pending = 0;
        bool was_too_small = too_small;
        repaint = follow_window_size() || repaint || was_too_small != too_small;
    }
    bool drew = repaint || draw_changes();
    if (repaint) repaint_everything();
    bool visible = cursor_shows();
    if (visible) wmove(stdscr, screen_top() + cursor_row, screen_left() + cursor_col);
    // Hidden while cells are sent, so it never runs across the screen.
    if (drew || !visible) curs_set(0);
    wrefresh(stdscr);
    if (visible) curs_set(1);
}

}  // namespace

namespace terminal {

void present() {
    if (active()) with_signals_held(update_terminal);
}

bool window_too_small() { return too_small; }

}  // namespace terminal

VideoCell* video_memory() { return memory; }

void hw_cursor_set_position(int row, int col) {
    cursor_row = row;
    cursor_col = col;
}

void hw_cursor_set_shape(uint8_t start_line, uint8_t) { cursor_start = start_line; }

uint8_t video_mode_get() { return mode; }

// Any mode but the found one is the 80x25 colour text this screen has.
void video_mode_set(uint8_t new_mode) {
    if (new_mode == found_video_mode) {
        terminal::leave();
        mode = found_video_mode;
        return;
    }
    terminal::enter();
    mode = text_mode;
    std::fill(std::begin(memory), std::end(memory), VideoCell{});
    cursor_row = cursor_col = 0;
    hw_cursor_set_shape(cursor_shape_normal);
    terminal::repaint_pending = 1;
    terminal::resize_pending = 1;
}
