// Preloaded (LD_PRELOAD) into the program or the test binary to give it the
// disk it would meet elsewhere, as the environment asks:
//   BRINCALDO_SLOW_FSYNC_MS=N   syncing a regular file takes N ms longer, as
//                               on a slow or busy disk;
//   BRINCALDO_NO_TMPFILE=1      the file system has no unnamed files
//                               (O_TMPFILE is refused, as on vfat or NFS);
//   BRINCALDO_NO_FLINK=1        an unnamed file is named only through /proc,
//                               as by a user without privileges on a kernel
//                               before 6.10 (linkat with AT_EMPTY_PATH fails).
// And for a test to follow the disk calls and come between them:
//   BRINCALDO_DISK_LOG=PATH     each sync, rename and link appends a line to
//                               PATH: "sync file", "sync folder", "rename",
//                               "link", a sync's as it begins;
//   BRINCALDO_SYNC_GATE=PATH    syncing a regular file waits while PATH exists.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

long environment_number(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void sleep_ms(long ms) {
    timespec left{ms / 1000, ms % 1000 * 1'000'000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// The caller's errno is kept: a call logged says what it says.
void log_call(const char* line) {
    const char* path = std::getenv("BRINCALDO_DISK_LOG");
    if (path == nullptr) return;
    int kept = errno;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char text[32];
        int length = std::snprintf(text, sizeof text, "%s\n", line);
        ssize_t written = write(fd, text, static_cast<std::size_t>(length));
        (void)written;  // a line lost shows in the test that reads the log
        close(fd);
    }
    errno = kept;
}

void before_sync(int fd) {
    struct stat found {};
    bool regular = fstat(fd, &found) == 0 && S_ISREG(found.st_mode);
    log_call(regular ? "sync file" : "sync folder");
    if (!regular) return;
    long ms = environment_number("BRINCALDO_SLOW_FSYNC_MS");
    if (ms > 0) sleep_ms(ms);
    const char* gate = std::getenv("BRINCALDO_SYNC_GATE");
    while (gate != nullptr && access(gate, F_OK) == 0) sleep_ms(10);
}

bool refused_unnamed(int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE || environment_number("BRINCALDO_NO_TMPFILE") == 0) return false;
    errno = EOPNOTSUPP;
    return true;
}

mode_t mode_argument(int flags, va_list arguments) {
    bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return has_mode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int fsync(int fd) {
    before_sync(fd);
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    before_sync(fd);
    return next<int (*)(int)>("fdatasync")(fd);
}

int rename(const char* from, const char* to) {
    log_call("rename");
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    log_call("rename");
    return next<int (*)(int, const char*, int, const char*)>("renameat")(from_folder, from, to_folder, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags) {
    log_call("rename");
    return next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(from_folder, from,
                                                                                        to_folder, to, flags);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
    log_call("link");
    if ((flags & AT_EMPTY_PATH) != 0 && environment_number("BRINCALDO_NO_FLINK") != 0) {
        errno = ENOENT;
        return -1;
    }
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_folder, from, to_folder, to,
                                                                            flags);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    if (refused_unnamed(flags)) return -1;
    return next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    if (refused_unnamed(flags)) return -1;
    return next<int (*)(int, const char*, int, ...)>("openat64")(folder, path, flags, mode);
}
}
