// The command line around the game: --help, --version, or the game itself,
// with the mouse or without it (--no-mouse).
// Worked out before the terminal is touched, so that its answers reach a
// plain shell.
#pragma once

#include <string>

// The program's version, as the title line and --version show it.
extern const char program_version[];

constexpr int exit_bad_argument = 2;

struct CommandLineAnswer {
    bool play_game = false;
    bool mouse = true;  // --no-mouse: the terminal's own selection left alone
    int exit_status = 0;
    std::string standard_output;  // UTF-8
    std::string standard_error;   // UTF-8, one line
};

CommandLineAnswer read_command_line(int argc, const char* const* argv);
