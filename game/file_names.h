// The files the web page may bring into its game folder: those the File menu
// reads, under a name its editor types with the usual extension, holding a
// game as Leer would load it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Why a file brought in is refused; refusal_reason says it in words.
enum class Refusal : int {
    none = 0,
    not_a_game_file,  // not ending in .brk
    no_name,          // nothing before .brk
    too_long,         // more characters before .brk than the editor takes
    untypable,        // a character outside code page 437, or one the editor does not type
    blanks,           // a blank at either end, or two together
    too_large,        // far more bytes than any game file
    holds_no_game,    // what Leer would answer with «no contiene una partida»
};

// The largest file worth reading to see whether it holds a game.
constexpr int largest_brought_file = 65536;

struct FolderName {
    std::string name;  // UTF-8, as the folder keeps the file; empty when refused
    Refusal refusal = Refusal::none;
};

// The extension in any case is taken, and kept as the menu writes it: .brk.
FolderName folder_name_of(std::string_view utf8_name);

// By the file's size and then its first bytes (at most a game file's): none
// when Leer would load it.
Refusal size_refusal(double bytes);
Refusal content_refusal(std::span<const uint8_t> first_bytes);

// The reason as the page shows it after «no se ha traído: », in code page 437.
std::string refusal_reason(Refusal refusal);
