// Reaching a name as the kernel's own open reaches it, and only ever opening
// what is a regular file there.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

// Never waiting on a FIFO or a device, nor taking a terminal as the program's
// own. Kept on a regular file too: some (in /proc) would wait to be read.
constexpr int open_flags_always = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A name held in code page 437, as the file system has it (UTF-8).
std::string file_system_name(std::string_view name);

// The regular file that the name reaches in the folder (a descriptor, or
// AT_FDCWD), opened with the flags, and what it is in found; -1 with errno
// set when it cannot be, with EINVAL for anything but a regular file.
int open_regular(int folder, const char* name, int flags, struct stat& found);

// A folder, for finding names in it and for syncing it where it may be read.
int open_folder(const std::string& path);

// Whether the name in the folder is that very file, and not a link to it.
bool names_file(int folder, const std::string& name, dev_t device, ino_t inode);

// The kernel's own name for what an open reached, every link resolved;
// empty when it cannot tell (no /proc).
std::string opened_path(int fd);

// The name under /proc that opens, or links, what a descriptor stands for.
std::string proc_path(int fd);
