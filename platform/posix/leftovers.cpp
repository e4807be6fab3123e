#include "platform/posix/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>
#include <string_view>

namespace {

// A new file's name until it takes the file's own, which a save killed in
// that moment leaves behind: hidden (a leading dot) from a plain ls and from
// the file lists of the game, and told from any other file by its marker and
// its letters, the last of which are a check of the rest. A hidden file that
// merely looks so (.vimrc.brincaldo-config) is not one this program made.
constexpr std::string_view temporary_marker = ".brincaldo-";
constexpr int random_letters = 4;
constexpr int check_letters = 2;
constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The check letters of a temporary name's beginning (FNV-1a).
std::string check_of(std::string_view beginning) {
    uint32_t hash = 2166136261u;
    for (char c : beginning) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    std::string check;
    for (int i = 0; i < check_letters; ++i, hash /= static_cast<uint32_t>(letters.size()))
        check += letters[hash % letters.size()];
    return check;
}

// Exactly what temporary_name makes of a file's name: a dot, the name, the
// marker, the random letters and their check.
bool is_temporary_name(std::string_view name) {
    constexpr std::size_t ending = temporary_marker.size() + random_letters + check_letters;
    if (name.size() <= ending + 1 || name[0] != '.') return false;
    std::string_view file = name.substr(1, name.size() - ending - 1);
    std::string_view random = name.substr(name.size() - random_letters - check_letters, random_letters);
    return file != "." && file != ".." &&
           name.substr(1 + file.size(), temporary_marker.size()) == temporary_marker &&
           random.find_first_not_of(letters) == std::string_view::npos &&
           name.substr(name.size() - check_letters) == check_of(name.substr(0, name.size() - check_letters));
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
    for (int i = 0; i < random_letters; ++i) temporary += letters[generator() % letters.size()];
    return temporary + check_of(temporary);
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
