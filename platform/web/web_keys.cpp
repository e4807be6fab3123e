#include "platform/web/web_keys.h"

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"

namespace {

struct NamedKey {
    std::string_view name;
    pc_scan::ModifiedCodes codes;
};

constexpr NamedKey grey_keys[] = {
    {"Home", pc_scan::home},      {"ArrowUp", pc_scan::up},         {"PageUp", pc_scan::page_up},
    {"ArrowLeft", pc_scan::left}, {"ArrowRight", pc_scan::right},   {"End", pc_scan::end},
    {"ArrowDown", pc_scan::down}, {"PageDown", pc_scan::page_down}, {"Insert", pc_scan::insert},
    {"Delete", pc_scan::del},
};

struct NamedByte {
    std::string_view name;
    uint8_t byte;
};

constexpr NamedByte control_keys[] = {{"Enter", 13}, {"Backspace", 8}, {"Tab", 9}, {"Escape", 27}};

// KeyboardEvent.code of the main block's keys that are not letters or digits,
// as the US layout names their characters: where Alt's scan code comes from.
constexpr NamedByte code_bytes[] = {
    {"Minus", '-'},     {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},     {"Period", '.'}, {"Slash", '/'},       {"Backspace", 8},
    {"Enter", 13},      {"Tab", 9},      {"Space", ' '},
};

// Keys that only modify others: Alt alone would move the focus to the
// browser's menu, the rest the page leaves to the browser.
constexpr std::string_view modifier_keys[] = {"Shift",      "Control", "Meta", "CapsLock", "NumLock",
                                              "ScrollLock", "OS",      "Dead", "Process",  "Unidentified"};

constexpr WebKey given(PcKey key) { return {key, true}; }
constexpr WebKey not_given = {{}, false};

uint8_t modified(const pc_scan::ModifiedCodes& codes, uint8_t modifiers) {
    if (modifiers & web_alt) return codes.alt;
    if (modifiers & web_ctrl) return codes.ctrl;
    if (modifiers & web_shift) return codes.shift;
    return codes.alone;
}

// The character a key of the main block gives on the US layout, 0 for none.
uint8_t us_byte_of_code(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<uint8_t>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<uint8_t>(code[5]);
    for (const NamedByte& key : code_bytes)
        if (key.name == code) return key.byte;
    return 0;
}

// The one character a key names, or 0 when it names a key, not a character.
char32_t single_character(std::string_view key) {
    int length = static_cast<int>(key.size());
    if (length == 0) return 0;
    int at = 0;
    char32_t c = next_utf8(key.data(), length, at);
    return at == length ? c : 0;
}

int function_key_number(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int number = 0;
    for (char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') return 0;
        number = number * 10 + (digit - '0');
    }
    return number >= 1 && number <= 12 ? number : 0;
}

}  // namespace

WebKey web_key(const WebKeyEvent& event) {
    uint8_t mods = event.modifiers;
    // The system's own shortcuts.
    if (mods & web_meta) return not_given;
    if (event.key == "Alt" || event.key == "AltGraph") return {{}, true};
    for (std::string_view name : modifier_keys)
        if (event.key == name) return not_given;

    for (const NamedKey& key : grey_keys)
        if (key.name == event.key) return given(extended_key(modified(key.codes, mods)));
    if (int number = function_key_number(event.key))
        return given(extended_key(modified(pc_scan::function_key(number), mods)));
    if (event.key == "Tab" && (mods & web_shift) && !(mods & (web_alt | web_ctrl)))
        return given(extended_key(pc_scan::shift_tab));

    char32_t character = single_character(event.key);
    // AltGr gives its character; on some systems it reports itself as Ctrl+Alt.
    bool alt_graph = (mods & web_alt_graph) || ((mods & web_ctrl) && (mods & web_alt));
    if (character != 0 && alt_graph) return given(cp437_key(character));

    // Alt and a key of the main block: the scan code of the key's place,
    // whatever the layout prints on it.
    if (mods & web_alt) return given(alt_key(us_byte_of_code(event.code)));

    for (const NamedByte& key : control_keys)
        if (key.name == event.key) return given(plain_key(key.byte));
    if (character == 0) return not_given;  // a key of the browser's: volume, print screen...

    if (mods & web_ctrl) {
        uint8_t letter = us_byte_of_code(event.code);
        if (character >= U'a' && character <= U'z') letter = static_cast<uint8_t>(character);
        if (character >= U'A' && character <= U'Z') letter = static_cast<uint8_t>(character - U'A' + U'a');
        if (letter >= 'a' && letter <= 'z') return given(plain_key(static_cast<uint8_t>(letter - 'a' + 1)));
        return not_given;  // Ctrl and +, - or 0 zoom the page
    }
    return given(cp437_key(character));
}
