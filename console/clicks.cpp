#include "console/clicks.h"

#include <optional>

bool mouse_wanted = true;

namespace {

struct ClickableHint {
    int row;
    std::vector<HintKey> names;
};

std::vector<ClickableHint> clickable_hints;

const std::vector<ClickArea>* areas_of(const ClickMap& clicks, MouseButton button) {
    switch (button) {
        case MouseButton::left:
            return &clicks.left;
        case MouseButton::right:
            return &clicks.right;
        case MouseButton::wheel_up:
            return &clicks.wheel_up;
        case MouseButton::wheel_down:
            return &clicks.wheel_down;
        case MouseButton::middle:
            return &clicks.middle;
    }
    return nullptr;
}

// The key name of a hint line under the cell, if any.
std::optional<HintKey> hint_key_at(int row, int col) {
    for (const ClickableHint& hint : clickable_hints) {
        if (hint.row != row) continue;
        for (const HintKey& name : hint.names)
            if (col >= name.column && col < name.column + name.width) return name;
    }
    return std::nullopt;
}

}  // namespace

void note_clickable_hint(int row, const HintLine& line) {
    std::erase_if(clickable_hints, [row](const ClickableHint& hint) { return hint.row == row; });
    clickable_hints.push_back({row, hint_keys(line)});
}

void forget_clickable_hints() { clickable_hints.clear(); }

std::vector<KeyCode> keys_of_mouse(const MouseEvent& event, const ClickMap& clicks) {
    if (!event.pressed) return {};
    if (event.button == MouseButton::left) {
        // A name stands for one key, or a letter for both its cases: it types the first.
        if (std::optional<HintKey> name = hint_key_at(event.row, event.col)) {
            if (name->keys.size() > 2) return {};
            return {name->keys.front()};
        }
    }
    const std::vector<ClickArea>* areas = areas_of(clicks, event.button);
    if (areas == nullptr) return {};
    for (const ClickArea& area : *areas)
        if (rect_holds(area.area, event.row, event.col)) return area.keys;
    return {};
}

std::vector<KeyCode> steps_between(int from, int to, KeyCode back, KeyCode forward) {
    std::vector<KeyCode> keys;
    for (int at = from; at != to; at += at < to ? 1 : -1) keys.push_back(at < to ? forward : back);
    return keys;
}
