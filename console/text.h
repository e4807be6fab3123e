// Operations on strings of code-page-437 characters.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

uint8_t char_to_upper(uint8_t c);
uint8_t char_to_lower(uint8_t c);

// Removes the character at position; a position at or after the end changes nothing.
std::string& string_delete_at(std::string& s, std::size_t position);

// Doubles the character at position, shifting the rest right, and cuts the
// string to at most limit characters (the text editor's insert step).
std::string& string_open_gap(std::string& s, std::size_t position, std::size_t limit);

// 1-based position of the first c in s, or 0.
int string_find_char(std::string_view s, char c);

std::string string_join(std::initializer_list<std::string_view> pieces);
