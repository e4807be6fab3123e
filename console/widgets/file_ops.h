// What the user sees and answers of the program's files: the messages of a
// file that cannot be read or written, and the question before one is written
// over. Opening and replacing the files themselves is the machine's
// (platform/files.h), which never speaks to the user: its callers show these.
#pragma once

#include <string>
#include <string_view>

// The question before a file known to exist is written over: true when the
// user agrees.
bool ask_write_over(std::string_view name);
// The messages of a file that cannot be read or written, shown and waited on.
void show_cannot_read(std::string_view name);
void show_cannot_write(std::string_view name);

// The name, a dot and the extension; just the name when the extension is empty.
std::string add_extension(std::string_view name, std::string_view extension);
