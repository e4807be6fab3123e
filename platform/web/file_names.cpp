#include "platform/web/file_names.h"

#include <vector>

#include "platform/cp437.h"

namespace {

// As the File menu has them: its name editor's width, its usual extension,
// and the characters every editor types (CP437 32 to 254).
constexpr std::size_t longest_name = 8;
constexpr std::string_view extension = ".brk";
constexpr int first_typed = 32;
constexpr int last_typed = 254;

std::vector<char32_t> code_points(std::string_view utf8) {
    std::vector<char32_t> out;
    int length = static_cast<int>(utf8.size());
    for (int i = 0; i < length;) out.push_back(next_utf8(utf8.data(), length, i));
    return out;
}

bool typable(char32_t c) {
    int code = cp437_from_unicode(c);
    return code >= first_typed && code <= last_typed && c != U'/';
}

char32_t lower_ascii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

bool ends_with_extension(const std::vector<char32_t>& name) {
    if (name.size() < extension.size()) return false;
    std::size_t start = name.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (lower_ascii(name[start + i]) != static_cast<char32_t>(extension[i])) return false;
    return true;
}

NameRefusal refusal_of(const std::vector<char32_t>& base) {
    if (base.empty()) return NameRefusal::no_name;
    if (base.size() > longest_name) return NameRefusal::too_long;
    for (char32_t c : base)
        if (!typable(c)) return NameRefusal::untypable;
    for (std::size_t i = 0; i + 1 < base.size(); ++i)
        if (base[i] == U' ' && base[i + 1] == U' ') return NameRefusal::blanks;
    if (base.front() == U' ' || base.back() == U' ') return NameRefusal::blanks;
    return NameRefusal::none;
}

}  // namespace

FolderName folder_name_of(std::string_view utf8_name) {
    std::vector<char32_t> name = code_points(utf8_name);
    if (!ends_with_extension(name)) return {{}, NameRefusal::not_a_game_file};
    std::vector<char32_t> base(name.begin(), name.end() - static_cast<std::ptrdiff_t>(extension.size()));
    NameRefusal refusal = refusal_of(base);
    if (refusal != NameRefusal::none) return {{}, refusal};
    std::string kept;
    for (char32_t c : base) append_utf8(kept, c);
    kept += extension;
    return {kept, NameRefusal::none};
}
