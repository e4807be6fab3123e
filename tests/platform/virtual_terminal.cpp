/*
 * Plays a stream of terminal output onto a grid of cells, so that a test can look at the resulting
 * screen. play takes the bytes in order: printable characters go to put, simple controls move the
 * cursor, and an ESC goes through escape, and for CSI sequences on to control_sequence. All of
 * them work on one VirtualTerminal, which must come from virtual_terminal so that its cells and
 * scroll region fit its size. Input that is not understood does not stop the play but adds a line
 * to errors, so a test should check that errors is empty.
 */
#include "tests/platform/virtual_terminal.h"

#include <algorithm>
#include <cstddef>

namespace {

void note(VirtualTerminal& t, std::string_view what) { t.errors += std::string(what) + "\n"; }

// Takes flat cell indexes, with to excluded. The cells become plain spaces outside the line set,
// and -1 stands for the default background.
void erase(VirtualTerminal& t, int from, int to) {
    // Erased cells take the rendition's background where the terminal has bce, as xterm's do.
    int16_t background = t.back_colour_erase ? t.rendition.background : int16_t{-1};
    for (int i = from; i < to; ++i) t.cells[i] = TerminalCell{.look = {.background = background}};
}

void scroll(VirtualTerminal& t, bool up) {
    // Rotating by one row carries the row that leaves the region round to its other end, where it
    // is then blanked. With a region of rows 2 to 5, scrolling up moves 3, 4 and 5 to 2, 3 and 4,
    // and old row 2 lands at 5 and is erased. Rows outside the region stay as they are.
    auto row_start = [&t](int row) { return t.cells.begin() + row * t.cols; };
    if (up)
        std::rotate(row_start(t.scroll_top), row_start(t.scroll_top + 1), row_start(t.scroll_bottom + 1));
    else
        std::rotate(row_start(t.scroll_top), row_start(t.scroll_bottom), row_start(t.scroll_bottom + 1));
    int blank_row = up ? t.scroll_bottom : t.scroll_top;
    erase(t, blank_row * t.cols, (blank_row + 1) * t.cols);
}

void line_feed(VirtualTerminal& t) {
    // Only the region's last row scrolls. A cursor below the region stops at the screen's last row
    // without scrolling, and the column is kept in either case.
    if (t.row == t.scroll_bottom)
        scroll(t, true);
    else if (t.row < t.rows - 1)
        ++t.row;
}

// Positions off the screen are clamped to its edge, which callers rely on for missing parameters.
// An explicit move also cancels a wrap that was waiting.
void move(VirtualTerminal& t, int row, int col) {
    t.row = std::clamp(row, 0, t.rows - 1);
    t.col = std::clamp(col, 0, t.cols - 1);
    t.wrap_pending = false;
}

// From a cursor that waits at the margin to wrap, terminals do not agree
// where a move by rows or columns starts.
void move_by(VirtualTerminal& t, int rows, int cols) {
    if (t.wrap_pending) note(t, "a move from the cursor waiting at the margin");
    move(t, t.row + rows, t.col + cols);
}

void put(VirtualTerminal& t, std::string_view text) {
    // The wrap put off by the previous character happens now, before this one is stored. On 80
    // columns the 80th character leaves the cursor at column 79, and the 81st first goes to column
    // 0 of the next row, scrolling if needed.
    if (t.wrap_pending) {
        t.col = 0;
        line_feed(t);
        t.wrap_pending = false;
    }
    t.cells[t.row * t.cols + t.col] = TerminalCell{std::string(text), t.line_set, t.rendition};
    if (t.col < t.cols - 1)
        ++t.col;
    else if (t.margin == Margin::waits)
        t.wrap_pending = true;
    else if (t.margin == Margin::wraps) {
        t.col = 0;
        line_feed(t);
    }
}

std::vector<int> numbers(std::string_view parameters) {
    // Starts with one zero, so the result is never empty and values[0] can be read without a
    // check: "" gives {0}, "1;31" gives {1, 31} and "5;" gives {5, 0}. The input must hold only
    // digits and semicolons, which the scan in escape ensures.
    std::vector<int> values{0};
    for (char c : parameters)
        if (c == ';')
            values.push_back(0);
        else
            values.back() = values.back() * 10 + (c - '0');
    return values;
}

void select_rendition(VirtualTerminal& t, const std::vector<int>& values) {
    CellLook& r = t.rendition;
    for (size_t i = 0; i < values.size(); ++i) {
        int v = values[i];
        // An indexed colour takes three values: 38;5;208 sets foreground 208. The size check keeps
        // a cut-off sequence from reading past the end; it is noted as unknown instead.
        bool indexed = (v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5;
        if (v == 0)
            r = {};
        else if (v == 1)
            r.bold = true;
        else if (v == 7)
            r.reverse = true;
        else if (v == 27)
            r.reverse = false;
        else if (v == 10 || v == 11)
            t.line_set = v == 11;  // the first alternative font: ansi's line set
        else if (v >= 30 && v <= 37)
            r.foreground = static_cast<int16_t>(v - 30);
        else if (v >= 40 && v <= 47)
            r.background = static_cast<int16_t>(v - 40);
        else if (v >= 90 && v <= 97)
            r.foreground = static_cast<int16_t>(v - 90 + 8);
        else if (v >= 100 && v <= 107)
            r.background = static_cast<int16_t>(v - 100 + 8);
        else if (indexed) {
            (v == 38 ? r.foreground : r.background) = static_cast<int16_t>(values[i + 2]);
            // Skips the 5 and the colour number, which would otherwise be read as renditions of
            // their own.
            i += 2;
        } else
            note(t, "unknown rendition " + std::to_string(v));
    }
}

// One CSI sequence: its private mark, parameters and final byte.
void control_sequence(VirtualTerminal& t, bool dec_private, std::string_view parameters, char final) {
    std::vector<int> values = numbers(parameters);
    // For the cursor moves a missing or zero parameter means one, hence count; first stays as
    // given because J tells 0 from 2.
    int first = values[0], count = std::max(first, 1);
    if (dec_private) {
        if ((final == 'h' || final == 'l') && first == 25)
            t.cursor_visible = final == 'h';
        else if (first != 12 || values.size() != 1)  // 12: the cursor's blinking
            note(t, "unknown private sequence " + std::string(parameters) + final);
        return;
    }
    switch (final) {
        case 'm':
            return select_rendition(t, values);
        case 'H':
            // Rows and columns count from 1 in the sequence and from 0 here. A missing one becomes
            // -1, which move clamps to 0.
            return move(t, first - 1, (values.size() > 1 ? values[1] : 0) - 1);
        case 'A':
            return move_by(t, -count, 0);
        case 'B':
            return move_by(t, count, 0);
        case 'C':
            return move_by(t, 0, count);
        case 'D':
            return move_by(t, 0, -count);
        case 'G':
            return move(t, t.row, count - 1);
        case 'J':
            // Erases from the cursor's own cell to the end of the screen; the cursor does not
            // move.
            if (first == 0) return erase(t, t.row * t.cols + t.col, t.rows * t.cols);
            if (first == 2) return erase(t, 0, t.rows * t.cols);
            break;
        case 'r':
            // Turns the 1-based limits into 0-based ones: "5;20" gives rows 4 to 19. Without a
            // bottom the region reaches the last row, and the cursor goes home either way.
            t.scroll_top = std::max(first, 1) - 1;
            t.scroll_bottom = (values.size() > 1 && values[1] > 0 ? values[1] : t.rows) - 1;
            return move(t, 0, 0);
        case 'h':
            if (first == 34) return;  // screen's cursor, made ordinary
            break;
    }
    // Also reached by the breaks above, when a known final byte comes with a parameter not
    // handled.
    note(t, "unknown sequence " + std::string(parameters) + final);
}

// The escape sequence at bytes[at] (an ESC); returns where it ends.
size_t escape(VirtualTerminal& t, std::string_view bytes, size_t at) {
    std::string_view rest = bytes.substr(at + 1);
    if (rest.starts_with("(0") || rest.starts_with("(B")) {
        t.line_set = rest[1] == '0';
        return at + 3;
    }
    if (rest.starts_with("M")) {  // reverse index: up one, scrolling down at the top
        if (t.row == t.scroll_top)
            scroll(t, false);
        else
            move_by(t, -1, 0);
        return at + 2;
    }
    if (!rest.starts_with("[")) {
        note(t, "unknown escape");
        // Steps over the ESC alone, so the bytes after it are played as ordinary input.
        return at + 1;
    }
    bool dec_private = rest.size() > 1 && rest[1] == '?';
    size_t start = dec_private ? 2 : 1;
    size_t end = start;
    while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == ';')) ++end;
    // Nothing is kept for a later call, so a sequence must arrive whole within one play.
    if (end == rest.size()) {
        note(t, "unfinished sequence");
        return bytes.size();
    }
    control_sequence(t, dec_private, rest.substr(start, end - start), rest[end]);
    // end counts from the byte after the ESC, so the ESC and the final byte are added: for ESC [ 2
    // J at 0, end is 2 and the result 4.
    return at + 1 + end + 1;
}

size_t character_length(const VirtualTerminal& t, unsigned char lead) {
    // The lead byte alone tells a UTF-8 character's length: 0xC3 gives 2, 0xE2 gives 3. The bytes
    // that follow are not checked.
    if (!t.utf8 || lead < 0xC0) return 1;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

VirtualTerminal virtual_terminal(int rows, int cols, Margin margin, bool utf8) {
    VirtualTerminal t;
    t.rows = rows;
    t.cols = cols;
    t.margin = margin;
    t.utf8 = utf8;
    t.cells.resize(static_cast<size_t>(rows * cols));
    // The region starts as the whole screen; left at 0, a line feed on the top row would already
    // scroll.
    t.scroll_bottom = rows - 1;
    return t;
}

void play(VirtualTerminal& t, std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[at]);
        if (c == 0x1B) {
            at = escape(t, bytes, at);
            continue;
        }
        if (c == '\r')
            move(t, t.row, 0);
        else if (c == '\n') {
            // Moves nowhere, but notes a line feed sent while the cursor waits at the margin, and
            // ends the waiting before the feed.
            move_by(t, 0, 0);
            line_feed(t);
        } else if (c == '\b')
            move_by(t, 0, -1);
        else if (c == 0x0E || c == 0x0F)  // shift out to the line set, and in
            t.line_set = c == 0x0E;
        else if (c < 0x20 || c == 0x7F || (!t.utf8 && c >= 0x80) || (t.utf8 && c >= 0x80 && c < 0xC0))
            note(t, "unexpected byte " + std::to_string(c));
        else {
            size_t length = character_length(t, c);
            // substr stops at the end of the input, so a character cut short is stored with the
            // bytes it has.
            put(t, bytes.substr(at, length));
            at += length;
            continue;
        }
        ++at;
    }
}

const TerminalCell& cell_at(const VirtualTerminal& t, int row, int col) {
    // The place is not checked: row and col must lie within the screen.
    return t.cells[row * t.cols + col];
}
