// The two status lines, rows 22 and 23: hints, questions and messages.
#pragma once

#include <string_view>

#include "console/console.h"

constexpr int status_row_first = 22;
constexpr int status_row_second = 23;

bool clear_status_lines(TextColour background);
bool show_hints(std::string_view first, std::string_view second);
bool ask_yes_no(std::string_view question);
bool show_wait_message(std::string_view message);
void show_error(std::string_view message);
void press_any_key(std::string_view message);
