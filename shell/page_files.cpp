// What the web page asks of the game about a file brought into its folder:
// the name the folder keeps it under, or why it is refused, by the File
// menu's own rules and Leer's own reading. Built into the page alone.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/file_names.h"
#include "game/game_file.h"
#include "platform/cp437.h"

namespace {

// The name of a file brought in, which the page writes here as UTF-8 before
// it calls web_folder_name; room for any name a system gives a file, and a
// longer one cut still refused.
char name_text[1024];

// The file's first bytes, which the page writes here before it calls web_file_holds_a_game.
uint8_t first_bytes[game_file_size];

std::string reason_text;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_name_text() { return name_text; }
EMSCRIPTEN_KEEPALIVE int web_name_text_size() { return sizeof name_text; }
EMSCRIPTEN_KEEPALIVE uint8_t* web_file_bytes() { return first_bytes; }
EMSCRIPTEN_KEEPALIVE int web_file_bytes_size() { return sizeof first_bytes; }

// The name the game folder keeps a file of so many bytes under, written back
// at web_name_text, or why it is refused (a Refusal other than none).
EMSCRIPTEN_KEEPALIVE int web_folder_name(double size) {
    FolderName kept = folder_name_of(name_text);
    if (kept.refusal != Refusal::none) return static_cast<int>(kept.refusal);
    kept.name.copy(name_text, sizeof name_text - 1);
    name_text[std::min(kept.name.size(), sizeof name_text - 1)] = '\0';
    return static_cast<int>(size_refusal(size));
}

// Whether the count of bytes at web_file_bytes hold a game, as Leer would read
// the file: none, or the Refusal.
EMSCRIPTEN_KEEPALIVE int web_file_holds_a_game(int count) {
    int read = std::clamp(count, 0, game_file_size);
    return static_cast<int>(content_refusal({first_bytes, static_cast<std::size_t>(read)}));
}

// A refusal's reason, as UTF-8 for the page.
EMSCRIPTEN_KEEPALIVE const char* web_refusal_reason(int refusal) {
    reason_text = utf8_from_cp437(refusal_reason(static_cast<Refusal>(refusal)));
    return reason_text.c_str();
}
}
