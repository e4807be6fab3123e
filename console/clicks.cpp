/*
 * Turns a mouse event into the key codes it types. Noted hint lines are held in one shared list;
 * keys_of_mouse searches it first for a left press, then falls back on the caller's ClickMap. Hint
 * texts are parsed at each press, not when noted, so the list must keep pace with what the screen
 * shows.
 */
#include "console/clicks.h"

#include <optional>
#include <string>

#include "console/hint_keys.h"

bool mouse_wanted = true;

namespace {

struct HintLine {
    int row;
    int col;
    std::string text;
};

std::vector<HintLine> hint_lines;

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
    for (const HintLine& line : hint_lines) {
        if (line.row != row) continue;
        for (const HintKey& name : hint_keys(line.text)) {
            int first = line.col + name.column;
            if (col >= first && col < first + name.width) return name;
        }
    }
    return std::nullopt;
}

}  // namespace

void note_hint_line(int row, int col, std::string_view text) {
    // One text per row: a new one replaces the old, so overwritten names stop answering.
    std::erase_if(hint_lines, [row](const HintLine& line) { return line.row == row; });
    hint_lines.push_back({row, col, std::string(text)});
}

void forget_hint_lines() { hint_lines.clear(); }

std::vector<KeyCode> keys_of_mouse(const MouseEvent& event, const ClickMap& clicks) {
    if (!event.pressed) return {};
    if (event.button == MouseButton::left) {
        // A name stands for one key, or a letter for both its cases: it types the first.
        if (std::optional<HintKey> name = hint_key_at(event.row, event.col)) {
            if (name->keys.size() > 2) return {};
            // hint_keys leaves out words without keys, so front() has an element.
            return {name->keys.front()};
        }
    }
    const std::vector<ClickArea>* areas = areas_of(clicks, event.button);
    if (areas == nullptr) return {};
    // Where areas overlap the first in the list wins, even if its own keys are empty.
    for (const ClickArea& area : *areas)
        if (rect_holds(area.area, event.row, event.col)) return area.keys;
    return {};
}

// From 5 to 2 gives three back keys; equal places give none.
std::vector<KeyCode> steps_between(int from, int to, KeyCode back, KeyCode forward) {
    std::vector<KeyCode> keys;
    for (int at = from; at != to; at += at < to ? 1 : -1) keys.push_back(at < to ? forward : back);
    return keys;
}
