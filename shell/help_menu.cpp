#include "shell/submenus.h"

// The help pages arrive with their own menu.
void help_menu() {}
