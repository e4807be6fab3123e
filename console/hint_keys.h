// The hints of the status lines, each line written as pieces: a key's record
// and the text that follows its name. The names a click types and the keys a
// screen's tests hold to its table come from the records; nothing is read
// back from the words.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

struct HintPiece {
    Key key;                // its name opens the piece; named_key::none for text alone
    std::string_view text;  // what follows the name
};

constexpr std::size_t hint_pieces_most = 8;

// One status line of hints; a plain text is a line that names no key.
struct HintLine {
    std::array<HintPiece, hint_pieces_most> pieces{};

    constexpr HintLine() = default;
    constexpr HintLine(const char* text) { pieces[0].text = text; }
    constexpr HintLine(std::string_view text) { pieces[0].text = text; }
    constexpr HintLine(std::initializer_list<HintPiece> list) {
        if (list.size() > hint_pieces_most) throw "a hint line of more pieces than hint_pieces_most";
        std::copy(list.begin(), list.end(), pieces.begin());
    }
};

// The two status lines shown while a screen reads its keys.
struct Hints {
    HintLine first;
    HintLine second;
};

// The line as it is written: each piece's key name, then its text.
std::string hint_text(const HintLine& line);

// A key's name in a line, where it lies and the keys it stands for.
struct HintKey {
    int column;  // of the name's first character in the line
    int width;
    std::vector<KeyCode> keys;  // a letter stands for both its cases, CURSOR for the four arrows

    bool operator==(const HintKey&) const = default;
};

std::vector<HintKey> hint_keys(const HintLine& line);
