#include <cstdio>
#include <new>

#include "console/clicks.h"
#include "console/screen.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace {

// Exit status 1 when the text cannot be written (a closed pipe, a full disk),
// so that a script never takes a lost --help for a shown one.
int answer_without_playing(const CommandLineAnswer& answer) {
    std::fputs(answer.standard_error.c_str(), stderr);
    std::fputs(answer.standard_output.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("brincaldo: no se puede escribir la salida\n", stderr);
        return 1;
    }
    return answer.exit_status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineAnswer answer = read_command_line(argc, argv);
    if (!answer.play_game) return answer_without_playing(answer);
    mouse_wanted = answer.mouse;
    try {
        return program_main();
    } catch (const std::bad_alloc&) {
        screen_close();
        std::fputs("brincaldo: no queda memoria libre\n", stderr);
        return 1;
    }
}
