// The settings of the program: sound on or off and the replay lapse.
#pragma once

// Draws a dialog in the work area, lets the user edit replay_lapse in place
// and removes the dialog again.
void ask_replay_lapse();
