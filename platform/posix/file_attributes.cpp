#include "platform/posix/file_attributes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>

namespace {

constexpr const char* access_acl = "system.posix_acl_access";

bool is_carried(std::string_view name) { return name == access_acl || name.starts_with("user."); }

// Where the file system keeps no attributes there are none to read or give.
bool has_no_attributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

// The names of the file's attributes, each ended by a zero byte.
bool list_names(int fd, std::string& names) {
    for (;;) {
        ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) return has_no_attributes(errno);
        names.assign(static_cast<std::size_t>(size), '\0');
        ssize_t listed = flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return true;
        }
        if (errno != ERANGE) return false;  // grown meanwhile: asked again
    }
}

// False when the value cannot be read; an attribute removed meanwhile is none.
bool read_value(int fd, const char* name, std::vector<FileAttribute>& attributes) {
    for (;;) {
        ssize_t size = fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return errno == ENODATA;
        std::string value(static_cast<std::size_t>(size), '\0');
        ssize_t read = fgetxattr(fd, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            attributes.push_back({name, value});
            return true;
        }
        if (errno == ENODATA) return true;
        if (errno != ERANGE) return false;
    }
}

}  // namespace

bool read_attributes(int fd, std::vector<FileAttribute>& attributes) {
    std::string names;
    if (!list_names(fd, names)) return false;
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = names.find('\0', start);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(start, end - start);
        if (is_carried(name) && !read_value(fd, name.c_str(), attributes)) return false;
        start = end + 1;
    }
    return true;
}

bool give_attributes(int fd, mode_t mode, const std::vector<FileAttribute>& attributes) {
    bool has_acl = std::any_of(attributes.begin(), attributes.end(),
                               [](const FileAttribute& attribute) { return attribute.name == access_acl; });
    if (!has_acl && fremovexattr(fd, access_acl) != 0 && errno != ENODATA && !has_no_attributes(errno))
        return false;
    // With an ACL, the mode's group bits are its mask, which the ACL given
    // after sets again; without one, they are the group's own.
    if (fchmod(fd, mode & 0777) != 0) return false;
    return std::all_of(attributes.begin(), attributes.end(), [&](const FileAttribute& attribute) {
        return fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) == 0;
    });
}

#else

// The browser's file system (emscripten's) keeps nothing beside the mode.
bool read_attributes(int, std::vector<FileAttribute>&) { return true; }

bool give_attributes(int fd, mode_t mode, const std::vector<FileAttribute>&) {
    return fchmod(fd, mode & 0777) == 0;
}

#endif
