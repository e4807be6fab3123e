// For the terminal tests only: shows every key the terminal platform reads,
// in the bytes a PC keyboard gives, so that a test can see what each of a
// terminal's keys becomes. Row 0 counts the keys and gives the FNV-1a hash of
// all their bytes, for a test of many keys; each key has a row of its own
// below, in turn. Ctrl-C ends it.
#include <string>

#include "platform/platform.h"

namespace {

constexpr uint8_t text_mode = 3;
constexpr int first_key_row = 1;
constexpr int key_rows = screen_rows - first_key_row;

void write_row(int row, const std::string& text) {
    for (int col = 0; col < screen_cols; ++col)
        video_cell(row, col) = {static_cast<uint8_t>(col < static_cast<int>(text.size()) ? text[col] : ' '),
                                attr_normal};
}

}  // namespace

constexpr uint32_t fnv_offset = 2166136261u;
constexpr uint32_t fnv_prime = 16777619u;

uint8_t read_hashed(uint32_t& hash) {
    uint8_t byte = key_read_byte();
    hash = (hash ^ byte) * fnv_prime;
    return byte;
}

std::string count_row(int count, uint32_t hash) {
    return "keys " + std::to_string(count) + " hash " + std::to_string(hash);
}

int main() {
    video_mode_set(text_mode);
    uint32_t hash = fnv_offset;
    write_row(0, count_row(0, hash));
    for (int count = 1;; ++count) {
        uint8_t first = read_hashed(hash);
        std::string bytes = std::to_string(first);
        if (first == 0) {
            bytes += ' ';
            bytes += std::to_string(read_hashed(hash));
        }
        write_row(first_key_row + (count - 1) % key_rows, std::to_string(count) + ": " + bytes);
        write_row(0, count_row(count, hash));
    }
}
