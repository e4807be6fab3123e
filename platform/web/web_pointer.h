// The browser's pointer (mouse, pen or touch) and wheel on the screen's
// canvas, turned into the mouse events of platform.h; and the text the phone's
// keyboard types into the page, turned into keys.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc_key.h"
#include "platform/platform.h"
#include "platform/screen_image.h"

// A point of the canvas in CSS pixels from its top left corner, and the
// size the canvas is shown at, in CSS pixels too.
struct CanvasPoint {
    double x = 0;
    double y = 0;
    double shown_width = image_width;
    double shown_height = image_height;
};

struct CellPlace {
    int row = 0;
    int col = 0;
    bool operator==(const CellPlace&) const = default;
};

// The cell under the point; none off the screen's image.
std::optional<CellPlace> cell_at(const CanvasPoint& point);

// A pointerdown or pointerup with PointerEvent.button (0 the main button,
// the only one a touch or a pen has, 1 the middle, 2 the right); none for
// another button or off the screen.
std::optional<MouseEvent> pointer_event(int button, bool pressed, const CanvasPoint& point);

// The wheel's turns: WheelEvent.deltaY, in its deltaMode's units, summed until
// they make a step (about a notch of a mouse's wheel); a turn the other way
// starts the sum afresh. Steps up are negative; a turn gives at most a
// screen's rows of steps, however large its delta.
struct WheelSum {
    double pixels = 0;
};
enum WheelDeltaMode { wheel_pixels = 0, wheel_lines = 1, wheel_pages = 2 };
constexpr double wheel_step_pixels = 3 * cell_height;
constexpr int wheel_most_steps = screen_rows;
int wheel_steps(WheelSum& sum, double delta_y, int delta_mode);

// Whether a tap at the cell is one in the text the program waits for: on the
// line of the cursor it shows.
bool tap_on_cursor_line(const Cursor& cursor, CellPlace cell);

// The keys of a text typed (UTF-8), a character each, as the keyboard's keys
// of those characters give them.
std::vector<PcKey> keys_of_typed_text(std::string_view text);
