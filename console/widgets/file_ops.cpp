/*
 * Puts a file's name into the messages and the question shown on the status lines, and joins names
 * with their extensions.
 */
#include "console/widgets/file_ops.h"

#include "console/cp437_text.h"
#include "console/status.h"
#include "console/text.h"

void show_cannot_read(std::string_view name) {
    show_error(string_join({"El fichero \"", name, "\" no se puede leer"}));
}

bool ask_write_over(std::string_view name) {
    // Only the piece with letters outside ASCII goes through _cp; the name is joined as it comes.
    return ask_yes_no(string_join({"El fichero \"", name, "\" ya existe. ", "¿Grabo sobre él?"_cp}));
}

void show_cannot_write(std::string_view name) {
    show_error(string_join({"En el fichero \"", name, "\" no se puede grabar"}));
}

std::string add_extension(std::string_view name, std::string_view extension) {
    if (extension.empty()) return std::string(name);
    return string_join({name, ".", extension});
}
