#include "shell/submenus.h"

// The sound and replay-lapse settings arrive with their own menu.
void options_menu() {}
