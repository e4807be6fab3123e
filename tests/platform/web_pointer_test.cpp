/*
 * Checks how the browser's pointer, wheel and typed text become the program's input. Points are
 * given in CSS pixels together with the canvas's shown size, and are expected as text cells or
 * mouse events. Wheel deltas are fed one after another through a WheelSum, which carries what has
 * not yet made a step. Most tests are tables of named cases, many of them at an edge: the last
 * pixel of a cell, infinities, NaN and values near the largest double.
 */
#include "platform/web/web_pointer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Joins the keys' bytes into one list, taking only the first length bytes of each, so an extended
// key shows as 0 and its scan code.
std::vector<int> bytes_of(const std::vector<PcKey>& keys) {
    std::vector<int> bytes;
    for (const PcKey& key : keys)
        bytes.insert(bytes.end(), key.bytes.begin(), key.bytes.begin() + key.length);
    return bytes;
}

// The screen shown at `scale` device pixels an image pixel, on a display of
// `ratio` device pixels a CSS pixel, as the page fits it.
CanvasPoint at(double x, double y, double scale, double ratio) {
    // The last two values are the canvas's size in CSS pixels. At scale 3 and ratio 2 an image
    // pixel is 1.5 CSS pixels, so the 720 by 400 image is shown as 1080 by 600.
    return {x, y, image_width * scale / ratio, image_height * scale / ratio};
}

}  // namespace

TEST(WebPointer, APointFallsInTheCellItsImagePixelIsInAtEveryScale) {
    struct Case {
        const char* what;
        CanvasPoint point;
        std::optional<CellPlace> cell;
    };
    // A cell is given as row, then column, while a point is x, then y. The huge cases fix the
    // order of the arithmetic: 1e308 of 1.7e308 is about 0.588 of the width, column 47 of 80, but
    // multiplying 1e308 by the image's width first would overflow to infinity. The cases one step
    // below the full size must not be rounded up to a column 80 that does not exist.
    const Case cases[] = {
        {"the top left pixel", at(0, 0, 1, 1), CellPlace{0, 0}},
        {"the last pixel of the first cell", at(8.99, 15.99, 1, 1), CellPlace{0, 0}},
        {"the first pixel of the next cell", at(9, 16, 1, 1), CellPlace{1, 1}},
        {"the bottom right pixel", at(719.5, 399.5, 1, 1), CellPlace{24, 79}},
        {"twice as large", at(2 * 9 * 40 + 1, 2 * 16 * 12 + 1, 2, 1), CellPlace{12, 40}},
        {"twice as large, a pixel short", at(2 * 9 * 40 - 0.5, 2 * 16 * 12 - 0.5, 2, 1), CellPlace{11, 39}},
        // Three device pixels an image pixel on a display of two a CSS pixel:
        // cell 10 starts at 90 image pixels, 135 CSS pixels.
        {"a fractional CSS scale", at(135, 16 * 1.5 * 3, 3, 2), CellPlace{3, 10}},
        {"a fractional CSS scale, just before", at(134.9, 16 * 1.5 * 3 - 0.1, 3, 2), CellPlace{2, 9}},
        {"left of the canvas", at(-0.5, 10, 1, 1), std::nullopt},
        {"above the canvas", at(10, -1, 1, 1), std::nullopt},
        {"its right edge", at(720, 10, 1, 1), std::nullopt},
        {"below it", at(10, 800, 2, 1), std::nullopt},
        {"a canvas not shown", {10, 10, 0, 0}, std::nullopt},
        // What no browser should hand in, and a script may.
        {"near the double's range", {1e308, 1.5e308, 1.7e308, 1.6e308}, CellPlace{23, 47}},
        {"the largest double",
         {std::nextafter(DBL_MAX, 0.0), std::nextafter(DBL_MAX, 0.0), DBL_MAX, DBL_MAX},
         CellPlace{24, 79}},
        {"the last pixel of a huge canvas", {std::nextafter(1e300, 0.0), 0, 1e300, 1e300}, CellPlace{0, 79}},
        {"an infinite canvas", {10, 10, INFINITY, INFINITY}, std::nullopt},
        {"an infinite point", {INFINITY, 10, 720, 400}, std::nullopt},
        {"not a number", {NAN, 10, 720, 400}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_at(c.point), c.cell) << c.what;
}

TEST(WebPointer, TheMainButtonIsTheLeftTheOthersTheirOwnAndOthersNone) {
    // x = 49 lies in column 5 (45 to 53) and y = 120 in row 7 (112 to 127).
    CanvasPoint point = at(9 * 5 + 4, 16 * 7 + 8, 1, 1);
    EXPECT_EQ(pointer_event(0, true, point), (MouseEvent{MouseButton::left, true, 7, 5}));
    EXPECT_EQ(pointer_event(0, false, point), (MouseEvent{MouseButton::left, false, 7, 5}));
    EXPECT_EQ(pointer_event(1, true, point), (MouseEvent{MouseButton::middle, true, 7, 5}));
    EXPECT_EQ(pointer_event(2, false, point), (MouseEvent{MouseButton::right, false, 7, 5}));
    // The back and forward buttons, and the pen's eraser.
    EXPECT_EQ(pointer_event(3, true, point), std::nullopt);
    EXPECT_EQ(pointer_event(5, true, point), std::nullopt);
    // Even the main button gives no event when the point is off the canvas.
    EXPECT_EQ(pointer_event(0, true, at(-1, 0, 1, 1)), std::nullopt);
}

TEST(WebPointer, TheWheelStepsANotchAtATimeWhateverItsUnits) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, int>> deltas;  // deltaY, deltaMode
        std::vector<int> steps;
    };
    // Each delta has its expected steps at the same index. Deltas of ten pixels reach a step on
    // the fifth, at 50. After 40 pixels one way, -40 starts a new sum instead of cancelling to
    // zero, so a further -10 reaches -50 and gives -1. A NaN must not stay in the sum, or the 100
    // pixels after it could not give their two steps.
    const std::vector<Case> cases = {
        {"a notch in lines, as Firefox gives it", {{3, wheel_lines}, {-3, wheel_lines}}, {1, -1}},
        {"a notch in pixels, as Chromium gives it", {{100, wheel_pixels}, {100, wheel_pixels}}, {2, 2}},
        {"a touchpad's small deltas add up",
         {{10, wheel_pixels}, {10, wheel_pixels}, {10, wheel_pixels}, {10, wheel_pixels}, {10, wheel_pixels}},
         {0, 0, 0, 0, 1}},
        {"a turn back forgets what the other way had summed",
         {{40, wheel_pixels}, {-40, wheel_pixels}, {-10, wheel_pixels}},
         {0, 0, -1}},
        {"a page", {{1, wheel_pages}}, {static_cast<int>(image_height / wheel_step_pixels)}},
        {"a sideways turn", {{0, wheel_pixels}}, {0}},
        // However large the turn, a screen's rows of steps at most, and
        // nothing left over for the next.
        {"a turn of 1e10 pixels", {{1e10, wheel_pixels}, {10, wheel_pixels}}, {wheel_most_steps, 0}},
        {"of 1e300 pages back", {{-1e300, wheel_pages}, {-10, wheel_pixels}}, {-wheel_most_steps, 0}},
        {"the largest double in lines", {{DBL_MAX, wheel_lines}}, {wheel_most_steps}},
        {"an infinite turn", {{INFINITY, wheel_pixels}}, {wheel_most_steps}},
        {"not a number", {{NAN, wheel_pixels}, {100, wheel_pixels}}, {0, 2}},
    };
    for (const Case& c : cases) {
        // One sum serves all the deltas of a case, and a new one for each case keeps remainders
        // from reaching the next.
        WheelSum sum;
        std::vector<int> steps;
        for (auto [delta, mode] : c.deltas) steps.push_back(wheel_steps(sum, delta, mode));
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST(WebPointer, ATapOpensTheKeyboardOnlyOnTheLineOfAShownCursor) {
    Cursor shown{.row = 10, .col = 20, .shape = cursor_shape_shown};
    Cursor hidden{.row = 10, .col = 20, .shape = cursor_shape_hidden};
    EXPECT_TRUE(tap_on_cursor_line(shown, {10, 20}));
    // Only the row has to match: column 2 counts as well as the cursor's own column 20.
    EXPECT_TRUE(tap_on_cursor_line(shown, {10, 2}));
    EXPECT_FALSE(tap_on_cursor_line(shown, {11, 20}));
    EXPECT_FALSE(tap_on_cursor_line(hidden, {10, 20}));
}

TEST(WebPointer, TypedTextGivesTheKeysOfItsCharactersInCodePage437) {
    // Letters, a space, ñ and an accented letter composed (two bytes each),
    // a character CP437 lacks (the unknown key) and a malformed byte.
    EXPECT_EQ(bytes_of(keys_of_typed_text("ab Z")), (std::vector<int>{'a', 'b', ' ', 'Z'}));
    // Each of these characters is two bytes of UTF-8 but gives one key of one byte.
    EXPECT_EQ(bytes_of(keys_of_typed_text("ñé")), (std::vector<int>{164, 130}));
    // The unknown key is the pair 0, 255, and the characters after it are still converted.
    EXPECT_EQ(bytes_of(keys_of_typed_text("a€b")), (std::vector<int>{'a', 0, 255, 'b'}));
    // A malformed byte gives the unknown key too, rather than vanishing or ending the text.
    EXPECT_EQ(bytes_of(keys_of_typed_text("a\xff")), (std::vector<int>{'a', 0, 255}));
    EXPECT_TRUE(keys_of_typed_text("").empty());
}
