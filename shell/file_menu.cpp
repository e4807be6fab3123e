#include "shell/submenus.h"

// Saving and reading games arrive with their own menu.
void file_menu() {}
