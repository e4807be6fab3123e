/*
 * Decides whether a file from outside may enter the game folder, and words the reason when it may
 * not. The name, the size and the content are judged by separate functions that share only the
 * Refusal value, so a caller can stop at the first one that isn't none. An accepted name comes
 * back with its extension rewritten in lower case.
 */
#include "game/file_names.h"

#include "console/cp437_text.h"
#include "console/text.h"
#include "console/widgets/field_editors.h"
#include "game/game_file.h"
#include "platform/cp437.h"

namespace {

// The usual extension, with its dot, as the File menu joins it.
constexpr std::string_view dot = ".";
const std::string extension = std::string(dot) + std::string(start_game_extension);

// A slash is ruled out by itself because in a path it would part a folder from a name.
bool typable(char32_t c) { return types_itself(static_cast<KeyCode>(cp437_from_unicode(c))) && c != U'/'; }

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_extension(std::string_view name) {
    // Without this check the subtraction below would wrap round for a name shorter than the
    // extension.
    if (name.size() < extension.size()) return false;
    std::string_view end = name.substr(name.size() - extension.size());
    // Only the name's side is lowered, so the extension constant must stay in lower case:
    // "UNO.BRK" matches ".brk".
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (lower_ascii(end[i]) != extension[i]) return false;
    return true;
}

// The name before the extension, as UTF-8.
Refusal refusal_of(std::string_view base) {
    // Must come first: front() and back() below need at least one character.
    if (base.empty()) return Refusal::no_name;
    int length = static_cast<int>(base.size());
    int count = 0;
    bool untypable = false, blanks = base.front() == ' ' || base.back() == ' ';
    char32_t previous = 0;
    // next_utf8 moves i past the bytes of a character while count goes up by one, so "ñ" counts
    // once though it takes two bytes.
    for (int i = 0; i < length; ++count) {
        char32_t c = next_utf8(base.data(), length, i);
        untypable = untypable || !typable(c);
        blanks = blanks || (c == U' ' && previous == U' ');
        previous = c;
    }
    // A name with several faults gets only one reason, the first in this order.
    if (count > longest_game_file_name) return Refusal::too_long;
    if (untypable) return Refusal::untypable;
    if (blanks) return Refusal::blanks;
    return Refusal::none;
}

}  // namespace

FolderName folder_name_of(std::string_view utf8_name) {
    if (!ends_with_extension(utf8_name)) return {{}, Refusal::not_a_game_file};
    std::string_view base = utf8_name.substr(0, utf8_name.size() - extension.size());
    Refusal refusal = refusal_of(base);
    if (refusal != Refusal::none) return {{}, refusal};
    // "Uno.BRK" becomes "Uno.brk".
    return {std::string(base) + extension, Refusal::none};
}

Refusal size_refusal(double bytes) {
    // A file of exactly 65536 bytes still passes.
    return bytes > largest_brought_file ? Refusal::too_large : Refusal::none;
}

Refusal content_refusal(std::span<const uint8_t> first_bytes) {
    return holds_a_game(first_bytes) ? Refusal::none : Refusal::holds_no_game;
}

std::string refusal_reason(Refusal refusal) {
    switch (refusal) {
        // Leaves the switch for the empty string at the end.
        case Refusal::none:
            break;
        case Refusal::not_a_game_file:
            return "solo se traen partidas, ficheros que acaban en " + extension;
        case Refusal::no_name:
            return "no tiene nombre delante de " + extension;
        case Refusal::too_long:
            return string_join({"el nombre, sin ", extension, ", tiene más de "_cp,
                                std::to_string(longest_game_file_name),
                                " caracteres y el juego no lo puede leer"});
        case Refusal::untypable:
            return "tiene caracteres que el juego no sabe escribir";
        case Refusal::blanks:
            return "empieza o acaba en blanco, o tiene dos blancos seguidos, y el juego no lo puede leer";
        case Refusal::too_large:
            return "es demasiado grande para ser una partida";
        case Refusal::holds_no_game:
            return "no contiene una partida";
    }
    return "";
}
