#include "platform/web/web_keys.h"

#include <utility>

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

// Keys that only modify others, and those that give no key.
constexpr std::string_view modifier_keys[] = {"Alt",  "AltGraph", "Shift",   "Control",
                                              "Meta", "CapsLock", "NumLock", "ScrollLock",
                                              "OS",   "Dead",     "Process", "Unidentified"};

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

// Which keys are the program's and which the browser's. A key that types a
// character is the program's: an editor types it, every other screen refuses
// it with its beep, and no browser shortcut is a character alone; so is a key
// the PC lacks, which a screen refuses the same way. Every other key (the grey
// keys, the function keys, Enter, Tab, Esc, Backspace, Ctrl or Alt with a
// key) is the program's only where some screen of it reads that key: those
// the program tells at start (keys_the_program_reads), every key of its
// screens' tables (shell/screens.h). Ctrl with a letter is never the program's, though Ctrl+H gives
// Backspace's byte and Ctrl+M Enter's on the PC: the keyboard has those keys.
// The rest are the browser's, which acts on them as on any page, and the
// program never sees them: F11 (fullscreen), F12 and Ctrl+Shift+I (its
// tools), Ctrl+L, Alt+D and F6 (the address bar), Ctrl+F, Ctrl+D, Ctrl+P,
// Ctrl+S, Ctrl+H, Ctrl+J, Ctrl+R, F1, F10, Tab and every other Alt+letter and
// Ctrl+letter. Alt alone is neither: the program takes nothing from it, and
// the browser must not take the focus to its menu on it.
namespace {

std::vector<PcKey> keys_a_screen_reads;

}  // namespace

void set_keys_a_screen_reads(std::vector<PcKey> keys) { keys_a_screen_reads = std::move(keys); }

bool is_programs_key(const PcKey& key) {
    if (key.length == 1 && key.bytes[0] >= ' ') return true;
    if (is_unknown(key)) return true;
    for (const PcKey& read : keys_a_screen_reads)
        if (read.length == key.length && read.bytes == key.bytes) return true;
    return false;
}

namespace {

// A keydown's PC key, and whether it is Ctrl with a letter, which gives the
// byte of Backspace, Tab or Enter for H, I and M as on the PC.
struct MappedKey {
    PcKey key;
    bool ctrl_letter = false;
};

MappedKey map_key(const WebKeyEvent& event) {
    uint8_t mods = event.modifiers;
    // The system's own shortcuts, and the keys that only modify others.
    if (mods & web_meta) return {};
    for (std::string_view name : modifier_keys)
        if (event.key == name) return {};

    for (const NamedKey& key : grey_keys)
        if (key.name == event.key) return {extended_key(modified(key.codes, mods))};
    if (int number = function_key_number(event.key))
        return {extended_key(modified(pc_scan::function_key(number), mods))};
    if (event.key == "Tab" && (mods & web_shift) && !(mods & (web_alt | web_ctrl)))
        return {extended_key(pc_scan::shift_tab)};

    char32_t character = single_character(event.key);
    // AltGr gives its character; on some systems it reports itself as Ctrl+Alt.
    bool alt_graph = (mods & web_alt_graph) || ((mods & web_ctrl) && (mods & web_alt));
    if (character != 0 && alt_graph) return {cp437_key(character)};

    // Alt and a key of the main block: the scan code of the key's place,
    // whatever the layout prints on it.
    if (mods & web_alt) return {alt_key(us_byte_of_code(event.code))};

    for (const NamedByte& key : control_keys)
        if (key.name == event.key) return {plain_key(key.byte)};
    if (character == 0) return {};  // a key of the browser's: volume, print screen...

    if (mods & web_ctrl) {
        uint8_t letter = us_byte_of_code(event.code);
        if (character >= U'a' && character <= U'z') letter = static_cast<uint8_t>(character);
        if (character >= U'A' && character <= U'Z') letter = static_cast<uint8_t>(character - U'A' + U'a');
        if (letter >= 'a' && letter <= 'z') return {plain_key(static_cast<uint8_t>(letter - 'a' + 1)), true};
        return {};  // Ctrl and +, - or 0 zoom the page
    }
    return {cp437_key(character)};
}

}  // namespace

PcKey pc_key_of(const WebKeyEvent& event) { return map_key(event).key; }

WebKey web_key(const WebKeyEvent& event) {
    // Alt alone would take the focus to the browser's menu.
    if (event.key == "Alt" || event.key == "AltGraph") return {{}, true};
    MappedKey mapped = map_key(event);
    if (mapped.key.length == 0 || mapped.ctrl_letter || !is_programs_key(mapped.key)) return {};
    return {mapped.key, true};
}
