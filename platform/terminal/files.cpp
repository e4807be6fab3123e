// The disk is where files outlast the program, and a closed terminal takes
// the program with it unasked.
#include "platform/platform.h"

bool file_kept(const char*) { return true; }

void unsaved_work(bool) {}
