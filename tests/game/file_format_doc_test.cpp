// The saved game shown in docs/file-format.md is the one the program writes:
// the picture's game, played and saved through the menus.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/program.h"
#include "tests/support/fixture.h"
#include "tools/picture_game.h"

namespace {

using FileFormatDocument = FolderTest;

constexpr const char* dump_marker = "<!-- The saved game below is checked by the tests. -->";

// As xxd shows a file: the offset, sixteen bytes in pairs, and the bytes as text.
std::string xxd_dump(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (std::size_t line = 0; line < bytes.size(); line += 16) {
        char piece[32];
        std::snprintf(piece, sizeof piece, "%08zx:", line);
        std::string hex = piece, text;
        for (std::size_t i = line; i < line + 16; ++i) {
            if (i % 2 == 0) hex += ' ';
            if (i < bytes.size()) {
                std::snprintf(piece, sizeof piece, "%02x", bytes[i]);
                hex += piece;
                text += bytes[i] >= 0x20 && bytes[i] < 0x7f ? static_cast<char>(bytes[i]) : '.';
            } else {
                hex += "  ";
            }
        }
        out += hex + "  " + text + "\n";
    }
    return out;
}

// The fenced block that follows the marker.
std::string documented_dump() {
    std::ifstream file(std::string(BRINCALDO_SOURCE_DIR) + "/docs/file-format.md");
    std::stringstream whole;
    whole << file.rdbuf();
    std::string text = whole.str();
    std::size_t marker = text.find(dump_marker);
    if (marker == std::string::npos) return "(no marker)";
    std::size_t start = text.find("```text\n", marker);
    std::size_t end = text.find("```\n", start + 8);
    if (start == std::string::npos || end == std::string::npos) return "(no block after the marker)";
    return text.substr(start + 8, end - start - 8);
}

}  // namespace

TEST_F(FileFormatDocument, ShowsTheBytesOfASavedGame) {
    script_picture_moves();
    scripted::keys({key_esc, 'f', 'g'});
    scripted::type("PARTIDA");
    scripted::keys({key_enter, key_space});  // the name, then a key for "Partida grabada"
    run_until_waiting(program_main);
    std::vector<uint8_t> saved = read_bytes(folder / "PARTIDA.brk");
    ASSERT_EQ(saved.size(), 81u);
    EXPECT_EQ(documented_dump(), xxd_dump(saved))
        << "docs/file-format.md should show, after its marker, in a ```text block:\n"
        << xxd_dump(saved);
}
