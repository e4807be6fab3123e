#include "console/widgets/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>

#include "console/cp437_text.h"
#include "console/status.h"
#include "console/text.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace {

// Never waiting on a FIFO or a device, nor taking a terminal as the program's
// own. Kept on a regular file too: some (in /proc) would wait to be read.
constexpr int open_flags_always = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int open_flags(const char* mode) {
    int access = std::strchr(mode, '+') != nullptr ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (mode[0] == 'w') return access | O_CREAT | O_TRUNC;
    if (mode[0] == 'a') return access | O_CREAT | O_APPEND;
    return access;
}

bool is_regular_file(int fd, struct stat& found) { return fstat(fd, &found) == 0 && S_ISREG(found.st_mode); }

std::string proc_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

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

// What a name is, found out before anything under it is opened: a look
// through O_PATH opens nothing (a FIFO's other end never learns of it, a
// device is never touched), and only a regular file is then opened, the
// very one looked at. Links are followed as the kernel follows them for any
// open. -1 with EINVAL for anything but a regular file.
int open_regular(int folder, const char* name, int flags, struct stat& found) {
    int path_fd = openat(folder, name, O_PATH | O_CLOEXEC);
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

// A new file under a name that was free a moment ago; never opened if
// something took the name meanwhile, nor made where a link leads.
int create_regular(const char* name, int flags) {
    return open(name, flags | O_CREAT | O_EXCL | open_flags_always, 0666);
}

struct PathParts {
    std::string folder;
    std::string name;
};

PathParts split_path(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Read access lets the folder be synced; without it, it can still take the new file.
int open_folder(const std::string& path) {
    int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && errno == EACCES) folder = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder;
}

// Whether the name in the folder is that very file, and not a link to it.
bool names_file(int folder, const std::string& name, dev_t device, ino_t inode) {
    struct stat named {};
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == device &&
           named.st_ino == inode;
}

// The kernel's own name for what an open reached, every link resolved;
// empty when it cannot tell (no /proc).
std::string opened_path(int fd) {
    std::string link = proc_path(fd);
    std::string path(PATH_MAX, '\0');
    ssize_t length = readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) == path.size()) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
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
// folder's default ACL); a replaced one keeps its own, set once written.
mode_t creation_mode(const FileToReplace& file) { return file.exists ? 0600 : 0666; }

bool fill(int fd, const FileToReplace& file, std::span<const uint8_t> bytes) {
    return (!file.exists || fchmod(fd, file.mode & 0777) == 0) && write_all(fd, bytes) && fsync(fd) == 0;
}

// A new file's name until it takes the file's own, which a save killed in
// that moment leaves behind: hidden (a leading dot) from a plain ls and from
// the file lists of the game, and told from any other file by its marker.
constexpr std::string_view temporary_marker = ".brincaldo-";
constexpr int temporary_letters = 6;
constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Different in every run and every call; a name that is taken all the same
// (another program's, even a link planted there) is never opened or written
// over, only passed by for the next one.
std::string temporary_name(const std::string& name) {
    static std::minstd_rand generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid()));
    std::string temporary = "." + name + std::string(temporary_marker);
    for (int i = 0; i < temporary_letters; ++i) temporary += letters[generator() % (sizeof letters - 1)];
    return temporary;
}

bool is_temporary_name(std::string_view name) {
    std::size_t marker = name.rfind(temporary_marker);
    return name.size() > 1 && name[0] == '.' && marker != std::string_view::npos && marker > 1 &&
           name.size() - marker - temporary_marker.size() == temporary_letters &&
           name.find_first_not_of(letters, marker + temporary_marker.size()) == std::string_view::npos;
}

// Long enough that no save still running (another of the user's games, on a
// slow disk) can own a temporary file so old.
constexpr time_t leftover_age_s = 60;

bool older_than(const timespec& then, const timespec& now, time_t seconds) {
    return now.tv_sec - then.tv_sec > seconds ||
           (now.tv_sec - then.tv_sec == seconds && now.tv_nsec > then.tv_nsec);
}

// Removes from the folder the temporary files that saves cut short left
// there: the user's own, and older than any save still running. Nothing
// else, nor anything through a link, is touched.
void tidy_leftovers(int folder) {
    int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) close(listing);
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* entry = readdir(entries)) {
        struct stat found {};
        if (!is_temporary_name(entry->d_name) ||
            fstatat(folder, entry->d_name, &found, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(found.st_mode) && found.st_uid == geteuid() && found.st_nlink == 1 &&
            older_than(found.st_mtim, now, leftover_age_s))
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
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
    return file.links == 1 && file.owner == geteuid() && file.group == new_group;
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
    if (file.size != static_cast<off_t>(bytes.size())) return false;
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

OpenFile::~OpenFile() {
    if (stream != nullptr) std::fclose(stream);
}

FileToReplace::~FileToReplace() {
    if (folder >= 0) close(folder);
}

std::string file_system_name(std::string_view name) { return utf8_from_cp437(name); }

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

bool file_exists(std::string_view name) {
    std::unique_ptr<OpenFile> file = file_open(name, "r");
    if (file == nullptr) return false;
    file_close(std::move(file));
    return true;
}

void show_cannot_read(std::string_view name) {
    show_error(string_join({"El fichero \"", name, "\" no se puede leer"}));
}

std::unique_ptr<OpenFile> open_for_reading(std::string_view name, uint8_t binary) {
    std::unique_ptr<OpenFile> file = file_open(name, binary != 0 ? "rb" : "r");
    if (file == nullptr) show_cannot_read(name);
    return file;
}

bool ask_write_over(std::string_view name) {
    return ask_yes_no(string_join({"El fichero \"", name, "\" ya existe. ", "¿Grabo sobre él?"_cp}));
}

bool may_write_over(std::string_view name) { return !file_exists(name) || ask_write_over(name); }

void show_cannot_write(std::string_view name) {
    show_error(string_join({"En el fichero \"", name, "\" no se puede grabar"}));
}

std::unique_ptr<OpenFile> open_for_writing(std::string_view name, uint8_t binary) {
    if (!may_write_over(name)) return nullptr;
    std::unique_ptr<OpenFile> file = file_open(name, binary != 0 ? "wb+" : "w+");
    if (file == nullptr) show_cannot_write(name);
    return file;
}

std::unique_ptr<FileToReplace> find_file_to_replace(std::string_view name) {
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
    bool located = locate(*file, fd, found);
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

std::string add_extension(std::string_view name, std::string_view extension) {
    if (extension.empty()) return std::string(name);
    return string_join({name, ".", extension});
}
