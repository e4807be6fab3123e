/*
 * Lays a hint line out as its text and as the places of its key names, counting columns over the
 * same pieces in the same order.
 */
#include "console/hint_keys.h"

std::string hint_text(const HintLine& line) {
    std::string text;
    for (const HintPiece& piece : line.pieces) {
        text += piece.key.name;
        text += piece.text;
    }
    return text;
}

std::vector<HintKey> hint_keys(const HintLine& line) {
    std::vector<HintKey> found;
    int column = 0;
    for (const HintPiece& piece : line.pieces) {
        auto width = static_cast<int>(piece.key.name.size());
        std::vector<KeyCode> keys;
        for (KeyCode code : piece.key.codes)
            if (code != 0) keys.push_back(code);
        if (width > 0 && !keys.empty()) found.push_back({column, width, std::move(keys)});
        // After "P" and ": pausa." the next name starts at column 1 + 8 = 9.
        column += width + static_cast<int>(piece.text.size());
    }
    return found;
}
