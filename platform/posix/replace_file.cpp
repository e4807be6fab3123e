#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/posix/file_attributes.h"
#include "platform/posix/leftovers.h"
#include "platform/posix/regular_files.h"

namespace {

struct PathParts {
    std::string folder;
    std::string name;
};

PathParts split_path(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Where the file that an open of the name reached has its name: the name
// itself or, through a link the kernel followed, the file's own folder and
// name. Replacing the link would leave the file it leads to as it was.
bool locate(FileToReplace& file, int fd, const struct stat& found) {
    if (names_file(file.folder, file.name_in_folder, found.st_dev, found.st_ino)) return true;
    file.path = opened_path(fd);
    PathParts real = split_path(file.path);
    close(file.folder);
    file.folder = real.name.empty() ? -1 : open_folder(real.folder);
    file.name_in_folder = real.name;
    return file.folder >= 0 && names_file(file.folder, file.name_in_folder, found.st_dev, found.st_ino);
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file gets the usual permissions from the open (the umask, a
// folder's default ACL); a replaced one keeps its own, given once written.
mode_t creation_mode(const FileToReplace& file) { return file.exists ? 0600 : 0666; }

bool fill(int fd, const FileToReplace& file, std::span<const uint8_t> bytes) {
    return write_all(fd, bytes) && (!file.exists || give_attributes(fd, file.mode, file.attributes)) &&
           fsync(fd) == 0;
}

constexpr int most_temporary_names_tried = 100;

// Over the old file only if the name still holds the one found; a new file
// only if the name is still free.
bool take_name(const FileToReplace& file, const std::string& temporary) {
    const char* name = file.name_in_folder.c_str();
    if (file.exists) {
        return names_file(file.folder, file.name_in_folder, file.device, file.inode) &&
               renameat(file.folder, temporary.c_str(), file.folder, name) == 0;
    }
#ifdef RENAME_NOREPLACE
    if (renameat2(file.folder, temporary.c_str(), file.folder, name, RENAME_NOREPLACE) == 0) return true;
    // A file system that cannot keep the name free: it was a moment ago.
    return errno == EINVAL && renameat(file.folder, temporary.c_str(), file.folder, name) == 0;
#else
    // A C library without renameat2 (emscripten's, whose files no other program shares).
    return renameat(file.folder, temporary.c_str(), file.folder, name) == 0;
#endif
}

// Names an unnamed file; never over an existing name. Nothing when it
// cannot be named here at all (an older kernel, and no /proc).
std::optional<bool> link_unnamed(int fd, int folder, const std::string& name) {
    if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT) return false;
    std::string self = proc_path(fd);
    if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == ENOENT) return std::nullopt;
    return false;
}

// Over an existing file, the unnamed one first takes a temporary name of its
// own beside it: a name can be taken over only by renaming.
std::optional<bool> link_and_replace(const FileToReplace& file, int fd) {
    std::string temporary;
    std::optional<bool> linked = false;
    for (int i = 0; i < most_temporary_names_tried && linked == false; ++i) {
        temporary = temporary_name(file.name_in_folder);
        linked = link_unnamed(fd, file.folder, temporary);
        if (linked == false && errno != EEXIST) return false;
    }
    if (linked != true) return linked;
    if (take_name(file, temporary)) return true;
    unlinkat(file.folder, temporary.c_str(), 0);
    return false;
}

// An unnamed file in the folder, which an interruption leaves nowhere: it gets
// a name only when wholly on the disk; the target's own, when it is new.
std::optional<bool> place_unnamed(const FileToReplace& file, int fd, std::span<const uint8_t> bytes) {
    std::optional<bool> placed = false;
    if (fill(fd, file, bytes))
        placed =
            file.exists ? link_and_replace(file, fd) : link_unnamed(fd, file.folder, file.name_in_folder);
    // Already synced: closing can lose nothing now.
    close(fd);
    return placed;
}

// Where the file system has no unnamed files: a file under a temporary name
// beside the target, removed on any failure.
bool place_named(const FileToReplace& file, std::span<const uint8_t> bytes) {
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < most_temporary_names_tried && fd < 0; ++i) {
        temporary = temporary_name(file.name_in_folder);
        fd = openat(file.folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    creation_mode(file));
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool written = fill(fd, file, bytes);
    bool closed = close(fd) == 0;
    bool placed = written && closed && take_name(file, temporary);
    if (!placed) unlinkat(file.folder, temporary.c_str(), 0);
    return placed;
}

// So that the new name lasts through a power cut as its contents do. A
// folder opened without read access (EBADF) or on a file system that cannot
// sync one (EINVAL) is left to the system.
bool sync_folder(int folder) { return fsync(folder) == 0 || errno == EBADF || errno == EINVAL; }

// Whether a new file in the folder would be the old one's owner's and group's,
// and the old file has no other name that would go on holding the old game.
bool new_file_stands_for(const FileToReplace& file) {
    struct stat folder {};
    if (fstat(file.folder, &folder) != 0) return false;
    gid_t new_group = (folder.st_mode & S_ISGID) != 0 ? folder.st_gid : getegid();
    return file.links == 1 && file.owner == geteuid() && file.group == new_group && file.attributes_read;
}

// A file-size limit (ulimit -f) counts a write's end, not the file's growth:
// one that it would cut short is not begun.
bool within_size_limit(std::size_t size) {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= static_cast<rlim_t>(size));
}

bool pwrite_all(int fd, std::span<const uint8_t> bytes) {
    ssize_t written = -1;
    do {
        written = pwrite(fd, bytes.data(), bytes.size(), 0);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(bytes.size());
}

// The new contents written over the old file's, which are as long: one write
// of less than a block, which the disk takes whole or not at all.
bool write_in_place(const FileToReplace& file, std::span<const uint8_t> bytes) {
    if (file.size != static_cast<off_t>(bytes.size()) || !within_size_limit(bytes.size())) return false;
    struct stat found {};
    int fd = open_regular(file.folder, file.name_in_folder.c_str(), O_WRONLY, found);
    if (fd < 0) return false;
    bool same = found.st_dev == file.device && found.st_ino == file.inode && found.st_size == file.size;
    // The kernel drops them on an unprivileged write (whose fchmod, not the
    // owner's, fails), but keeps them on a privileged one.
    bool privileges_dropped =
        (found.st_mode & (S_ISUID | S_ISGID)) == 0 || fchmod(fd, found.st_mode & 0777) == 0 || errno == EPERM;
    bool written = same && privileges_dropped && pwrite_all(fd, bytes) && fsync(fd) == 0;
    close(fd);
    return written;
}

// A new file, in the folder, that takes the name once whole.
bool place_new_file(const FileToReplace& file, std::span<const uint8_t> bytes) {
    std::optional<bool> placed;
    int fd = openat(file.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, creation_mode(file));
    if (fd >= 0) {
        placed = place_unnamed(file, fd, bytes);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return false;
    }
    if (!placed.has_value()) placed = place_named(file, bytes);
    return *placed && sync_folder(file.folder);
}

}  // namespace

FileToReplace::~FileToReplace() {
    if (folder >= 0) close(folder);
}

std::unique_ptr<FileToReplace> find_file_to_replace(std::string_view name, std::size_t size) {
    PathParts parts = split_path(file_system_name(name));
    if (parts.name.empty()) return nullptr;
    auto file = std::make_unique<FileToReplace>();
    file->folder = open_folder(parts.folder);
    if (file->folder < 0) return nullptr;
    file->name_in_folder = parts.name;
    file->path = file_system_name(name);
    // Opened as for writing, but not created: the kernel says whether there is
    // a file under the name and whether it may be reached and written.
    struct stat found {};
    int fd = open_regular(file->folder, parts.name.c_str(), O_WRONLY, found);
    if (fd < 0) {
        if (errno == ENOENT) return file;
        return nullptr;
    }
    bool located = found.st_size == static_cast<off_t>(size) && locate(*file, fd, found);
    file->attributes_read = located && read_attributes(fd, file->attributes);
    close(fd);
    if (!located) return nullptr;
    file->exists = true;
    file->device = found.st_dev;
    file->inode = found.st_ino;
    file->mode = found.st_mode;
    file->owner = found.st_uid;
    file->group = found.st_gid;
    file->links = found.st_nlink;
    file->size = found.st_size;
    return file;
}

bool replace_file(FileToReplace& file, std::span<const uint8_t> bytes) {
    bool saved =
        file.exists && !new_file_stands_for(file) ? write_in_place(file, bytes) : place_new_file(file, bytes);
    if (saved) tidy_leftovers(file.folder);
    return saved && file_kept(file.path.c_str());
}
