// Video memory, the cursor and the video mode, and presenting them: the
// screen centred in the window, and only the cells that changed sent, in as
// few bytes as the terminal's own strings allow. Curses is not asked to draw:
// its updates end by setting the colours back, bytes sent after every update
// for nothing.
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>
#include <string_view>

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
// Row 24 is never written, so a window of 24 rows shows all there is.
constexpr int rows_needed = screen_rows - 1;

VideoCell memory[cell_count];
VideoCell shown[cell_count];  // what the terminal shows now
uint8_t mode = found_video_mode;
int cursor_row = 0;
int cursor_col = 0;
uint8_t cursor_start =
    cursor_shape_normal.start_line;  // a terminal shows one cursor shape: only hidden or not matters

int window_rows = 0;
int window_cols = 0;
bool too_small = false;

// How the terminal shows a CP437 code: the bytes, in its line set or not;
// a blank shows its background only.
struct Glyph {
    std::string bytes;
    bool line_set = false;
    bool blank = false;
};

struct TerminalStrings {
    std::string sgr0, bold, reverse, line_set_on, line_set_off, cursor_hidden, cursor_shown, clear, left_one,
        right_one, up_one, reverse_off;
    std::array<std::string, 256> foreground, background;
    bool sgr0_ends_line_set = false;
    bool margin_keeps_row = true;  // writing a row's last cell leaves the cursor on the row
};

bool prepared = false;
ColourDepth colour_depth_now = ColourDepth::monochrome;
TerminalStrings strings;
std::array<Glyph, 256> glyphs;
std::array<CellLook, 256> looks;

// What the terminal is set to: unknown after anything not sent from here.
struct Pen {
    bool known = false;
    CellLook look;
    bool line_set = false;
    bool line_set_known = false;
};

enum class CursorState { unknown, hidden, visible };

Pen pen;
int at_row = -1;  // the terminal's cursor, -1 when unknown
int at_col = -1;
CursorState cursor_state = CursorState::unknown;
std::string out;  // the bytes of one update, sent at once

// Glyphs the terminal would draw wider than one cell take their fallback.
bool fits_one_cell(uint8_t code) { return wcwidth(static_cast<wchar_t>(cp437_glyphs[code])) == 1; }

Glyph glyph_for(uint8_t code) {
    Glyph glyph;
    glyph.blank = cp437_glyphs[code] == U' ' || cp437_glyphs[code] == U'\u00A0';
    if (terminal::utf8() && fits_one_cell(code)) {
        append_utf8(glyph.bytes, cp437_glyphs[code]);
        return glyph;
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
    // Leaving standout leaves reverse video where standout is reverse video.
    if (capability("smso") == strings.reverse) strings.reverse_off = capability("rmso");
    strings.sgr0_ends_line_set =
        !strings.line_set_off.empty() && strings.sgr0.find(strings.line_set_off) != std::string::npos;
    strings.margin_keeps_row = !terminal::has_flag("am") || terminal::has_flag("xenl");
    ColourDepth depth = terminal::colour_depth();
    colour_depth_now = depth;
    for (int colour = 0; colour < 256; ++colour) {
        if (depth == ColourDepth::monochrome) break;
        strings.foreground[colour] = capability("setaf", colour);
        strings.background[colour] = capability("setab", colour);
    }
    for (int code = 0; code < 256; ++code) {
        glyphs[code] = glyph_for(static_cast<uint8_t>(code));
        looks[code] = cell_look(static_cast<uint8_t>(code), depth);
    }
    prepared = true;
}

int rows_visible() { return std::min(window_rows, screen_rows); }
int screen_top() { return (window_rows - rows_visible()) / 2; }
int screen_left() { return (window_cols - screen_cols) / 2; }

// Whether the pen draws the cell as it should look. With colours, reverse
// video swaps the pen's two: light grey on black and black on light grey
// (the board's cursor) are then the same two colours. A blank shows its
// background only.
bool pen_draws(const Pen& with, VideoCell cell) {
    const CellLook& look = looks[cell.attr];
    bool blank = glyphs[cell.ch].blank;
    if (!with.known) return false;
    if (colour_depth_now == ColourDepth::monochrome)
        return with.look.reverse == look.reverse && (blank || with.look.bold == look.bold);
    const CellLook& p = with.look;
    // Bold brightens the pen's foreground, which reverse video shows as the background.
    if (p.reverse && p.bold) return false;
    int16_t shows_background = p.reverse ? p.foreground : p.background;
    int16_t shows_foreground = p.reverse ? p.background : p.foreground;
    if (shows_background != look.background) return false;
    return blank || (shows_foreground == look.foreground && p.bold == look.bold);
}

// Whether the terminal shows the two cells alike.
bool alike(VideoCell a, VideoCell b) {
    if (a.ch != b.ch) return false;
    const CellLook &first = looks[a.attr], &second = looks[b.attr];
    if (first == second) return true;
    return glyphs[a.ch].blank && first.background == second.background && first.reverse == second.reverse &&
           (!first.reverse || first.foreground == second.foreground);
}

// The parameters of an ECMA-48 rendition (ESC [ parameters m) that `text`
// is, or ends with; false if it is none.
bool rendition_parameters(std::string_view text, std::string_view& parameters, size_t& start) {
    if (text.size() < 3 || text.back() != 'm') return false;
    start = text.rfind("\x1b[");
    if (start == std::string_view::npos) return false;
    parameters = text.substr(start + 2, text.size() - start - 3);
    return parameters.find_first_not_of("0123456789;") == std::string_view::npos;
}

// Renditions in a row go out as one: ESC[38;5;248;48;5;16m for two.
void add_rendition(std::string& text, size_t from, const std::string& piece) {
    std::string_view sent, next;
    size_t start = 0, unused = 0;
    if (rendition_parameters(std::string_view(text).substr(from), sent, start) &&
        rendition_parameters(piece, next, unused) && unused == 0) {
        std::string joined =
            std::string(sent.empty() ? "0" : sent) + ";" + std::string(next.empty() ? "0" : next);
        text.replace(from + start + 2, sent.size(), joined);
        return;
    }
    text += piece;
}

// The bytes that take the pen to the target, which they leave in `with`.
std::string pen_change(Pen& with, const CellLook& target) {
    std::string text;
    const CellLook& p = with.look;
    bool reverse_off_alone = p.reverse && !target.reverse && !strings.reverse_off.empty();
    bool attribute_off = (p.bold && !target.bold) || (p.reverse && !target.reverse && !reverse_off_alone);
    bool default_colour =
        (p.foreground >= 0 && target.foreground < 0) || (p.background >= 0 && target.background < 0);
    if (!with.known || attribute_off || default_colour) {
        text += strings.sgr0;
        bool line_set_known =
            strings.sgr0_ends_line_set || (with.known && with.line_set_known && !with.line_set);
        with = Pen{.known = true, .look = {}, .line_set = false, .line_set_known = line_set_known};
    }
    size_t from = text.size();
    if (with.look.reverse && !target.reverse) add_rendition(text, from, strings.reverse_off);
    if (target.bold && !with.look.bold) add_rendition(text, from, strings.bold);
    if (target.reverse && !with.look.reverse) add_rendition(text, from, strings.reverse);
    if (target.foreground >= 0 && target.foreground != with.look.foreground)
        add_rendition(text, from, strings.foreground[target.foreground]);
    if (target.background >= 0 && target.background != with.look.background)
        add_rendition(text, from, strings.background[target.background]);
    with.look = target;
    return text;
}

// The cheaper of the pens that draw the cell: its colours as they are, or
// swapped under reverse video. A blank keeps whatever the pen has for the
// colour it does not show.
void set_pen(VideoCell cell) {
    const Glyph& glyph = glyphs[cell.ch];
    bool colours = colour_depth_now != ColourDepth::monochrome;
    if (!pen_draws(pen, cell)) {
        CellLook plain = looks[cell.attr];
        bool keeps = glyph.blank && pen.known && colours;
        if (keeps) {
            plain.foreground = pen.look.foreground;
            plain.bold = pen.look.bold;
        }
        Pen best = pen;
        std::string way = pen_change(best, plain);
        if (colours && !plain.bold && !strings.reverse.empty()) {
            CellLook swapped{.foreground = plain.background,
                             .background = keeps ? pen.look.background : plain.foreground,
                             .bold = false,
                             .reverse = true};
            Pen other = pen;
            std::string other_way = pen_change(other, swapped);
            if (other_way.size() < way.size()) {
                way = other_way;
                best = other;
            }
        }
        out += way;
        pen = best;
    }
    if (!pen.line_set_known || pen.line_set != glyph.line_set) {
        out += glyph.line_set ? strings.line_set_on : strings.line_set_off;
        pen.line_set = glyph.line_set;
        pen.line_set_known = true;
    }
}

int index_at(int y, int x) { return (y - screen_top()) * screen_cols + (x - screen_left()); }

// On one row, the cells up to the target, which show what they should, sent
// again if that costs less than a jump: a cell or two apart is common.
bool move_by_resending(int y, int x, size_t limit) {
    std::string between;
    for (int at = at_col; at < x; ++at) {
        VideoCell cell = shown[index_at(y, at)];
        const Glyph& glyph = glyphs[cell.ch];
        if (!pen_draws(pen, cell) || glyph.line_set != pen.line_set || !pen.line_set_known) return false;
        between += glyph.bytes;
        if (between.size() >= limit) return false;
    }
    out += between;
    return true;
}

// The shortest of the ways along a row; empty if there is none.
std::string along_row(int from, int to) {
    std::string best;
    auto consider = [&best](std::string way) {
        if (!way.empty() && (best.empty() || way.size() < best.size())) best = std::move(way);
    };
    int by = to - from;
    consider(terminal::capability("hpa", to));
    if (by > 0) consider(by == 1 ? strings.right_one : terminal::capability("cuf", by));
    if (by < 0) consider(by == -1 ? strings.left_one : terminal::capability("cub", -by));
    return best;
}

// Up or down within the column; empty if there is no way. (The one-line down,
// a newline, is left alone: the terminal driver may add a return to it.)
std::string along_column(int by) {
    if (by == -1 && !strings.up_one.empty()) return strings.up_one;
    return by < 0 ? terminal::capability("cuu", -by) : terminal::capability("cud", by);
}

// The shortest way there: the clock's next second is one cell back, one
// byte away; the board's next cell two rows up or down; the next status line
// a return and a newline.
void move_to(int y, int x) {
    if (at_row == y && at_col == x) return;
    std::string jump = terminal::capability("cup", y, x);
    auto consider = [&jump](bool possible, const std::string& way) {
        if (possible && way.size() < jump.size()) jump = way;
    };
    if (at_row >= 0) {
        int down = y - at_row;
        std::string vertical = down == 0 ? "" : along_column(down);
        std::string from_start = x == 0 ? "" : along_row(0, x);
        bool to_column = x == 0 || !from_start.empty();
        // From the start of the row: also after the last column, where the
        // cursor waits to wrap and only a return is sure to bring it back.
        consider(to_column && (down == 0 || !vertical.empty()), "\r" + vertical + from_start);
        consider(to_column && down == 1, "\r\n" + from_start);
        if (at_col >= 0) {
            std::string horizontal = x == at_col ? "" : along_row(at_col, x);
            consider((down == 0 || !vertical.empty()) && (x == at_col || !horizontal.empty()),
                     vertical + horizontal);
            if (down == 0 && x > at_col && at_col >= screen_left() && pen.known &&
                move_by_resending(y, x, jump.size())) {
                at_col = x;
                return;
            }
        }
    }
    out += jump;
    at_row = y;
    at_col = x;
}

void send_cell(int index) {
    int y = screen_top() + index / screen_cols;
    int x = screen_left() + index % screen_cols;
    shown[index] = memory[index];
    if (y == window_rows - 1 && x == window_cols - 1 && !strings.margin_keeps_row) return;
    move_to(y, x);
    const Glyph& glyph = glyphs[memory[index].ch];
    set_pen(memory[index]);
    out += glyph.bytes;
    ++at_col;
    // At the right margin the cursor waits to wrap, if the terminal has it
    // wait (xenl) or stay; else it has wrapped.
    if (at_col >= window_cols) {
        at_col = -1;
        if (!strings.margin_keeps_row) at_row = -1;
    }
}

void forget_the_terminal() {
    pen = Pen{};
    at_row = at_col = -1;
    cursor_state = CursorState::unknown;
}

void clear_window() {
    // A newline scrolls only at the bottom of the window, never inside it.
    out += terminal::capability("csr", 0, window_rows - 1);
    out += strings.sgr0 + strings.clear;
    pen = Pen{.known = true, .look = {}, .line_set = false, .line_set_known = strings.sgr0_ends_line_set};
    at_row = at_col = 0;
}

void set_cursor(CursorState wanted) {
    if (cursor_state == wanted) return;
    out += wanted == CursorState::visible ? strings.cursor_shown : strings.cursor_hidden;
    cursor_state = wanted;
}

void draw_notice() {
    clear_window();
    std::string lines[] = {
        "Brincaldo necesita una ventana de al menos 80x24",
        "(ahora es de " + std::to_string(window_cols) + "x" + std::to_string(window_rows) + ")"};
    int top = (window_rows - 2) / 2;
    for (int i = 0; i < 2; ++i) {
        int y = top + i;
        // Never the window's last cell, which may scroll it.
        int room = window_cols - (y == window_rows - 1 ? 1 : 0);
        int width = std::min(static_cast<int>(lines[i].size()), room);
        if (y < 0 || y >= window_rows || width <= 0) continue;
        move_to(y, (window_cols - width) / 2);
        out.append(lines[i], 0, static_cast<size_t>(width));
        at_row = at_col = -1;
    }
    set_cursor(CursorState::hidden);
}

void draw(bool everything) {
    if (everything) clear_window();
    int last = rows_visible() * screen_cols;
    for (int i = 0; i < last; ++i)
        if (everything || !alike(memory[i], shown[i]))
            send_cell(i);
        else
            shown[i] = memory[i];
}

bool cursor_shows() {
    bool on_screen =
        cursor_row >= 0 && cursor_row < rows_visible() && cursor_col >= 0 && cursor_col < screen_cols;
    return on_screen && (cursor_start & cursor_hidden_bit) == 0;
}

void place_cursor() {
    if (!cursor_shows()) {
        set_cursor(CursorState::hidden);
        return;
    }
    move_to(screen_top() + cursor_row, screen_left() + cursor_col);
    set_cursor(CursorState::visible);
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
    if (repaint) forget_the_terminal();
    if (too_small) {
        if (repaint) draw_notice();
    } else {
        draw(repaint);
        place_cursor();
    }
    terminal::send(out);
    out.clear();
}

}  // namespace

namespace terminal {

void present() {
    if (active()) update_terminal();
}

bool window_too_small() { return too_small; }

}  // namespace terminal

VideoCell* video_memory() { return memory; }

void video_present() { terminal::present(); }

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
