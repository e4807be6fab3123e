#include "game/replay.h"

#include "console/keyboard.h"
#include "console/status.h"
#include "game/board.h"
#include "game/board_clicks.h"
#include "game/board_focus.h"
#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "game/screen_keys.h"
#include "platform/platform.h"

int16_t replay_lapse = replay_lapse_at_start;

namespace {

enum class ReplayMode { automatic, manual };

struct Replay {
    ReplayMode mode = ReplayMode::automatic;
    // Only an automatic replay pauses, and a pause lasts until the user ends
    // it, whatever the position.
    bool paused = false;
    uint32_t lapse_left_ms = 0;  // of a lapse a key cut short; 0 when none is under way
};

constexpr float milliseconds_per_second = 1000.0f;

// What the replay shows, and so the keys it takes: its mode and position.
const ReplayScreen& screen_of(const Replay& replay) {
    bool automatic = replay.mode == ReplayMode::automatic;
    if (replay.paused) return replay_paused;
    if (game.record.current == -1) return automatic ? replay_running : replay_initial;
    if (game.record.current == game.record.last)
        return automatic ? replay_automatic_final : replay_manual_final;
    return automatic ? replay_running : replay_between;
}

// One poll with the screen's own keys; none when no key of them came. The
// wheel over the moves list steps where the screen's keys step.
ReplayAction poll_replay_action(const ReplayScreen& screen) {
    auto key_set = key_set_of(screen.keys);
    ClickMap clicks;
    KeyCode back = step_back_key.codes[0];
    KeyCode forward = step_forward_key.codes[0];
    add_moves_list_wheel(clicks, back, forward);
    if (!binds_key(screen.keys, back)) clicks.wheel_up.clear();
    if (!binds_key(screen.keys, forward)) clicks.wheel_down.clear();
    return action_of(screen.keys, poll_key_in_set(key_set.data(), clicks), ReplayAction::none);
}

// An automatic replay that is not paused makes its moves by itself.
bool runs_by_itself(const Replay& replay) { return replay.mode == ReplayMode::automatic && !replay.paused; }

// At the final position what it does each lapse is only the refusal's beep
// of a move that is not there: without sound, nothing, and it waits for a key.
bool acts_by_itself(const Replay& replay) {
    return runs_by_itself(replay) && (game.record.current != game.record.last || sound_on != 0);
}

// Waits out the lapse, or what a refused key left of it, unless a key comes
// first, to be acted on at once. True when the lapse is over.
bool lapse_over(Replay& replay) {
    if (replay.lapse_left_ms == 0)
        replay.lapse_left_ms = static_cast<uint32_t>(replay_lapse * milliseconds_per_second);
    replay.lapse_left_ms = delay_ms_until_key(replay.lapse_left_ms);
    return replay.lapse_left_ms == 0;
}

// Switched to automatic at the initial position, the replay waits paused for
// the user to start it; anywhere else it goes on from where it stands.
void switch_mode(Replay& replay) {
    bool to_automatic = replay.mode == ReplayMode::manual;
    replay.mode = to_automatic ? ReplayMode::automatic : ReplayMode::manual;
    replay.paused = to_automatic && game.record.current == -1;
}

// Acts on an action other than leaving; none lets a running automatic replay
// make its next move once its lapse is over. True when the status lines are
// to be written again.
bool replay_act(Replay& replay, ReplayAction action) {
    if (action != ReplayAction::none) {
        // A key acted on drops the lapse it came in: the next one is whole.
        replay.lapse_left_ms = 0;
    }
    switch (action) {
        case ReplayAction::none:
            if (!acts_by_itself(replay) || !lapse_over(replay)) return false;
            step_forward_move();
            return true;
        case ReplayAction::leave:
            return false;
        case ReplayAction::step_back:
            step_back_move(0);
            return true;
        case ReplayAction::step_forward:
            step_forward_move();
            return true;
        case ReplayAction::switch_mode:
            switch_mode(replay);
            return true;
        case ReplayAction::pause:
            replay.paused = !replay.paused;
            return true;
    }
    return false;  // every action returned above
}

}  // namespace

void replay_game() {
    record_rewind();
    game_screen_draw();
    Replay replay;
    bool status_due = true;
    for (;;) {
        const ReplayScreen& screen = screen_of(replay);
        if (status_due) show_hints(screen.hints);
        focus_on_replay();
        ReplayAction action = poll_replay_action(screen);
        if (action == ReplayAction::leave) return;
        status_due = replay_act(replay, action);
    }
}
