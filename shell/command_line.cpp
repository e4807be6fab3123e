/*
 * Decides from the arguments whether the game is played, and with or without the mouse, or which
 * text is given instead. It prints nothing and does not exit: the text for standard output or
 * standard error and the exit status go back in a CommandLineAnswer for the caller to act on.
 * Program texts pass through utf8_from_cp437 on the way, while the user's argument is already in
 * the shell's encoding and does not.
 */
#include "shell/command_line.h"

#include <string_view>
#include <utility>

#include "console/cp437_text.h"

const char program_version[] = BRINCALDO_VERSION;

namespace {

// These options are matched by literal text in read_command_line, so a change to one belongs in
// both places.
const char* const usage_lines[] = {
    "Uso: brincaldo [--no-mouse | --help | --version]"_cp,
    ""_cp,
    "Brincaldo es el solitario de la cruz de 33 huecos para el terminal. Sin"_cp,
    "argumentos empieza el juego, que necesita una ventana de al menos 80x24."_cp,
    "Se juega con el teclado y, donde el terminal lo permite, con el ratón."_cp,
    ""_cp,
    "  --no-mouse  juega sin ratón: el terminal selecciona texto como siempre"_cp,
    "  --help      muestra esta ayuda y termina"_cp,
    "  --version   muestra la versión y termina"_cp,
    ""_cp,
    "Estado de salida: 0 si todo va bien, 1 si no se puede usar el terminal,"_cp,
    "2 si un argumento no es válido."_cp,
    ""_cp,
    "Más información: man brincaldo"_cp,
};

// The program's texts are held in code page 437; a shell reads UTF-8.
std::string usage() {
    std::string out;
    for (const char* line : usage_lines) out += utf8_from_cp437(line) + "\n";
    return out;
}

// An argument shown back to the user cannot send control sequences to their terminal.
std::string printable(std::string_view argument) {
    std::string out;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative, below
    // 0x20, and turn into question marks. An escape sequence such as ESC [31m comes out as ?[31m.
    for (char c : argument) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return out;
}

CommandLineAnswer answered(std::string output) {
    CommandLineAnswer answer;
    answer.standard_output = std::move(output);
    return answer;
}

CommandLineAnswer refused(const char* complaint, std::string_view argument) {
    std::string line = "brincaldo: " + utf8_from_cp437(complaint) + utf8_from_cp437("«"_cp) +
                       printable(argument) + utf8_from_cp437("» (prueba «brincaldo --help»)"_cp) + "\n";
    CommandLineAnswer answer;
    answer.exit_status = exit_bad_argument;
    answer.standard_error = line;
    return answer;
}

}  // namespace

CommandLineAnswer read_command_line(int argc, const char* const* argv) {
    if (argc <= 1) {
        CommandLineAnswer game;
        game.play_game = true;
        return game;
    }
    // Counted before any option is looked at, so "--help --version" is refused, naming --version,
    // rather than showing the help.
    if (argc > 2) return refused("sobra el argumento "_cp, argv[2]);
    std::string_view argument = argv[1];
    if (argument == "--no-mouse") {
        CommandLineAnswer game;
        game.play_game = true;
        game.mouse = false;
        return game;
    }
    if (argument == "--help") return answered(usage());
    if (argument == "--version") return answered(std::string("brincaldo ") + program_version + "\n");
    return refused("argumento no válido: "_cp, argument);
}
