#include "platform/posix/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <random>
#include <string_view>

namespace {

// A new file's name until it takes the file's own, which a save killed in
// that moment leaves behind: hidden (a leading dot) from a plain ls and from
// the file lists of the game, and told from any other file by its marker.
constexpr std::string_view temporary_marker = ".brincaldo-";
constexpr int temporary_letters = 6;
constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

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

}  // namespace

// A name that is taken all the same (another program's, even a link planted
// there) is never opened or written over by the callers, only passed by for
// the next one.
std::string temporary_name(const std::string& name) {
    static std::minstd_rand generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid()));
    std::string temporary = "." + name + std::string(temporary_marker);
    for (int i = 0; i < temporary_letters; ++i) temporary += letters[generator() % (sizeof letters - 1)];
    return temporary;
}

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
