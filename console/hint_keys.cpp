/*
 * Splits a hint line into words at spaces and punctuation, and keeps those that name a key, with
 * their place in the line. The character after a word matters too, since a lone letter counts only
 * before a colon.
 */
#include "console/hint_keys.h"

#include <cctype>

namespace {

bool ends_word(char c) { return c == ' ' || c == ',' || c == '.' || c == ':'; }

// A single letter names its key only as a label: "P: pausa", "s: Sí".
std::vector<KeyCode> keys_of_word(std::string_view word, char after) {
    Key found{};
    for (const Key& key : named_key::by_name)
        if (key.name == word) found = key;
    // The unsigned cast keeps bytes from 128 up from going negative; isalpha requires that.
    auto letter = static_cast<unsigned char>(word.front());
    if (word.size() == 1 && after == ':' && letter < 0x80 && std::isalpha(letter))
        found = named_key::letter(static_cast<char>(std::tolower(letter)));
    std::vector<KeyCode> keys;
    // Zero codes only pad the array.
    for (KeyCode code : found.codes)
        if (code != 0) keys.push_back(code);
    return keys;
}

}  // namespace

std::vector<HintKey> hint_keys(std::string_view line) {
    std::vector<HintKey> found;
    std::size_t at = 0;
    while (at < line.size()) {
        if (ends_word(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !ends_word(line[end])) ++end;
        // At the line's end a space stands in, so a final lone letter is no label.
        char after = end < line.size() ? line[end] : ' ';
        std::vector<KeyCode> keys = keys_of_word(line.substr(at, end - at), after);
        if (!keys.empty())
            found.push_back({static_cast<int>(at), static_cast<int>(end - at), std::move(keys)});
        at = end;
    }
    return found;
}
