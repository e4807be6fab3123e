// The names a file brought into the page's game folder may have: those the
// File menu reads with its usual extension, a name its editor can type.
#pragma once

#include <string>
#include <string_view>

// Why a name is refused; the page says it in words. The values are the page's.
enum class NameRefusal : int {
    none = 0,
    not_a_game_file = 1,  // not ending in .brk
    no_name = 2,          // nothing before .brk
    too_long = 3,         // more characters before .brk than the editor takes
    untypable = 4,        // a character outside code page 437, or one the editor does not type
    blanks = 5,           // a blank at either end, or two together
};

struct FolderName {
    std::string name;  // UTF-8, as the folder keeps the file; empty when refused
    NameRefusal refusal = NameRefusal::none;
};

// The extension in any case is taken, and kept as the menu writes it: .brk.
FolderName folder_name_of(std::string_view utf8_name);
