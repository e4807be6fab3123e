/*
 * Turns points, buttons, wheel deltas and typed text from the browser into screen cells, mouse
 * events and keys. A point is scaled from the size the canvas is shown at to image pixels, then to
 * a cell, so a stretched canvas still finds the right one. Nothing is remembered here: the wheel's
 * remainder lives in the caller's WheelSum, which has to be handed in again at the next turn.
 */
#include "platform/web/web_pointer.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "platform/web/web_keys.h"

namespace {

// Which of `cells` cells of `cell_pixels` image pixels the CSS pixel at `at`
// of `shown` lies in; -1 off the image. The fraction first, so that no value
// the page hands in, however large, overflows on its way to a pixel.
int cell_along(double at, double shown, int cell_pixels, int cells) {
    // The negated comparisons refuse a NaN as well.
    if (!(shown > 0) || !std::isfinite(shown) || !(at >= 0) || at >= shown) return -1;
    int pixels = cell_pixels * cells;
    // Rounding can lift a point just inside the far edge to the full pixel count; the cap keeps it
    // in the last cell.
    int image_pixel = std::min(static_cast<int>(std::floor(at / shown * pixels)), pixels - 1);
    return image_pixel / cell_pixels;
}

std::optional<MouseButton> button_of(int button) {
    switch (button) {
        case 0:
            return MouseButton::left;
        case 1:
            return MouseButton::middle;
        case 2:
            return MouseButton::right;
        default:
            return std::nullopt;
    }
}

double pixels_of(double delta, int delta_mode) {
    switch (delta_mode) {
        case wheel_lines:
            return delta * cell_height;
        case wheel_pages:
            return delta * image_height;
        default:
            return delta;
    }
}

}  // namespace

std::optional<CellPlace> cell_at(const CanvasPoint& point) {
    int row = cell_along(point.y, point.shown_height, cell_height, screen_rows);
    int col = cell_along(point.x, point.shown_width, cell_width, screen_cols);
    if (row < 0 || col < 0) return std::nullopt;
    return CellPlace{row, col};
}

std::optional<MouseEvent> pointer_event(int button, bool pressed, const CanvasPoint& point) {
    std::optional<MouseButton> which = button_of(button);
    std::optional<CellPlace> cell = cell_at(point);
    if (!which || !cell) return std::nullopt;
    return MouseEvent{*which, pressed, cell->row, cell->col};
}

int wheel_steps(WheelSum& sum, double delta_y, int delta_mode) {
    double pixels = pixels_of(delta_y, delta_mode);
    // A NaN added to the sum would never leave it; an infinite delta is cut by the clamp.
    if (std::isnan(pixels) || pixels == 0) return 0;
    if ((pixels < 0) != (sum.pixels < 0)) sum.pixels = 0;
    constexpr double most = wheel_most_steps * wheel_step_pixels;
    sum.pixels = std::clamp(sum.pixels + pixels, -most, most);
    // Cutting toward zero asks a full 48 pixels of either direction: from an empty sum, 100 gives
    // 2 steps and leaves 4, while -40 gives none and leaves -40.
    auto steps = static_cast<int>(std::trunc(sum.pixels / wheel_step_pixels));
    sum.pixels -= steps * wheel_step_pixels;
    return steps;
}

bool tap_on_cursor_line(const Cursor& cursor, CellPlace cell) {
    bool shown = (cursor.shape.start_line & cursor_hidden_bit) == 0;
    return shown && cell.row == cursor.row;
}

std::vector<PcKey> keys_of_typed_text(std::string_view text) {
    std::vector<PcKey> keys;
    auto length = static_cast<int>(text.size());
    for (int at = 0; at < length;) {
        int start = at;
        next_utf8(text.data(), length, at);
        // With no modifiers the key's code is never consulted, so it can stay empty.
        WebKey key = web_key({text.substr(start, at - start), "", 0});
        if (key.key.length > 0) keys.push_back(key.key);
    }
    return keys;
}
