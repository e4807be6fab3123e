// What a file carries beside its contents and its mode that a new file
// standing for it must carry too: its access ACL, and the extended
// attributes of the user's namespace (user.*). Others (security.*, a
// system's labels) are the system's to give a new file.
#pragma once

#include <sys/types.h>

#include <vector>

#include "platform/files.h"

// Those of the open file; false when they cannot all be read.
bool read_attributes(int fd, std::vector<FileAttribute>& attributes);

// Gives a new file the old one's permission bits and attributes. An ACL the
// new file took from its folder's default ACL is not the old file's: it goes.
bool give_attributes(int fd, mode_t mode, const std::vector<FileAttribute>& attributes);
