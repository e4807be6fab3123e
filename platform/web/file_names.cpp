/*
 * Decides whether a file name may enter the game folder, and in what form. folder_name_of cuts off
 * the extension, has refusal_of judge the rest and puts the lower-case extension back; the base
 * keeps its case, so Sol.BRK becomes Sol.brk. The first check that fails gives the reason, and a
 * refused name comes back empty.
 */
#include "platform/web/file_names.h"

#include "platform/cp437.h"

namespace {

// As the File menu has them: its name editor's width, its usual extension,
// and the characters every editor types (CP437 32 to 254).
constexpr int longest_name = 8;
constexpr std::string_view extension = ".brk";
constexpr int first_typed = 32;
constexpr int last_typed = 254;

bool typable(char32_t c) {
    int code = cp437_from_unicode(c);
    return code >= first_typed && code <= last_typed && c != U'/';
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_extension(std::string_view name) {
    if (name.size() < extension.size()) return false;
    std::string_view end = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (lower_ascii(end[i]) != extension[i]) return false;
    return true;
}

// The name before the extension, as UTF-8.
NameRefusal refusal_of(std::string_view base) {
    // Has to come first: front() and back() below need at least one byte.
    if (base.empty()) return NameRefusal::no_name;
    int length = static_cast<int>(base.size());
    int count = 0;
    bool untypable = false, blanks = base.front() == ' ' || base.back() == ' ';
    char32_t previous = 0;
    // next_utf8 moves i past the character it reads, so count is in characters, not bytes: "año"
    // has 4 bytes but counts 3.
    for (int i = 0; i < length; ++count) {
        char32_t c = next_utf8(base.data(), length, i);
        untypable = untypable || !typable(c);
        blanks = blanks || (c == U' ' && previous == U' ');
        previous = c;
    }
    // Length outranks the other reasons: a nine-character name with a slash in it is too_long.
    if (count > longest_name) return NameRefusal::too_long;
    if (untypable) return NameRefusal::untypable;
    if (blanks) return NameRefusal::blanks;
    return NameRefusal::none;
}

}  // namespace

FolderName folder_name_of(std::string_view utf8_name) {
    if (!ends_with_extension(utf8_name)) return {{}, NameRefusal::not_a_game_file};
    std::string_view base = utf8_name.substr(0, utf8_name.size() - extension.size());
    NameRefusal refusal = refusal_of(base);
    if (refusal != NameRefusal::none) return {{}, refusal};
    return {std::string(base) + std::string(extension), NameRefusal::none};
}
