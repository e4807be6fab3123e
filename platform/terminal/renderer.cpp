#include "platform/terminal/renderer.h"

#include <algorithm>
#include <string_view>

namespace {

// One update: where its bytes go, and what they act on.
struct Render {
    std::string& out;
    TerminalState& terminal;
    const TerminalStrings& strings;
    WindowSize window;
};

int rows_visible(WindowSize window) { return std::min(window.rows, screen_rows); }
int screen_top(WindowSize window) { return (window.rows - rows_visible(window)) / 2; }
int screen_left(WindowSize window) { return (window.cols - screen_cols) / 2; }

// Whether the pen draws the cell as it should look. With colours, reverse
// video swaps the pen's two: light grey on black and black on light grey
// (the board's cursor) are then the same two colours. A blank shows its
// background only.
bool pen_draws(const TerminalStrings& strings, const Pen& with, VideoCell cell) {
    const CellLook& look = strings.looks[cell.attr];
    bool blank = strings.glyphs[cell.ch].blank;
    if (!with.known) return false;
    if (strings.depth == ColourDepth::monochrome)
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
bool alike(const TerminalStrings& strings, VideoCell a, VideoCell b) {
    if (a.ch != b.ch) return false;
    const CellLook &first = strings.looks[a.attr], &second = strings.looks[b.attr];
    if (first == second) return true;
    return strings.glyphs[a.ch].blank && first.background == second.background &&
           first.reverse == second.reverse && (!first.reverse || first.foreground == second.foreground);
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
std::string pen_change(const TerminalStrings& strings, Pen& with, const CellLook& target) {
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
void set_pen(Render& r, VideoCell cell) {
    const Glyph& glyph = r.strings.glyphs[cell.ch];
    Pen& pen = r.terminal.pen;
    bool colours = r.strings.depth != ColourDepth::monochrome;
    if (!pen_draws(r.strings, pen, cell)) {
        CellLook plain = r.strings.looks[cell.attr];
        bool keeps = glyph.blank && pen.known && colours;
        if (keeps) {
            plain.foreground = pen.look.foreground;
            plain.bold = pen.look.bold;
        }
        Pen best = pen;
        std::string way = pen_change(r.strings, best, plain);
        if (colours && !plain.bold && !r.strings.reverse.empty()) {
            CellLook swapped{.foreground = plain.background,
                             .background = keeps ? pen.look.background : plain.foreground,
                             .bold = false,
                             .reverse = true};
            Pen other = pen;
            std::string other_way = pen_change(r.strings, other, swapped);
            if (other_way.size() < way.size()) {
                way = other_way;
                best = other;
            }
        }
        r.out += way;
        pen = best;
    }
    if (!pen.line_set_known || pen.line_set != glyph.line_set) {
        r.out += glyph.line_set ? r.strings.line_set_on : r.strings.line_set_off;
        pen.line_set = glyph.line_set;
        pen.line_set_known = true;
    }
}

int index_at(const Render& r, int y, int x) {
    return (y - screen_top(r.window)) * screen_cols + (x - screen_left(r.window));
}

// On one row, the cells up to the target, which show what they should, sent
// again if that costs less than a jump: a cell or two apart is common.
bool move_by_resending(Render& r, int y, int x, size_t limit) {
    const Pen& pen = r.terminal.pen;
    std::string between;
    for (int at = r.terminal.at_col; at < x; ++at) {
        VideoCell cell = r.terminal.shown[index_at(r, y, at)];
        const Glyph& glyph = r.strings.glyphs[cell.ch];
        if (!pen_draws(r.strings, pen, cell) || glyph.line_set != pen.line_set || !pen.line_set_known)
            return false;
        between += glyph.bytes;
        if (between.size() >= limit) return false;
    }
    r.out += between;
    return true;
}

// The shortest of the ways along a row; empty if there is none.
std::string along_row(const TerminalStrings& strings, int from, int to) {
    std::string best;
    auto consider = [&best](std::string way) {
        if (!way.empty() && (best.empty() || way.size() < best.size())) best = std::move(way);
    };
    int by = to - from;
    consider(strings.to_column(to, 0));
    if (by > 0) consider(by == 1 ? strings.right_one : strings.right_by(by, 0));
    if (by < 0) consider(by == -1 ? strings.left_one : strings.left_by(-by, 0));
    return best;
}

// Up or down within the column; empty if there is no way. (The one-line down,
// a newline, is left alone: the terminal driver may add a return to it.)
std::string along_column(const TerminalStrings& strings, int by) {
    if (by == -1 && !strings.up_one.empty()) return strings.up_one;
    return by < 0 ? strings.up_by(-by, 0) : strings.down_by(by, 0);
}

// The shortest way there: the clock's next second is one cell back, one
// byte away; the board's next cell two rows up or down; the next status line
// a return and a newline.
void move_to(Render& r, int y, int x) {
    int& at_row = r.terminal.at_row;
    int& at_col = r.terminal.at_col;
    if (at_row == y && at_col == x) return;
    std::string jump = r.strings.jump(y, x);
    auto consider = [&jump](bool possible, const std::string& way) {
        if (possible && way.size() < jump.size()) jump = way;
    };
    if (at_row >= 0) {
        int down = y - at_row;
        std::string vertical = down == 0 ? "" : along_column(r.strings, down);
        std::string from_start = x == 0 ? "" : along_row(r.strings, 0, x);
        bool to_column = x == 0 || !from_start.empty();
        // From the start of the row: also after the last column, where the
        // cursor waits to wrap and only a return is sure to bring it back.
        consider(to_column && (down == 0 || !vertical.empty()), "\r" + vertical + from_start);
        consider(to_column && down == 1, "\r\n" + from_start);
        if (at_col >= 0) {
            std::string horizontal = x == at_col ? "" : along_row(r.strings, at_col, x);
            consider((down == 0 || !vertical.empty()) && (x == at_col || !horizontal.empty()),
                     vertical + horizontal);
            if (down == 0 && x > at_col && at_col >= screen_left(r.window) && r.terminal.pen.known &&
                move_by_resending(r, y, x, jump.size())) {
                at_col = x;
                return;
            }
        }
    }
    r.out += jump;
    at_row = y;
    at_col = x;
}

void send_cell(Render& r, int index, VideoCell cell) {
    int y = screen_top(r.window) + index / screen_cols;
    int x = screen_left(r.window) + index % screen_cols;
    r.terminal.shown[index] = cell;
    if (y == r.window.rows - 1 && x == r.window.cols - 1 && !r.strings.margin_keeps_row) return;
    move_to(r, y, x);
    set_pen(r, cell);
    r.out += r.strings.glyphs[cell.ch].bytes;
    ++r.terminal.at_col;
    // At the right margin the cursor waits to wrap, if the terminal has it
    // wait (xenl) or stay; else it has wrapped.
    if (r.terminal.at_col >= r.window.cols) {
        r.terminal.at_col = -1;
        if (!r.strings.margin_keeps_row) r.terminal.at_row = -1;
    }
}

// The terminal's colour for black; negative where it has no colours.
int16_t black(const TerminalStrings& strings) { return strings.looks[0].background; }

// In black, where the terminal clears in the pen's colours, so that the
// margins around the screen are black at once.
void clear_window(Render& r, bool in_black) {
    // A newline scrolls only at the bottom of the window, never inside it.
    r.out += r.strings.scroll_region(0, r.window.rows - 1);
    r.out += r.strings.sgr0;
    CellLook look;
    if (in_black && r.strings.back_colour_erase && black(r.strings) >= 0) {
        look.background = black(r.strings);
        r.out += r.strings.background[look.background];
    }
    r.out += r.strings.clear;
    r.terminal.pen =
        Pen{.known = true, .look = look, .line_set = false, .line_set_known = r.strings.sgr0_ends_line_set};
    r.terminal.at_row = r.terminal.at_col = 0;
}

// Blanks in black along a row, never into the window's last cell where
// writing it scrolls the window.
void blank_run(Render& r, int y, int x, int count) {
    bool to_last_cell = y == r.window.rows - 1 && x + count == r.window.cols;
    if (to_last_cell && !r.strings.margin_keeps_row) --count;
    if (count <= 0) return;
    move_to(r, y, x);
    set_pen(r, VideoCell{' ', 0});
    r.out.append(static_cast<size_t>(count), ' ');
    r.terminal.at_col = x + count;
    if (r.terminal.at_col >= r.window.cols) {
        r.terminal.at_col = -1;
        if (!r.strings.margin_keeps_row) r.terminal.at_row = -1;
    }
}

// The window around the screen black, as a monitor's border around the VGA
// picture, on a terminal whose clear left it in its own background.
void blank_margins(Render& r) {
    if (black(r.strings) < 0 || r.strings.back_colour_erase) return;
    int top = screen_top(r.window), bottom = top + rows_visible(r.window);
    int left = screen_left(r.window), right = left + screen_cols;
    for (int y = 0; y < r.window.rows; ++y) {
        bool beside = y >= top && y < bottom;
        blank_run(r, y, 0, beside ? left : r.window.cols);
        if (beside) blank_run(r, y, right, r.window.cols - right);
    }
}

void set_cursor(Render& r, CursorState wanted) {
    if (r.terminal.cursor == wanted) return;
    r.out += wanted == CursorState::visible ? r.strings.cursor_shown : r.strings.cursor_hidden;
    r.terminal.cursor = wanted;
}

void draw(Render& r, const VideoCell* cells, bool everything) {
    if (everything) clear_window(r, true);
    int last = rows_visible(r.window) * screen_cols;
    for (int i = 0; i < last; ++i)
        if (everything || !alike(r.strings, cells[i], r.terminal.shown[i]))
            send_cell(r, i, cells[i]);
        else
            r.terminal.shown[i] = cells[i];
    // After the cells, which the moves along a row may send again.
    if (everything) blank_margins(r);
}

bool focus_on_screen(WindowSize window, const WantedScreen& wanted) {
    return wanted.focus_row >= 0 && wanted.focus_row < rows_visible(window) && wanted.focus_col >= 0 &&
           wanted.focus_col < screen_cols;
}

// Hidden or not, the cursor stands on the focus; a focus the window cannot
// show hides it.
void place_cursor(Render& r, const WantedScreen& wanted) {
    if (!focus_on_screen(r.window, wanted)) {
        set_cursor(r, CursorState::hidden);
        return;
    }
    move_to(r, screen_top(r.window) + wanted.focus_row, screen_left(r.window) + wanted.focus_col);
    set_cursor(r, wanted.cursor_hidden ? CursorState::hidden : CursorState::visible);
}

}  // namespace

bool screen_cell_at(WindowSize window, int y, int x, int& row, int& col) {
    row = y - screen_top(window);
    col = x - screen_left(window);
    return row >= 0 && row < rows_visible(window) && col >= 0 && col < screen_cols;
}

void forget_the_terminal(TerminalState& terminal) {
    terminal.pen = Pen{};
    terminal.at_row = terminal.at_col = -1;
    terminal.cursor = CursorState::unknown;
}

void render_screen(std::string& out, TerminalState& terminal, const TerminalStrings& strings,
                   WindowSize window, const WantedScreen& wanted, bool everything) {
    Render r{out, terminal, strings, window};
    draw(r, wanted.cells, everything);
    place_cursor(r, wanted);
}

void render_notice(std::string& out, TerminalState& terminal, const TerminalStrings& strings,
                   WindowSize window, const std::array<std::string, 2>& lines) {
    Render r{out, terminal, strings, window};
    clear_window(r, false);
    int top = (window.rows - 2) / 2;
    for (int i = 0; i < 2; ++i) {
        int y = top + i;
        // Never the window's last cell, which may scroll it.
        int room = window.cols - (y == window.rows - 1 ? 1 : 0);
        int width = std::min(static_cast<int>(lines[i].size()), room);
        if (y < 0 || y >= window.rows || width <= 0) continue;
        move_to(r, y, (window.cols - width) / 2);
        out.append(lines[i], 0, static_cast<size_t>(width));
        terminal.at_row = terminal.at_col = -1;
    }
    set_cursor(r, CursorState::hidden);
}
