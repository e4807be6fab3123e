// Every screen of the program that reads keys through a table, in one list:
// the keys of its table and the hints that name them. The tests hold each
// screen's hints to its table, and the keys of them all are those the program
// tells the machine it reads (a browser keeps every other key that types no
// character). A screen added is registered here: one that reads a key no
// screen here holds fails its tests (keys_read_untold, console/keyboard.h).
#pragma once

#include <string_view>
#include <vector>

#include "console/hint_keys.h"
#include "console/keyboard.h"

struct ScreenKeys {
    std::string_view name;
    std::vector<Key> keys;  // the records of its table, in its order
    Hints hints;            // a menu's first line is its caller's, a question's first its question
    // Where the hints and the table part: keys a hint names that the screen
    // does not read (CURSOR over a one-row field names the arrows up and
    // down too), and keys it reads that its hints leave out (the text
    // editor's HOME and END).
    std::vector<KeyCode> named_not_read;
    std::vector<KeyCode> read_unnamed;
};

const std::vector<ScreenKeys>& program_screens();

// Every key of every screen's table, each once.
std::vector<KeyCode> program_keys();
