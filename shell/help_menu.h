// The help: a menu of topics, each showing a page of text.
#pragma once

// Writes line i of the null-terminated lines at (first_row + i, column),
// light grey on black.
void show_help_page(const char* const* lines, int first_row, int column);
