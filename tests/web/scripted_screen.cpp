// Runs the program on the scripted machine with the keys given, in the folder
// given, and prints what the screen then shows: for each cell, its character
// and its attribute, as hexadecimal, 4000 bytes on one line; then the cursor's
// row and column, or "hidden". The browser's tests hold the page's
// screen to it.
//
// Usage: scripted_screen FOLDER EVENT...
//   an event is a KeyCode in decimal, +MS for time passing, caps-on or caps-off.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "shell/program.h"
#include "shell/program_state.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: scripted_screen FOLDER EVENT...\n", stderr);
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    reset_program_state();
    scripted::reset();
    for (int i = 2; i < argc; ++i) {
        std::string event = argv[i];
        if (event == "caps-on" || event == "caps-off")
            scripted::caps_lock(event == "caps-on");
        else if (event[0] == '+')
            scripted::pass_ms(static_cast<uint32_t>(std::stoul(event.substr(1))));
        else
            scripted::key(static_cast<uint16_t>(std::stoul(event)));
    }
    try {
        program_main();
    } catch (const scripted::ScriptExhausted&) {
    }
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col)
            std::printf("%02x%02x", video_cell(row, col).ch, video_cell(row, col).attr);
    std::printf("\n");
    if (scripted::cursor_visible())
        std::printf("%d %d\n", scripted::cursor_row(), scripted::cursor_col());
    else
        std::printf("hidden\n");
    return 0;
}
