#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/glyph_fallback.h"
#include "tests/platform/virtual_terminal.h"

namespace {

// ---------------------------------------------------------------- terminal kinds

std::string csi(const std::string& parameters, char final) { return "\x1b[" + parameters + final; }
std::string csi(int n, char final) { return csi(std::to_string(n), final); }
FilledString by_count(char final) {
    return [final](int n, int) { return csi(n, final); };
}
const FilledString lacking = [](int, int) { return std::string(); };
const std::string shift_out = "\x0e", shift_in = "\x0f";  // to the line set and back

// The ECMA-48 strings the kinds below share.
TerminalStrings ecma48_strings() {
    TerminalStrings s;
    s.bold = "\x1b[1m";
    s.reverse = "\x1b[7m";
    s.cursor_hidden = "\x1b[?25l";
    s.cursor_shown = "\x1b[?25h";
    s.clear = "\x1b[H\x1b[J";
    s.left_one = "\b";
    s.right_one = "\x1b[C";
    s.up_one = "\x1b[A";
    s.jump = [](int y, int x) { return csi(std::to_string(y + 1) + ";" + std::to_string(x + 1), 'H'); };
    s.to_column = [](int x, int) { return csi(x + 1, 'G'); };
    s.right_by = by_count('C');
    s.left_by = by_count('D');
    s.up_by = by_count('A');
    s.down_by = by_count('B');
    s.scroll_region = [](int top, int bottom) {
        return csi(std::to_string(top + 1) + ";" + std::to_string(bottom + 1), 'r');
    };
    return s;
}

TerminalStrings xterm_strings() {
    TerminalStrings s = ecma48_strings();
    s.sgr0 = "\x1b(B\x1b[m";
    s.line_set_on = "\x1b(0";
    s.line_set_off = "\x1b(B";
    s.sgr0_ends_line_set = true;
    s.reverse_off = "\x1b[27m";
    s.cursor_shown = "\x1b[?12l\x1b[?25h";
    s.clear = "\x1b[H\x1b[2J";
    return s;
}

// Shift out and in for the line set, a reverse index for up, no column
// address and no end of reverse video alone.
TerminalStrings screen_strings() {
    TerminalStrings s = ecma48_strings();
    s.sgr0 = "\x1b[m" + shift_in;
    s.line_set_on = shift_out;
    s.line_set_off = shift_in;
    s.sgr0_ends_line_set = true;
    s.up_one = "\x1bM";
    s.to_column = lacking;
    s.cursor_shown = "\x1b[34h\x1b[?25h";
    return s;
}

// The line set as a font, which sgr0 ends without naming rmacs.
TerminalStrings ansi_strings() {
    TerminalStrings s = ecma48_strings();
    s.sgr0 = "\x1b[0;10m";
    s.line_set_on = "\x1b[11m";
    s.line_set_off = "\x1b[10m";
    s.left_one = "\x1b[D";
    return s;
}

// An sgr0 that leaves the line set as it was, and no moves but to a row and
// column or by one.
TerminalStrings plain_strings() {
    TerminalStrings s = ecma48_strings();
    s.sgr0 = "\x1b[m";
    s.line_set_on = shift_out;
    s.line_set_off = shift_in;
    s.to_column = s.right_by = s.left_by = s.up_by = s.down_by = lacking;
    return s;
}

TerminalStrings vt220_strings() {
    TerminalStrings s = ecma48_strings();
    s.sgr0 = "\x1b[m\x1b(B";
    s.line_set_on = "\x1b(0";
    s.line_set_off = "\x1b(B";
    s.sgr0_ends_line_set = true;
    s.reverse_off = "\x1b[27m";
    s.to_column = lacking;
    return s;
}

struct TerminalKind {
    const char* name;
    TerminalStrings (*strings)();
    ColourDepth depth;
    bool utf8;
    Margin margin;
    bool back_colour_erase;
};

const TerminalKind terminal_kinds[] = {
    {"xterm-256color", xterm_strings, ColourDepth::two_fifty_six, true, Margin::waits, true},
    {"16 colours, screen's strings, no bce", screen_strings, ColourDepth::sixteen, true, Margin::waits,
     false},
    {"8 colours, bold for bright, ansi's strings", ansi_strings, ColourDepth::eight, true, Margin::wraps,
     false},
    {"8 colours, ansi's strings, bce", ansi_strings, ColourDepth::eight, true, Margin::wraps, true},
    {"monochrome, no automatic margin", vt220_strings, ColourDepth::monochrome, true, Margin::stays, false},
    {"non-UTF-8 locale, xterm's strings", xterm_strings, ColourDepth::two_fifty_six, false, Margin::waits,
     true},
    {"non-UTF-8 locale, ansi's strings", ansi_strings, ColourDepth::eight, false, Margin::wraps, false},
    {"non-UTF-8 locale, monochrome, sgr0 keeping the line set", plain_strings, ColourDepth::monochrome, false,
     Margin::waits, false},
};

// setaf and setab as xterm's: 30-37, then 90-97, then 38;5;n.
void add_colours(TerminalStrings& s, int count) {
    for (int n = 0; n < count; ++n) {
        auto colour = [n](int base, int bright_base, int indexed) {
            if (n < 8) return csi(base + n, 'm');
            if (n < 16) return csi(bright_base + n - 8, 'm');
            return csi(std::to_string(indexed) + ";5;" + std::to_string(n), 'm');
        };
        s.foreground[n] = colour(30, 90, 38);
        s.background[n] = colour(40, 100, 48);
    }
}

// The glyphs as the terminal realisation chooses them, for a terminal whose
// line set has every piece.
Glyph glyph_of(uint8_t code, bool utf8) {
    Glyph glyph;
    glyph.blank = cp437_glyphs[code] == U' ' || cp437_glyphs[code] == U'\u00A0';
    if (utf8) {
        append_utf8(glyph.bytes, cp437_glyphs[code]);
        return glyph;
    }
    glyph.bytes = fallback_glyphs[code].ch;
    glyph.line_set = fallback_glyphs[code].line_set;
    return glyph;
}

TerminalStrings strings_of(const TerminalKind& kind) {
    TerminalStrings s = kind.strings();
    const int colours[] = {0, 8, 16, 256};
    add_colours(s, colours[static_cast<int>(kind.depth)]);
    s.depth = kind.depth;
    s.margin_keeps_row = kind.margin != Margin::wraps;
    s.back_colour_erase = kind.back_colour_erase;
    for (int code = 0; code < 256; ++code) {
        s.glyphs[code] = glyph_of(static_cast<uint8_t>(code), kind.utf8);
        s.looks[code] = cell_look(static_cast<uint8_t>(code), kind.depth);
    }
    return s;
}

// ---------------------------------------------------------------- how a cell looks

// What a user sees of a cell: bold brightens the foreground where there
// are colours, reverse video swaps the two, and a blank shows its background only.
struct Appearance {
    std::string_view text;
    bool line_set = false;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool operator==(const Appearance&) const = default;
};

constexpr int default_foreground = -1, default_background = -2, brightened = 1000;

Appearance appearance(std::string_view text, bool line_set, CellLook look, ColourDepth depth) {
    Appearance seen{.text = text, .line_set = line_set, .bold = look.bold};
    seen.foreground = look.foreground < 0 ? default_foreground : look.foreground;
    seen.background = look.background < 0 ? default_background : look.background;
    if (depth != ColourDepth::monochrome && seen.bold) {
        seen.foreground += brightened;
        seen.bold = false;
    }
    if (look.reverse) std::swap(seen.foreground, seen.background);
    if (!line_set && (text == " " || text == "\xC2\xA0")) {
        seen.foreground = 0;
        seen.bold = false;
    }
    return seen;
}

std::string describe(const Appearance& a) {
    return "'" + std::string(a.text) + "'" + (a.line_set ? " in the line set" : "") + " colours " +
           std::to_string(a.foreground) + " on " + std::to_string(a.background) + (a.bold ? " bold" : "");
}

std::string escaped(const std::string& bytes) {
    std::string text;
    for (char c : bytes)
        if (c == '\x1b')
            text += "\\e";
        else if (static_cast<unsigned char>(c) < 0x20)
            text += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else
            text += c;
    return text.size() > 3000 ? text.substr(0, 3000) + "..." : text;
}

// ---------------------------------------------------------------- screens and sessions

struct Screen {
    std::vector<VideoCell> cells = std::vector<VideoCell>(screen_rows * screen_cols);
    int focus_row = 0;
    int focus_col = 0;
    bool cursor_hidden = false;

    WantedScreen wanted() const { return {cells.data(), focus_row, focus_col, cursor_hidden}; }
};

// A virtual terminal and what the renderer knows of it.
struct Session {
    const TerminalStrings& strings;
    WindowSize window;
    VirtualTerminal terminal;
    TerminalState state;
};

Session session(const TerminalKind& kind, const TerminalStrings& strings, WindowSize window) {
    Session s{strings, window, virtual_terminal(window.rows, window.cols, kind.margin, kind.utf8), {}};
    s.terminal.back_colour_erase = kind.back_colour_erase;
    return s;
}

std::string update(Session& s, const Screen& screen, bool everything) {
    std::string bytes;
    render_screen(bytes, s.state, s.strings, s.window, screen.wanted(), everything);
    play(s.terminal, bytes);
    return bytes;
}

int screen_top(WindowSize window) { return (window.rows - std::min(window.rows, screen_rows)) / 2; }
int screen_left(WindowSize window) { return (window.cols - screen_cols) / 2; }

// Where two terminals show something different, cell by cell.
std::string difference(const Session& got, const Session& redrawn) {
    ColourDepth depth = got.strings.depth;
    for (int y = 0; y < got.window.rows; ++y)
        for (int x = 0; x < got.window.cols; ++x) {
            const TerminalCell &a = cell_at(got.terminal, y, x), &b = cell_at(redrawn.terminal, y, x);
            Appearance seen = appearance(a.text, a.line_set, a.look, depth);
            Appearance redrawn_seen = appearance(b.text, b.line_set, b.look, depth);
            if (seen != redrawn_seen)
                return "at " + std::to_string(y) + "," + std::to_string(x) + " " + describe(seen) +
                       ", a redraw shows " + describe(redrawn_seen);
        }
    return "";
}

// Where the window around the screen is not black, as a monitor's border
// (in the terminal's own background where it has no colours).
std::string margin_difference(const Session& got) {
    const TerminalStrings& strings = got.strings;
    int top = screen_top(got.window), left = screen_left(got.window);
    int bottom = top + std::min(got.window.rows, screen_rows);
    Appearance black = appearance(" ", false, strings.looks[0], strings.depth);
    for (int y = 0; y < got.window.rows; ++y)
        for (int x = 0; x < got.window.cols; ++x) {
            bool on_screen = y >= top && y < bottom && x >= left && x < left + screen_cols;
            bool last_cell = y == got.window.rows - 1 && x == got.window.cols - 1;
            if (on_screen || (last_cell && !strings.margin_keeps_row)) continue;
            const TerminalCell& cell = cell_at(got.terminal, y, x);
            Appearance seen = appearance(cell.text, cell.line_set, cell.look, strings.depth);
            if (seen != black)
                return "the margin at " + std::to_string(y) + "," + std::to_string(x) + " " + describe(seen) +
                       ", should be " + describe(black);
        }
    return "";
}

// Where the terminal does not show the screen it should.
std::string difference(const Session& got, const Screen& screen) {
    const TerminalStrings& strings = got.strings;
    int top = screen_top(got.window), left = screen_left(got.window);
    if (std::string margin = margin_difference(got); !margin.empty()) return margin;
    for (int row = 0; row < std::min(got.window.rows, screen_rows); ++row)
        for (int col = 0; col < screen_cols; ++col) {
            int y = top + row, x = left + col;
            bool last_cell = y == got.window.rows - 1 && x == got.window.cols - 1;
            if (last_cell && !strings.margin_keeps_row) continue;  // never written: it scrolls
            VideoCell wanted = screen.cells[row * screen_cols + col];
            const Glyph& glyph = strings.glyphs[wanted.ch];
            const TerminalCell& cell = cell_at(got.terminal, y, x);
            Appearance seen = appearance(cell.text, cell.line_set, cell.look, strings.depth);
            Appearance should =
                appearance(glyph.bytes, glyph.line_set, strings.looks[wanted.attr], strings.depth);
            if (seen != should)
                return "at " + std::to_string(y) + "," + std::to_string(x) + " " + describe(seen) +
                       ", should be " + describe(should);
        }
    // Hidden or shown, the cursor stands on the focus where the window shows it.
    bool on_screen = screen.focus_row >= 0 && screen.focus_row < std::min(got.window.rows, screen_rows) &&
                     screen.focus_col >= 0 && screen.focus_col < screen_cols;
    bool shown = !screen.cursor_hidden && on_screen;
    if (got.terminal.cursor_visible != shown) return shown ? "the cursor hidden" : "the cursor shown";
    if (on_screen &&
        (got.terminal.row != top + screen.focus_row || got.terminal.col != left + screen.focus_col))
        return "the cursor at " + std::to_string(got.terminal.row) + "," + std::to_string(got.terminal.col) +
               ", off the focus";
    return got.terminal.errors;
}

// ---------------------------------------------------------------- random changes

struct Random {
    std::mt19937 engine;
    int below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
};

// Blanks (0, space, 255), letters, the line pieces of the frames and the
// board, blocks; and the attributes the screens use most: light grey and
// black both ways round, bright white, yellow on blue, the status lines.
constexpr uint8_t common_codes[] = {0,   ' ', 255, 'a', 'Z', '#', 196, 179,
                                    218, 191, 205, 186, 201, 219, 176, 254};
constexpr uint8_t common_attributes[] = {0x07, 0x70, 0x0F, 0x1E, 0x4F, 0x00,
                                         0x77, 0x1F, 0x30, 0x8F, 0x78, 0x87};

void change_cell(VideoCell& cell, Random& random) {
    int what = random.below(4);
    if (what == 0) cell.ch = static_cast<uint8_t>(random.below(256));
    if (what == 1) cell.ch = common_codes[random.below(sizeof common_codes)];
    if (random.below(2) == 0)
        cell.attr = random.below(3) == 0 ? static_cast<uint8_t>(random.below(256))
                                         : common_attributes[random.below(sizeof common_attributes)];
}

// Runs of cells a few apart, as a line of text or the board's holes change;
// now and then a large part of the screen; the focus moved, off the screen too, the cursor hidden and shown.
void change_randomly(Screen& screen, Random& random) {
    int changes = random.below(10) == 0 ? random.below(300) : 1 + random.below(12);
    int row = random.below(screen_rows), col = random.below(screen_cols);
    for (int i = 0; i < changes; ++i) {
        if (random.below(4) == 0) {
            row = random.below(screen_rows);
            col = random.below(screen_cols);
        } else if ((col += 1 + random.below(3)) >= screen_cols) {
            col = 0;
            row = (row + random.below(3)) % screen_rows;
        }
        change_cell(screen.cells[row * screen_cols + col], random);
    }
    if (random.below(4) == 0) {
        screen.focus_row = random.below(screen_rows + 2) - 1;
        screen.focus_col = random.below(screen_cols + 2) - 1;
    }
    if (random.below(6) == 0) screen.cursor_hidden = !screen.cursor_hidden;
}

// What the shell may leave after a stop: a rendition, the line set, the
// cursor elsewhere and shown, a scrolling region of its own, its text.
std::string foreign_bytes(const TerminalStrings& s, WindowSize window, Random& random) {
    return s.bold + s.reverse + s.foreground[1] + s.line_set_on + s.scroll_region(2, 5) +
           s.jump(random.below(window.rows), random.below(window.cols)) + "$ fg" + s.cursor_shown;
}

// Rounds of changes, each sent as an update; now and then what the terminal
// shows is checked against the screen and a redraw of it on a terminal of its
// own, and an update with nothing changed must send nothing.
void expect_updates_show_the_screen(const TerminalKind& kind, const TerminalStrings& strings,
                                    WindowSize window) {
    constexpr int rounds = 100, rounds_between_checks = 10, rounds_between_redraws = 25;
    Random random{std::mt19937(static_cast<unsigned>(window.rows * 1000 + window.cols))};
    Screen screen;
    for (VideoCell& cell : screen.cells) change_cell(cell, random);
    Session live = session(kind, strings, window);
    update(live, screen, true);
    std::string bytes;
    for (int round = 1; round <= rounds; ++round) {
        change_randomly(screen, random);
        bool stopped = random.below(40) == 0;
        if (stopped) {
            play(live.terminal, foreign_bytes(strings, window, random));
            forget_the_terminal(live.state);
        }
        bytes += update(live, screen, stopped);
        if (round % rounds_between_checks != 0) continue;
        std::string wrong = difference(live, screen);
        if (wrong.empty() && round % rounds_between_redraws == 0) {
            Session redrawn = session(kind, strings, window);
            update(redrawn, screen, true);
            wrong = difference(redrawn, screen);
            if (wrong.empty()) wrong = difference(live, redrawn);
        }
        if (wrong.empty()) {
            std::string again = update(live, screen, false);
            if (!again.empty()) wrong = "nothing changed, and yet " + escaped(again);
        }
        if (!wrong.empty()) {
            ADD_FAILURE() << "round " << round << ": " << wrong
                          << "\nsent since the last check: " << escaped(bytes);
            return;
        }
        bytes.clear();
    }
}

}  // namespace

TEST(Renderer, AnUpdateShowsWhatARedrawShowsOnEveryKindOfTerminal) {
    // The screen filling the window, its last row and column at the window's
    // edges; as tall as the window but narrower; and centred in a larger one.
    const WindowSize windows[] = {{24, 80}, {25, 86}, {31, 87}};
    for (const TerminalKind& kind : terminal_kinds) {
        TerminalStrings strings = strings_of(kind);
        for (WindowSize window : windows) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << window.cols << "x" << window.rows);
            expect_updates_show_the_screen(kind, strings, window);
        }
    }
}

TEST(Renderer, TheNoticeStaysInsideTheWindowHoweverSmall) {
    // The automatic margin without waiting, where writing the window's last cell scrolls it.
    const TerminalKind& kind = terminal_kinds[2];
    ASSERT_EQ(kind.margin, Margin::wraps);
    TerminalStrings strings = strings_of(kind);
    const std::array<std::string, 2> lines = {"Brincaldo necesita 80x24", "(ahora es de 30x10)"};
    struct Case {
        WindowSize window;
        std::vector<std::string> rows;  // as they show, trimmed
    };
    const Case cases[] = {
        {{10, 30}, {"", "", "", "", "Brincaldo necesita 80x24", "(ahora es de 30x10)", "", "", "", ""}},
        {{2, 24}, {"Brincaldo necesita 80x24", "(ahora es de 30x10)"}},
        {{2, 10}, {"Brincaldo", "(ahora es"}},
        {{1, 10}, {"Brincaldo"}},
        {{1, 1}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.cols << "x" << c.window.rows);
        Session s = session(kind, strings, c.window);
        std::string bytes;
        render_notice(bytes, s.state, strings, c.window, lines);
        play(s.terminal, bytes);
        std::vector<std::string> rows;
        for (int y = 0; y < c.window.rows; ++y) {
            std::string text;
            for (int x = 0; x < c.window.cols; ++x) text += cell_at(s.terminal, y, x).text;
            size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
            rows.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_FALSE(s.terminal.cursor_visible);
        EXPECT_EQ(s.terminal.errors, "");
    }
}
