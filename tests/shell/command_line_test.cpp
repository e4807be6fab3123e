/*
 * Feeds argument lists to read_command_line and checks the answer it returns: whether to play,
 * whether to use the mouse, the exit status and the text for each output stream. The answer is
 * plain data, so no process is started and no stream is captured. The accepted forms are no
 * argument, or exactly one of three options. Everything else must give status 2 and one line of
 * error that names the offending argument.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLineAnswer run(std::vector<const char*> arguments) {
    // The first argument of a C program is its own name, so it is put in front here and the tests
    // list only what the user types.
    arguments.insert(arguments.begin(), "brincaldo");
    return read_command_line(static_cast<int>(arguments.size()), arguments.data());
}

struct RefusedCase {
    std::vector<const char*> arguments;
    std::string message;
};

}  // namespace

TEST(CommandLine, WithoutArgumentsItIsTheGame) {
    CommandLineAnswer answer = run({});
    EXPECT_TRUE(answer.play_game);
    EXPECT_EQ(answer.standard_output, "");
    EXPECT_EQ(answer.standard_error, "");
    EXPECT_TRUE(answer.mouse);
    // A count of zero comes with a null array, so the reader must look at the count before it
    // touches the first entry.
    EXPECT_TRUE(read_command_line(0, nullptr).play_game) << "a program started without even its name";
}

TEST(CommandLine, NoMouseIsTheGameWithoutTheMouse) {
    CommandLineAnswer answer = run({"--no-mouse"});
    EXPECT_TRUE(answer.play_game);
    EXPECT_FALSE(answer.mouse);
    EXPECT_EQ(answer.standard_output + answer.standard_error, "");
}

TEST(CommandLine, VersionAndHelpOnStandardOutputWithStatusZero) {
    CommandLineAnswer version = run({"--version"});
    EXPECT_FALSE(version.play_game);
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.standard_output, "brincaldo 1.1\n");
    EXPECT_EQ(version.standard_error, "");

    CommandLineAnswer help = run({"--help"});
    EXPECT_FALSE(help.play_game);
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.standard_error, "");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the usage line.
    EXPECT_EQ(help.standard_output.rfind("Uso: brincaldo [--no-mouse | --help | --version]\n", 0), 0u);
    EXPECT_NE(help.standard_output.find("  --version   muestra la versión y termina\n"), std::string::npos)
        << "accents in UTF-8, not in code page 437";
    // Walks the text from one line end to the next. The length is in bytes, which is never less
    // than the number of characters, so the limit of 80 columns holds for accented lines too.
    // After the loop, start equals the size only if the last character was a line end.
    size_t start = 0;
    for (size_t end; (end = help.standard_output.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = help.standard_output.substr(start, end - start);
        EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_EQ(start, help.standard_output.size()) << "ends with a new line";
}

TEST(CommandLine, AnyOtherArgumentIsOneLineOnStandardErrorWithStatusTwo) {
    const RefusedCase cases[] = {
        {{"-h"}, "brincaldo: argumento no válido: «-h» (prueba «brincaldo --help»)\n"},
        {{"--HELP"}, "brincaldo: argumento no válido: «--HELP» (prueba «brincaldo --help»)\n"},
        {{"--help="}, "brincaldo: argumento no válido: «--help=» (prueba «brincaldo --help»)\n"},
        {{""}, "brincaldo: argumento no válido: «» (prueba «brincaldo --help»)\n"},
        {{"partida.brk"}, "brincaldo: argumento no válido: «partida.brk» (prueba «brincaldo --help»)\n"},
        {{"año"}, "brincaldo: argumento no válido: «año» (prueba «brincaldo --help»)\n"},
        {{"\x1b]0;x\a\n"}, "brincaldo: argumento no válido: «?]0;x??» (prueba «brincaldo --help»)\n"},
        // Every control character, DEL too, and nothing on either side of them.
        {{"\x01\x1f \x7f~"}, "brincaldo: argumento no válido: «?? ?~» (prueba «brincaldo --help»)\n"},
        {{"--help", "--version"}, "brincaldo: sobra el argumento «--version» (prueba «brincaldo --help»)\n"},
        {{"--version", "x", "y"}, "brincaldo: sobra el argumento «x» (prueba «brincaldo --help»)\n"},
        {{"--no-mouse", "--help"}, "brincaldo: sobra el argumento «--help» (prueba «brincaldo --help»)\n"},
        {{"--no-mice"}, "brincaldo: argumento no válido: «--no-mice» (prueba «brincaldo --help»)\n"},
    };
    for (const RefusedCase& c : cases) {
        CommandLineAnswer answer = run(c.arguments);
        EXPECT_FALSE(answer.play_game) << c.message;
        EXPECT_EQ(answer.exit_status, 2) << c.message;
        EXPECT_EQ(answer.standard_output, "") << c.message;
        EXPECT_EQ(answer.standard_error, c.message);
    }
}
