// The Options menu's dialog of the replay lapse, which a test opens alone
// (the menu itself is in shell/submenus.h).
#pragma once

// Draws a dialog in the work area, lets the user edit replay_lapse in place
// and removes the dialog again.
void ask_replay_lapse();
