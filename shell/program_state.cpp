/*
 * Puts the console, the input state, the settings and the game back to their starting values, one
 * by one. A new piece of state needs its line here, or it outlives the reset.
 */
#include "shell/program_state.h"

#include "console/clicks.h"
#include "console/console.h"
#include "console/focus.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "game/game.h"
#include "game/game_file.h"
#include "game/replay.h"
#include "shell/screens.h"

void reset_program_state() {
    console_reset();
    forget_focus();
    saved_video_mode = 0;
    forget_clicked_keys();
    tell_keys_read(program_keys());
    forget_clickable_hints();
    mouse_wanted = true;
    sound_on = 0;
    game = Game{};
    replay_lapse = replay_lapse_at_start;
    game_directory.clear();
    game_file_name.clear();
    game_extension = start_game_extension;
}
