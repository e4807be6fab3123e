// Preloaded (LD_PRELOAD) into the program or the test binary to give it the
// disk it would meet elsewhere, as the environment asks:
//   BRINCALDO_SLOW_FSYNC_MS=N   syncing a regular file takes N ms longer, as
//                               on a slow or busy disk;
//   BRINCALDO_NO_TMPFILE=1      the file system has no unnamed files
//                               (O_TMPFILE is refused, as on vfat or NFS);
//   BRINCALDO_NO_FLINK=1        an unnamed file is named only through /proc,
//                               as by a user without privileges on a kernel
//                               before 6.10 (linkat with AT_EMPTY_PATH fails).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdarg>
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

void slow_down(int fd) {
    struct stat found {};
    long ms = environment_number("BRINCALDO_SLOW_FSYNC_MS");
    if (ms > 0 && fstat(fd, &found) == 0 && S_ISREG(found.st_mode)) sleep_ms(ms);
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
    slow_down(fd);
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    slow_down(fd);
    return next<int (*)(int)>("fdatasync")(fd);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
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
