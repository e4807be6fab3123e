// The temporary names a save gives a new file until it takes the file's own,
// and the tidying of those that saves cut short left behind.
#pragma once

#include <string>

// A hidden name beside the file's, different in every run and every call.
std::string temporary_name(const std::string& name);

// Removes from the folder the temporary files that saves cut short left
// there: the user's own, and older than any save still running. Nothing
// else, nor anything through a link, is touched.
void tidy_leftovers(int folder);
