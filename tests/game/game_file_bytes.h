// Game files as the format defines them, built by the test's own arithmetic
// rather than by the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "tests/game/game_script.h"

inline bool operator==(const Jump& a, const Jump& b) {
    return a.from_row == b.from_row && a.from_col == b.from_col && a.to_row == b.to_row &&
           a.to_col == b.to_col;
}

inline std::ostream& operator<<(std::ostream& out, const Jump& j) {
    return out << cell_name(j.from_row, j.from_col) << "-" << cell_name(j.to_row, j.to_col);
}

// Move zero is given as a Jump to (0, 0).
inline std::vector<uint8_t> game_file_bytes(int seconds, const std::vector<Jump>& moves) {
    std::vector<uint8_t> bytes(81, 0);
    std::memcpy(bytes.data(), "Brincaldo 1.1", 14);
    bytes[14] = static_cast<uint8_t>(seconds / 256);
    bytes[15] = static_cast<uint8_t>(seconds % 256);
    bytes[16] = static_cast<uint8_t>(moves.size() - 1);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        bytes[17 + 2 * i] = static_cast<uint8_t>(moves[i].from_row * 8 + moves[i].from_col);
        bytes[18 + 2 * i] = static_cast<uint8_t>(moves[i].to_row * 8 + moves[i].to_col);
    }
    return bytes;
}

inline std::vector<Jump> with_removal(Jump removal, const std::vector<Jump>& jumps) {
    std::vector<Jump> moves = {removal};
    moves.insert(moves.end(), jumps.begin(), jumps.end());
    return moves;
}

// D4 removed, then the winning captures: all 32 moves.
inline const std::vector<Jump> whole_winning_game = with_removal({3, 3, 0, 0}, winning_jumps);
