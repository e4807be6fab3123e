/*
 * Checks how mouse reports in a terminal's input turn into events, in the SGR form and the older
 * X10 one. Pieces of input go through one KeyDecoder as separate reads on an invented clock; each
 * decoded key is stored, and for a mouse key its event as well. Comparing both lists shows what a
 * report gave and also that the characters after it were read as usual.
 */
#include "platform/terminal/mouse_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

// What the decoder makes of the characters: each key, a mouse key as its event.
struct Decoded {
    std::vector<std::vector<int>> keys;
    std::vector<MouseEvent> events;
    bool operator==(const Decoded&) const = default;
};

void collect(Decoded& into, const DecodedKeys& decoded) {
    for (int i = 0; i < decoded.count; ++i) {
        const PcKey& key = decoded.keys[i];
        into.keys.emplace_back(key.bytes.begin(), key.bytes.begin() + key.length);
        // The event comes beside the keys and not inside the PcKey, so it is stored here while the
        // result that holds it is at hand.
        if (is_mouse(key)) into.events.push_back(decoded.mouse);
    }
}

// The pieces come one read after another, `gap_ms` apart, then nothing more.
Decoded decode(const std::vector<std::u32string>& pieces, int gap_ms = 1) {
    KeyDecoder decoder;
    int64_t now = 1000;
    Decoded out;
    for (const std::u32string& piece : pieces) {
        for (char32_t c : piece) collect(out, decode_character(decoder, c, now));
        // No time has passed since this piece was read, so a report split between pieces has to
        // survive the call.
        collect(out, decode_pause(decoder, now));
        now += gap_ms;
    }
    collect(out, decode_pause(decoder, now + escape_delay_ms));
    return out;
}

const std::vector<int> mouse = {0, mouse_scan_code};
const std::vector<int> unknown = {0, unknown_scan_code};
const std::vector<int> x = {'x'};

// Rows and columns count from 0 here, while the reports count from 1.
MouseEvent press(MouseButton button, int row, int col) { return {button, true, row, col}; }
MouseEvent release(MouseButton button, int row, int col) { return {button, false, row, col}; }

struct Case {
    const char* what;
    std::vector<std::u32string> pieces;
    Decoded decoded;
};

}  // namespace

TEST(MouseReport, ReportsBecomeEventsAtTheirCellAndWhatIsNoClickNoKey) {
    using B = MouseButton;
    // SGR sends button, column, row: 0;10;5 is row 4, column 9, with a final M for a press and m
    // for a release. Shift, Meta and Ctrl add 4, 8 and 16, so button 24 is still the left one. X10
    // sends each value as a character 32 higher: a blank is button 0, ! is position 1, hence cell
    // 0, and # is 3, a release naming no button, given as the left one's. A malformed report
    // becomes one unknown key; a drag gives none.
    const Case cases[] = {
        {"a press, SGR", {U"\x1b[<0;10;5Mx"}, {{mouse, x}, {press(B::left, 4, 9)}}},
        {"its release", {U"\x1b[<0;10;5m"}, {{mouse}, {release(B::left, 4, 9)}}},
        {"the middle and right buttons",
         {U"\x1b[<1;1;1M\x1b[<2;80;25M"},
         {{mouse, mouse}, {press(B::middle, 0, 0), press(B::right, 24, 79)}}},
        {"Shift, Meta or Ctrl held",
         {U"\x1b[<4;2;3M\x1b[<24;2;3M"},
         {{mouse, mouse}, {press(B::left, 2, 1), press(B::left, 2, 1)}}},
        {"the wheel",
         {U"\x1b[<64;3;4M\x1b[<65;3;4M"},
         {{mouse, mouse}, {press(B::wheel_up, 3, 2), press(B::wheel_down, 3, 2)}}},
        {"a wide window", {U"\x1b[<0;300;100M"}, {{mouse}, {press(B::left, 99, 299)}}},
        {"a drag, the wheel sideways, an extra button: no key",
         {U"\x1b[<32;3;4M\x1b[<66;3;4M\x1b[<128;3;4Mx"},
         {{x}, {}}},
        {"X10, from a terminal without SGR",
         {U"\x1b[M !!\x1b[M#!!"},
         {{mouse, mouse}, {press(B::left, 0, 0), release(B::left, 0, 0)}}},
        {"split across reads", {U"\x1b[<0;1", U"0;5", U"M", U"x"}, {{mouse, x}, {press(B::left, 4, 9)}}},
        {"X10 split across reads", {U"\x1b[M", U" ", U"!!x"}, {{mouse, x}, {press(B::left, 0, 0)}}},
        {"a field missing", {U"\x1b[<0;10Mx"}, {{unknown, x}, {}}},
        {"a field empty", {U"\x1b[<0;;5Mx"}, {{unknown, x}, {}}},
        {"a field too many", {U"\x1b[<0;1;2;3Mx"}, {{unknown, x}, {}}},
        {"position 0", {U"\x1b[<0;0;5Mx"}, {{unknown, x}, {}}},
        {"a colon inside", {U"\x1b[<0;1:2;5Mx"}, {{unknown, x}, {}}},
        {"a number beyond any", {U"\x1b[<0;99999999999;5Mx"}, {{unknown, x}, {}}},
        {"X10 bytes below the blank", {U"\x1b[M\x1b[Ax"}, {{unknown, x}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.pieces), c.decoded) << c.what;
}

// Cut short by a pause longer than the ESC delay, as every sequence is.
TEST(MouseReport, AReportCutShortIsNoClick) {
    // The second piece comes 5 ms after the delay has run out, with no pause reported in between,
    // so decode_character has to notice the gap from the time it is given.
    Decoded decoded = decode({U"\x1b[<0;1", U"0;5M"}, escape_delay_ms + 5);
    EXPECT_TRUE(decoded.events.empty());
    // Just the first key is compared, as the remaining 0;5M no longer belongs to a report.
    EXPECT_EQ(decoded.keys.front(), unknown);
}

TEST(MouseReport, AskedWhereTheTerminalCanReport) {
    // Either flag is enough whatever the name; with both false the name decides, and xterm-kitty
    // passes where vt100 does not.
    EXPECT_TRUE(terminal_reports_mouse(true, false, "screen"));
    EXPECT_TRUE(terminal_reports_mouse(false, true, "foot"));
    EXPECT_TRUE(terminal_reports_mouse(false, false, "xterm-kitty"));
    EXPECT_FALSE(terminal_reports_mouse(false, false, "vt100"));
    EXPECT_FALSE(terminal_reports_mouse(false, false, ""));
}
