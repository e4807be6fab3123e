// The submenus the main menu bar opens.
#pragma once

void help_menu();
void game_menu();
void options_menu();
