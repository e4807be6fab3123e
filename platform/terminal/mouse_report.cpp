#include "platform/terminal/mouse_report.h"

#include <charconv>

namespace {

// The button number's bits: the low two the button (3, in X10, a release),
// then Shift, Meta and Ctrl, motion, and the wheel.
constexpr int button_bits = 3;
constexpr int motion_bit = 32;
constexpr int wheel_bit = 64;
constexpr int x10_release = 3;
constexpr int x10_offset = 32;

std::optional<MouseButton> button_of(int code) {
    if ((code & motion_bit) != 0) return std::nullopt;  // mode 1000 sends none; a drag is no click
    int button = code & button_bits;
    if ((code & wheel_bit) != 0) {
        // Two more wheel buttons turn sideways: nothing here.
        if ((code & 128) != 0 || button > 1) return std::nullopt;
        return button == 0 ? MouseButton::wheel_up : MouseButton::wheel_down;
    }
    if ((code & 128) != 0) return std::nullopt;  // the extra buttons 8 to 11
    switch (button) {
        case 0:
            return MouseButton::left;
        case 1:
            return MouseButton::middle;
        case 2:
            return MouseButton::right;
    }
    return std::nullopt;
}

bool read_number(std::string_view& text, int& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return true;
}

bool read_separator(std::string_view& text) {
    if (text.empty() || text.front() != ';') return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

bool terminal_reports_mouse(bool has_kmous, bool has_xm, std::string_view term) {
    return has_kmous || has_xm || term.starts_with("xterm");
}

MouseReport sgr_mouse_report(std::string_view sequence) {
    MouseReport report;
    if (!sequence.starts_with("[<") || sequence.size() < 3) return report;
    char final = sequence.back();
    if (final != 'M' && final != 'm') return report;
    report.is_report = true;
    std::string_view fields = sequence.substr(2, sequence.size() - 3);
    int code = 0, column = 0, row = 0;
    if (!read_number(fields, code) || !read_separator(fields) || !read_number(fields, column) ||
        !read_separator(fields) || !read_number(fields, row) || !fields.empty() || column < 1 || row < 1) {
        report.malformed = true;
        return report;
    }
    std::optional<MouseButton> button = button_of(code);
    if (!button) return report;
    bool wheel = *button == MouseButton::wheel_up || *button == MouseButton::wheel_down;
    // The wheel is only ever turned: no release of it means anything.
    if (wheel && final == 'm') return report;
    report.event = MouseEvent{*button, final == 'M', row - 1, column - 1};
    return report;
}

MouseReport x10_mouse_report(unsigned char button, unsigned char column, unsigned char row) {
    MouseReport report;
    report.is_report = true;
    if (button < x10_offset || column <= x10_offset || row <= x10_offset) {
        report.malformed = true;
        return report;
    }
    int code = button - x10_offset;
    // A release names no button: it is taken for the left one's, the only
    // release a program might look at.
    if ((code & button_bits) == x10_release && (code & wheel_bit) == 0) {
        report.event = MouseEvent{MouseButton::left, false, row - x10_offset - 1, column - x10_offset - 1};
        return report;
    }
    std::optional<MouseButton> pressed = button_of(code);
    if (pressed) report.event = MouseEvent{*pressed, true, row - x10_offset - 1, column - x10_offset - 1};
    return report;
}
