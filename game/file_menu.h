// The File menu: saving and reading games.
#pragma once

void file_menu();
