// The program's state, gathered: the game, the settings, the saved video
// mode, the keys read ahead and the console.
#pragma once

// Sets every piece of program state to its value at start, as if the program had just begun.
void reset_program_state();
