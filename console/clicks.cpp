#include "console/clicks.h"

#include <algorithm>
#include <optional>
#include <string>

bool mouse_wanted = true;

namespace {

// A hint line's key names, each as wide as its hint (hint_end).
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

// Where the hint of a key name ends in its line: a name that a colon follows
// reaches over its words ("P: pausa", "ESC: menú principal") up to the end of
// its phrase, a full stop or two blanks, or up to the next name; a finger
// finds the whole more easily than the name's letters alone.
int hint_end(std::string_view text, const HintKey& name, int next_name) {
    auto end = static_cast<std::size_t>(name.column + name.width);
    if (end >= text.size() || text[end] != ':') return static_cast<int>(end);
    std::size_t limit = std::min(text.size(), static_cast<std::size_t>(next_name));
    std::size_t at = end + 1;
    while (at < limit && text[at] != '.' && text.substr(at, 2) != "  ") ++at;
    return static_cast<int>(at);
}

// The key name of a hint line whose hint holds the cell, if any.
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
    std::string text = hint_text(line);
    std::vector<HintKey> names = hint_keys(line);
    for (std::size_t i = 0; i < names.size(); ++i) {
        int next = i + 1 < names.size() ? names[i + 1].column : static_cast<int>(text.size());
        names[i].width = hint_end(text, names[i], next) - names[i].column;
    }
    clickable_hints.push_back({row, std::move(names)});
}

void forget_clickable_hints() { clickable_hints.clear(); }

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
