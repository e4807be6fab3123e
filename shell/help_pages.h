// The texts of the help: the introduction above the menu of topics and one
// page per topic, each a null-terminated array of lines in code page 437.
#pragma once

#include <cstdint>

// Where a page's lines go: line i at (first_row + i, column).
struct HelpPage {
    const char* const* lines;
    int first_row;
    int column;
};

extern const HelpPage help_introduction;

constexpr uint8_t help_item_count = 4;
extern const HelpPage help_pages[help_item_count];
