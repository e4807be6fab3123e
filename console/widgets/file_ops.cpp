#include "console/widgets/file_ops.h"

#include "console/cp437_text.h"
#include "console/status.h"
#include "console/text.h"
#include "platform/cp437.h"

OpenFile::~OpenFile() {
    if (stream != nullptr) std::fclose(stream);
}

std::string file_system_name(std::string_view name) { return utf8_from_cp437(name); }

std::unique_ptr<OpenFile> file_open(std::string_view name, const char* mode) {
    std::FILE* stream = std::fopen(file_system_name(name).c_str(), mode);
    if (stream == nullptr) return nullptr;
    auto file = std::make_unique<OpenFile>();
    file->stream = stream;
    file->name = name;
    return file;
}

bool file_close(std::unique_ptr<OpenFile> file) {
    std::FILE* stream = file->stream;
    file->stream = nullptr;
    return std::fclose(stream) == 0;
}

bool file_exists(std::string_view name) {
    std::unique_ptr<OpenFile> file = file_open(name, "r");
    if (file == nullptr) return false;
    file_close(std::move(file));
    return true;
}

std::unique_ptr<OpenFile> open_for_reading(std::string_view name, uint8_t binary) {
    std::unique_ptr<OpenFile> file = file_open(name, binary != 0 ? "rb" : "r");
    if (file == nullptr) show_error(string_join({"El fichero \"", name, "\" no se puede leer"}));
    return file;
}

bool may_write_over(std::string_view name) {
    if (!file_exists(name)) return true;
    return ask_yes_no(string_join({"El fichero \"", name, "\" ya existe. ", "¿Grabo sobre él?"_cp}));
}

void show_cannot_write(std::string_view name) {
    show_error(string_join({"En el fichero \"", name, "\" no se puede grabar"}));
}

std::unique_ptr<OpenFile> open_for_writing(std::string_view name, uint8_t binary) {
    if (!may_write_over(name)) return nullptr;
    std::unique_ptr<OpenFile> file = file_open(name, binary != 0 ? "wb+" : "w+");
    if (file == nullptr) show_cannot_write(name);
    return file;
}

std::string add_extension(std::string_view name, std::string_view extension) {
    if (extension.empty()) return std::string(name);
    return string_join({name, ".", extension});
}
