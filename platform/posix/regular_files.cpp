#include "platform/posix/regular_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"

namespace {

int open_flags(const char* mode) {
    int access = std::strchr(mode, '+') != nullptr ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (mode[0] == 'w') return access | O_CREAT | O_TRUNC;
    if (mode[0] == 'a') return access | O_CREAT | O_APPEND;
    return access;
}

bool is_regular_file(int fd, struct stat& found) { return fstat(fd, &found) == 0 && S_ISREG(found.st_mode); }

// The file an O_PATH descriptor stands for, opened with the flags; where
// there is no /proc (or, in the browser, one that cannot reopen), the name
// opened again, taken only if it is that file.
int reopen([[maybe_unused]] int path_fd, int folder, const char* name, int flags, const struct stat& found) {
#ifndef __EMSCRIPTEN__
    int through_proc = open(proc_path(path_fd).c_str(), flags);
    if (through_proc >= 0 || errno != ENOENT) return through_proc;
#endif
    int fd = openat(folder, name, flags);
    struct stat opened {};
    if (fd < 0 || (fstat(fd, &opened) == 0 && opened.st_dev == found.st_dev && opened.st_ino == found.st_ino))
        return fd;
    close(fd);
    errno = ENOENT;
    return -1;
}

// A new file under a name that was free a moment ago; never opened if
// something took the name meanwhile, nor made where a link leads.
int create_regular(const char* name, int flags) {
    return open(name, flags | O_CREAT | O_EXCL | open_flags_always, 0666);
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// applied here whether the kernel applies it or not: a link in a sticky
// folder that anyone may write in, such as /tmp, is followed only when it is
// the user's own or the folder owner's. Anyone else may have planted it
// there, to have the user's own file written through it.
bool may_follow(const struct stat& link, const struct stat& folder) {
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// The text of the link an O_PATH descriptor stands for; where such a
// descriptor cannot be read (in the browser), the link read by its name.
bool read_link(int link_fd, int folder, std::string& name) {
    std::string text(PATH_MAX, '\0');
    ssize_t length = readlinkat(link_fd, "", text.data(), text.size());
    if (length < 0) length = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) == text.size()) return false;
    text.resize(static_cast<std::size_t>(length));
    name = text;
    return true;
}

// A folder descriptor closed when the walk moves on or ends; the caller's
// own folder is never closed.
class Folder {
public:
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder() { leave(); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }
    // The folder of a name with a slash, reached as the kernel reaches it;
    // the name keeps its last part.
    bool enter_folder_of(std::string& name) {
        std::size_t slash = name.rfind('/');
        if (slash == std::string::npos) return true;
        std::string path = slash == 0 ? "/" : name.substr(0, slash);
        int entered = openat(fd_, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (entered < 0) return false;
        leave();
        fd_ = entered;
        owned_ = true;
        name.erase(0, slash + 1);
        return true;
    }

private:
    void leave() {
        if (owned_) close(fd_);
    }
    int fd_;
    bool owned_ = false;
};

// The kernel follows as many links in a row, and no more.
constexpr int most_links_followed = 40;

// An O_PATH descriptor of what the name reaches, found without opening
// anything: the folders on the way as the kernel reaches them, and the links
// at the end one by one, each only where may_follow lets it be followed.
int reach(int folder_fd, std::string name) {
    Folder folder(folder_fd);
    for (int links = 0; links <= most_links_followed; ++links) {
        if (!folder.enter_folder_of(name)) return -1;
        // A name that ends in a slash is the folder itself.
        int fd = openat(folder.fd(), name.empty() ? "." : name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat link {};
        if (fstat(fd, &link) != 0 || !S_ISLNK(link.st_mode)) return fd;
        struct stat in_folder {};
        bool followed = fstatat(folder.fd(), ".", &in_folder, 0) == 0 && may_follow(link, in_folder);
        followed = followed && read_link(fd, folder.fd(), name);
        close(fd);
        if (!followed) {
            errno = EACCES;
            return -1;
        }
    }
    errno = ELOOP;
    return -1;
}

}  // namespace

std::string file_system_name(std::string_view name) { return utf8_from_cp437(name); }

std::string proc_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// What a name is, found out before anything under it is opened: a look
// through O_PATH opens nothing (a FIFO's other end never learns of it, a
// device is never touched), and only a regular file is then opened, the
// very one looked at.
int open_regular(int folder, const char* name, int flags, struct stat& found) {
    int path_fd = reach(folder, name);
    if (path_fd < 0) return -1;
    int fd = -1;
    if (!is_regular_file(path_fd, found))
        errno = EINVAL;
    else
        fd = reopen(path_fd, folder, name, flags | open_flags_always, found);
    int saved_errno = errno;
    close(path_fd);
    errno = saved_errno;
    return fd;
}

// Read access lets the folder be synced; without it, it can still take the new file.
int open_folder(const std::string& path) {
    int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && errno == EACCES) folder = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder;
}

bool names_file(int folder, const std::string& name, dev_t device, ino_t inode) {
    struct stat named {};
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == device &&
           named.st_ino == inode;
}

std::string opened_path(int fd) {
    std::string link = proc_path(fd);
    std::string path(PATH_MAX, '\0');
    ssize_t length = readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) == path.size()) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

OpenFile::~OpenFile() {
    if (stream != nullptr) std::fclose(stream);
}

std::unique_ptr<OpenFile> file_open(std::string_view name, const char* mode) {
    std::string path = file_system_name(name);
    int flags = open_flags(mode);
    struct stat found {};
    int fd = open_regular(AT_FDCWD, path.c_str(), flags & ~O_CREAT, found);
    if (fd < 0 && errno == ENOENT && (flags & O_CREAT) != 0) fd = create_regular(path.c_str(), flags);
    std::FILE* stream = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (stream == nullptr) {
        if (fd >= 0) close(fd);
        return nullptr;
    }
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

FileRead file_read(OpenFile& file, std::span<uint8_t> bytes) {
    std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.stream);
    return {count, std::ferror(file.stream) != 0};
}
