// The program's files, as the operating system holds them: opening only what
// is a regular file, and replacing one so that it is never left torn. The
// same code for every realisation (platform/posix/), since each has a POSIX
// file system below it: the disk's, or in a browser emscripten's, which
// file_kept (platform.h) then keeps.
//
// Names are held in code page 437, as typed and shown; the file system's
// names are UTF-8, converted only at the call that touches the file system,
// so a name with ñ is a file named with ñ.
//
// A name is reached as any program's open would reach it, links followed as
// the kernel follows them (so its link protection holds), and what it names
// is found out before it is opened: only a regular file is ever opened. A
// FIFO, a terminal or another device, a socket or a folder cannot be read or
// written here, and never learns that it was looked at.
//
// Nothing here speaks to the user: a failure is a null or a false, and the
// caller shows its message.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OpenFile {
    std::FILE* stream = nullptr;
    std::string name;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // A stream still open here (the caller left early) is closed unchecked.
    ~OpenFile();
};

// Null when the name cannot be opened with the mode (a stdio mode string), or
// names anything but a regular file.
std::unique_ptr<OpenFile> file_open(std::string_view name, const char* mode);
// True when the stream was closed without error.
bool file_close(std::unique_ptr<OpenFile> file);

// What a read took: as many bytes as asked, or fewer at the end of the file.
struct FileRead {
    std::size_t count = 0;
    bool failed = false;  // an error stopped it, after count bytes
};
FileRead file_read(OpenFile& file, std::span<uint8_t> bytes);

// One of a file's extended attributes (an ACL among them), as the file system holds it.
struct FileAttribute {
    std::string name;
    std::string value;
};

// A file to be replaced whole: the regular file that the kernel's own open of
// the name for writing reaches, or nothing yet under that name. Held as the
// folder the file is in and its name there, so that only what that open
// reached is replaced.
struct FileToReplace {
    int folder = -1;
    std::string name_in_folder;
    std::string path;  // the folder's and the name's, as the file system has them
    bool exists = false;
    // Of the file found, when it exists.
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    off_t size = 0;
    // Its ACL and the user's attributes, which a new file standing for it
    // carries too; when they cannot be read, it is written in place.
    std::vector<FileAttribute> attributes;
    bool attributes_read = false;

    FileToReplace() = default;
    FileToReplace(const FileToReplace&) = delete;
    FileToReplace& operator=(const FileToReplace&) = delete;
    ~FileToReplace();
};

// Null when the kernel refuses the name, or it names anything but a regular
// file or nothing at all, or a file that is not as long as the contents to
// be written: what is not such a file the program did not write, and is
// never written over.
std::unique_ptr<FileToReplace> find_file_to_replace(std::string_view name, std::size_t size);
// The new contents take the name only once they are wholly written and on the
// disk, and the folder is synced after, and the machine has kept it
// (file_kept); on any failure the old file is as it was and no new file is
// left behind. A name that something took meanwhile (a
// link, even one that leads nowhere) is not replaced.
//
// A new file standing for an existing one takes its permission bits, its ACL
// and its user's attributes. A file that a new one would not stand for whole
// (another's, of another group, with other names, hard links, or attributes
// that cannot be read) is written over in place instead, its owner, group,
// links and attributes kept, in one write that never leaves it torn; where a
// file-size limit would cut that write short, it is refused. A setuid or
// setgid bit is dropped either way.
//
// A save that succeeds then removes from the folder what saves cut short
// left there (platform/posix/leftovers.h).
bool replace_file(FileToReplace& file, std::span<const uint8_t> bytes);
