#include "game/replay.h"

#include "console/cp437_text.h"
#include "console/keyboard.h"
#include "console/status.h"
#include "game/board.h"
#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "platform/platform.h"

int16_t replay_lapse = replay_lapse_at_start;

namespace {

enum ReplayMode { replay_automatic = 0, replay_manual = 1 };

// Automatic: paused, running, final position. Manual: initial position,
// between moves, final position.
using ReplayState = int;
constexpr ReplayState replay_paused = 0;
constexpr ReplayState replay_running = 1;
constexpr ReplayState replay_final = 2;
constexpr ReplayState replay_initial = 0;
constexpr ReplayState replay_between = 1;

// One set per mode and state, indexed by mode * 3 + state.
constexpr KeyCode replay_keys[6][8] = {
    {key_esc, 'm', 'M', 'p', 'P', 0},
    {key_esc, 'm', 'M', 'p', 'P', 0},
    {key_esc, 'm', 'M', 0},
    {key_esc, 't', 'T', 's', 'S', 0},
    {key_esc, 't', 'T', 'a', 'A', 's', 'S', 0},
    {key_esc, 't', 'T', 'a', 'A', 0},
};

const char* const replay_first_lines[2] = {
    "Repetición automática de partida.  M: paso a manual.  ESC: salir"_cp,
    "Repetición manual de partida.  T: paso a automática.  ESC: salir"_cp,
};

const char* const replay_second_lines[6] = {
    "Situación de pausa.  P: seguir"_cp,
    "P: pausa en la repetición"_cp,
    "Posición final"_cp,
    "Posición inicial.  S: siguiente movimiento"_cp,
    "A: anterior movimiento.  S: siguiente movimiento",
    "Posición final.  A: anterior movimiento"_cp,
};

constexpr float milliseconds_per_second = 1000.0f;

ReplayState state_of_position(ReplayMode mode) {
    if (game.record.current == -1) return mode == replay_automatic ? replay_running : replay_initial;
    if (game.record.current == game.record.last) return replay_final;
    return replay_between;
}

struct Replay {
    ReplayMode mode = replay_automatic;
    ReplayState state = replay_running;
    uint32_t lapse_left_ms = 0;  // of a lapse a key cut short; 0 when none is under way
};

bool is_paused(const Replay& replay) {
    return replay.mode == replay_automatic && replay.state == replay_paused;
}

// An automatic replay that is not paused makes its moves by itself.
bool runs_by_itself(const Replay& replay) { return replay.mode == replay_automatic && !is_paused(replay); }

// Waits out the lapse, or what a refused key left of it, unless a key comes
// first, to be acted on at once. True when the lapse is over.
bool lapse_over(Replay& replay) {
    if (replay.lapse_left_ms == 0)
        replay.lapse_left_ms = static_cast<uint32_t>(replay_lapse * milliseconds_per_second);
    replay.lapse_left_ms = delay_ms_until_key(replay.lapse_left_ms);
    return replay.lapse_left_ms == 0;
}

// Acts on a key of the replay's set other than ESC; no key (0) lets a running
// automatic replay make its next move once its lapse is over. True when the
// status lines are to be written again.
bool replay_act(Replay& replay, KeyCode key) {
    if (key == 0) {
        if (!runs_by_itself(replay) || !lapse_over(replay)) return false;
        step_forward_move();
        return true;
    }
    // A key acted on drops the lapse it came in: the next one is whole.
    replay.lapse_left_ms = 0;
    switch (key) {
        case 'a':
        case 'A':
            step_back_move(0);
            break;
        case 's':
        case 'S':
            step_forward_move();
            break;
        case 'm':
        case 'M':
        case 't':
        case 'T':
            replay.mode = replay.mode == replay_automatic ? replay_manual : replay_automatic;
            break;
        case 'p':
        case 'P':
            replay.state = is_paused(replay) ? replay_running : replay_paused;
            break;
    }
    return true;
}

}  // namespace

void replay_game() {
    game.record.current = -1;
    game.pieces_removed = 0;
    board_reset();
    game_screen_draw();
    Replay replay;
    bool status_due = true;
    for (;;) {
        // A pause lasts until the user ends it, whatever the position.
        if (!is_paused(replay)) replay.state = state_of_position(replay.mode);
        int set = replay.mode * 3 + replay.state;
        if (status_due) show_hints(replay_first_lines[replay.mode], replay_second_lines[set]);
        KeyCode key = poll_key_in_set(replay_keys[set]);
        if (key == key_esc) return;
        status_due = replay_act(replay, key);
    }
}
