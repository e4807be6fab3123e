// Opening and closing the program's files, with the messages the user sees
// when that fails or when a file would be written over.
//
// Names are held in code page 437, as typed and shown; the file system's
// names are UTF-8. file_system_name converts, and only at the call that
// touches the file system, so a name with ñ is a file named with ñ.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct OpenFile {
    std::FILE* stream = nullptr;
    std::string name;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // A stream still open here (the caller left early) is closed unchecked.
    ~OpenFile();
};

std::string file_system_name(std::string_view name);

// A failing open never asks the user anything: it just gives null.
std::unique_ptr<OpenFile> file_open(std::string_view name, const char* mode);
// True when the stream was closed without error.
bool file_close(std::unique_ptr<OpenFile> file);
bool file_exists(std::string_view name);

// These show their own message when the file cannot be opened, and give null.
std::unique_ptr<OpenFile> open_for_reading(std::string_view name, uint8_t binary);
std::unique_ptr<OpenFile> open_for_writing(std::string_view name, uint8_t binary);

// The overwrite question of open_for_writing: true when the file does not
// exist or the user agrees to write over it.
bool may_write_over(std::string_view name);
// The message of a file that cannot be written, shown and waited on.
void show_cannot_write(std::string_view name);

// The name, a dot and the extension; just the name when the extension is empty.
std::string add_extension(std::string_view name, std::string_view extension);
