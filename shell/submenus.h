// The submenus the main menu bar opens. Each draws its own box in the work
// area and runs until the user leaves it with ESC.
#pragma once

#include "console/cp437_text.h"

// Replaying or saving a game without moves is refused with this error.
inline const char* const no_moves_message = "La partida no tiene ningún movimiento"_cp;

void help_menu();
void game_menu();
void file_menu();
// The File menu's ">Leer" and ">Grabar": the name asked in its dialog, then the game read or saved.
void read_game_asking_name();
void save_game_asking_name();
void options_menu();
