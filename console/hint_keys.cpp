#include "console/hint_keys.h"

#include <cctype>

namespace {

struct KeyName {
    std::string_view name;
    std::vector<KeyCode> keys;
};

const KeyName key_names[] = {
    {"CURSOR", {key_up, key_down, key_left, key_right}},
    {"ARRIBA", {key_up}},
    {"ABAJO", {key_down}},
    {"IZQUIERDA", {key_left}},
    {"DERECHA", {key_right}},
    {"REPAG", {key_page_up}},
    {"AVPAG", {key_page_down}},
    {"INICIO", {key_home}},
    {"FIN", {key_end}},
    {"ENTER", {key_enter}},
    {"ESC", {key_esc}},
    {"ESPACIO", {key_space}},
    {"RETROCESO", {key_backspace}},
    {"SUPRIMIR", {key_del}},
    {"F4", {key_f4}},
    {"F5", {key_f5}},
};

bool ends_word(char c) { return c == ' ' || c == ',' || c == '.' || c == ':'; }

// A single letter names its key only as a label: "P: pausa", "s: Sí".
std::vector<KeyCode> keys_of_word(std::string_view word, char after) {
    for (const KeyName& name : key_names)
        if (name.name == word) return name.keys;
    auto letter = static_cast<unsigned char>(word.front());
    if (word.size() == 1 && after == ':' && std::isalpha(letter))
        return {static_cast<KeyCode>(std::tolower(letter)), static_cast<KeyCode>(std::toupper(letter))};
    return {};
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
        char after = end < line.size() ? line[end] : ' ';
        std::vector<KeyCode> keys = keys_of_word(line.substr(at, end - at), after);
        if (!keys.empty())
            found.push_back({static_cast<int>(at), static_cast<int>(end - at), std::move(keys)});
        at = end;
    }
    return found;
}
