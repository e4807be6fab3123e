// The submenus the main menu bar opens. Each draws its own box in the work
// area and runs until the user leaves it with ESC.
#pragma once

void help_menu();
void game_menu();
void file_menu();
void options_menu();
