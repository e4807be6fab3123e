#include "game/play.h"

#include <algorithm>

#include "console/cp437_text.h"
#include "console/screen.h"
#include "console/status.h"
#include "game/board.h"
#include "game/board_clicks.h"
#include "game/board_focus.h"
#include "game/board_view.h"
#include "game/game.h"
#include "game/panels.h"
#include "game/play_clock.h"
#include "game/record.h"
#include "game/screen_keys.h"
#include "platform/platform.h"

namespace {

// These sets come from the same tables action_of looks keys up in, so a binding added to a table
// is polled for as well.
constexpr auto play_key_set = key_set_of(play_keys);
constexpr auto move_zero_key_set = key_set_of(move_zero_keys);
constexpr auto destination_key_set = key_set_of(destination_keys);

constexpr int16_t longest_elapsed_seconds = INT16_MAX;

double clock_now() { return seconds_of_ticks(ticks_since_midnight()); }

// A poll of the play loop sleeps until a key comes or the clock's next second.
KeyCode poll_play_key(KeySet keys, const ClickMapMaker& make_clicks) {
    key_wait_until_tick(clock_next_second_tick(game.clock_reference));
    return poll_key_in_set(keys, make_clicks);
}

// A click on a cell takes the cursor there and chooses the peg; the wheel over
// the moves list steps back and forward.
ClickMap play_clicks() {
    ClickMap clicks = cell_clicks(game.cursor_row, game.cursor_col, key_space);
    add_moves_list_wheel(clicks, step_back_key.codes[0], step_forward_key.codes[0]);
    return clicks;
}

void show_play_hints() {
    show_hints(play_hints);
    set_cursor_visible(0);
}

void show_game_end() {
    // Move zero counts among the pieces removed, so this total leaves exactly one peg.
    bool one_peg_left = game.pieces_removed == cross_cells - 1;
    if (one_peg_left)
        press_any_key("Enhorabuena: has terminado con éxito el brincaldo."_cp);
    else
        press_any_key("Lo siento, no te quedan movimientos. Has perdido.");
}

// The first legal direction from index `first` on, wrapping from 7 to 0.
int legal_direction_from(int16_t row, int16_t col, int first) {
    for (int k = 0; k < 8; ++k) {
        int i = (first + k) % 8;
        if (jump_is_legal(row, col, static_cast<int16_t>(row + jump_directions[i].row_delta),
                          static_cast<int16_t>(col + jump_directions[i].col_delta)))
            return i;
    }
    // With no legal direction the answer is `first` itself, which looks like a find. Callers must
    // know beforehand that the peg can capture.
    return first;
}

// While a peg's destination is chosen: a click on one of its destinations
// shows the destinations up to it and accepts it; on another peg, cancels and
// chooses that one; on any other cell, the arrow a keyboard user would try
// first, which this screen refuses. On the peg itself, anywhere else on the
// work area, and with the right button, it cancels.
ClickMap destination_clicks(int16_t from_row, int16_t from_col, int shown) {
    ClickMap clicks;
    std::vector<KeyCode> presses;
    // Starts at the destination now shown and adds one space for each one passed. With 2 shown and
    // only 2 and 5 legal, a click on 2 gives enter and one on 5 gives space, enter; the search
    // from 6 then wraps to 2 and ends the loop.
    for (int direction = shown, k = 0; k < 8; ++k) {
        const JumpDirection& jump = jump_directions[direction];
        auto row = static_cast<int16_t>(from_row + jump.row_delta);
        auto col = static_cast<int16_t>(from_col + jump.col_delta);
        std::vector<KeyCode> keys = presses;
        keys.push_back(key_enter);
        clicks.left.push_back({cell_area(row, col), std::move(keys)});
        presses.push_back(key_space);
        int following = legal_direction_from(from_row, from_col, (direction + 1) % 8);
        if (following == shown) break;
        direction = following;
    }
    // The areas overlap, so this relies on the earliest match: the loop below lists this cell
    // again, with keys that would cancel and then choose the same peg once more.
    clicks.left.push_back({cell_area(from_row, from_col), {key_esc}});
    for (int16_t row = 0; row < board_size; ++row) {
        for (int16_t col = 0; col < board_size; ++col) {
            if (!cell_is_playable(row, col)) continue;
            std::vector<KeyCode> keys = cursor_path(from_row, from_col, row, col);
            if (board_cell(row, col) != 0) {
                // Esc ends the choice, and the keys after it are meant for the play loop. The path
                // starts at the peg because the game's cursor stays there while destinations are
                // shown.
                keys.insert(keys.begin(), key_esc);
                keys.push_back(key_space);
            } else {
                // Only the first arrow is kept. There is one, since the peg's own cell, the one
                // place without a path, is not empty and takes the other branch.
                keys.resize(1);
            }
            clicks.left.push_back({cell_area(row, col), std::move(keys)});
        }
    }
    clicks.left.push_back({work_area, {key_esc}});
    clicks.right.push_back({whole_screen, {key_esc}});
    return clicks;
}

// A move just made or undone, on the board and in the record: its cells, the
// moves list and the counters shown again, and the cursor on the peg it
// leaves to play on (the peg moved, or the one a move zero put back or took).
void show_move(const Move& move, bool undone, int16_t& cursor_row, int16_t& cursor_col) {
    cell_draw(cursor_row, cursor_col);
    move_cells_draw(move);
    show_moves_list();
    if (undone)
        peg_restored();
    else
        peg_removed();
    show_piece_counts();
    bool at_start = undone || move_is_removal(move);
    cursor_row = at_start ? move.from_row : move.to_row;
    cursor_col = at_start ? move.from_col : move.to_col;
    cursor_draw(cursor_row, cursor_col);
    if (undone)
        focus_after_undoing(move);
    else
        focus_after_move();
}

void make_move(const Move& move, int16_t& cursor_row, int16_t& cursor_col) {
    move_apply(game.board, move);
    record_append(move);
    show_move(move, false, cursor_row, cursor_col);
}

// hints_again follows actions that write over the hints, as choosing a peg and pausing do; after
// play_on the status lines still hold them.
enum class AfterKey { play_on, hints_again, leave };

// One key of the play set, or no key (0), which lets the clock run.
AfterKey act_on_play_key(KeyCode key) {
    switch (action_of(play_keys, key, PlayAction::none)) {
        case PlayAction::none:
            clock_tick();
            return AfterKey::play_on;
        case PlayAction::leave:
            return AfterKey::leave;
        case PlayAction::choose_peg: {
            int16_t to_row = 0, to_col = 0;
            if (choose_destination(game.cursor_row, game.cursor_col, to_row, to_col))
                make_move({game.cursor_row, game.cursor_col, to_row, to_col}, game.cursor_row,
                          game.cursor_col);
            return AfterKey::hints_again;
        }
        case PlayAction::step_back:
            step_back_move(1);
            return AfterKey::play_on;
        case PlayAction::step_forward:
            step_forward_move();
            return AfterKey::play_on;
        case PlayAction::pause:
            pause_game();
            cursor_draw(game.cursor_row, game.cursor_col);
            return AfterKey::hints_again;
        case PlayAction::move_cursor:
            cursor_move(game.cursor_row, game.cursor_col, key);
            return AfterKey::play_on;
    }
    return AfterKey::play_on;  // every action returned above
}

}  // namespace

// Draws nothing, and leaves the cursor and best_today as they were, so the best count carries over
// from game to game.
void game_reset() {
    board_reset();
    record_clear();
    game.elapsed_seconds = 0;
    game.pieces_removed = 0;
}

// The fill must come first, as it wipes the whole work area. The cursor is not drawn here;
// play_loop does that.
void game_screen_draw() {
    fill_rect(colour_black, work_area);
    draw_moves_panel();
    show_moves_list();
    draw_clock_panel();
    show_clock();
    draw_pieces_panel();
    show_piece_counts();
    board_view_draw();
    cells_draw_all();
}

PlayEnd game_continue() {
    game_screen_draw();
    return play_loop();
}

PlayEnd game_new() {
    game_reset();
    return game_continue();
}

PlayEnd play_loop() {
    bool hints_due = true;
    cursor_draw(game.cursor_row, game.cursor_col);
    game.clock_reference = static_cast<float>(clock_now());
    for (;;) {
        if (game.record.current == -1) {
            if (!move_zero(game.cursor_row, game.cursor_col)) return PlayEnd::left;
            hints_due = true;
            continue;
        }
        if (!any_capture_left()) {
            show_game_end();
            return PlayEnd::left;
        }
        if (hints_due) show_play_hints();
        AfterKey after = act_on_play_key(poll_play_key(play_key_set.data(), play_clicks));
        if (after == AfterKey::leave) return PlayEnd::left;
        hints_due = after == AfterKey::hints_again;
    }
}

bool move_zero(int16_t& cursor_row, int16_t& cursor_col) {
    show_hints(move_zero_hints);
    for (;;) {
        KeyCode key = poll_play_key(move_zero_key_set.data(),
                                    [&] { return cell_clicks(cursor_row, cursor_col, key_enter); });
        switch (action_of(move_zero_keys, key, MoveZeroAction::none)) {
            case MoveZeroAction::none:
                clock_tick();
                break;
            case MoveZeroAction::leave:
                return false;
            case MoveZeroAction::remove_peg:
                // Move zero only runs on the full board, so the cell holds a peg.
                make_move({cursor_row, cursor_col, 0, 0}, cursor_row, cursor_col);
                return true;
            case MoveZeroAction::move_cursor:
                cursor_move(cursor_row, cursor_col, key);
                break;
        }
    }
}

void cursor_move(int16_t& cursor_row, int16_t& cursor_col, KeyCode key) {
    // Erases the cursor before it moves. A step off the cross leaves the position unchanged, and
    // the draw at the end puts the cursor back.
    cell_draw(cursor_row, cursor_col);
    int16_t row_delta = key == key_up ? -1 : key == key_down ? 1 : 0;
    int16_t col_delta = key == key_left ? -1 : key == key_right ? 1 : 0;
    auto row = static_cast<int16_t>(cursor_row + row_delta);
    auto col = static_cast<int16_t>(cursor_col + col_delta);
    if (cell_is_playable(row, col)) {
        cursor_row = row;
        cursor_col = col;
    }
    cursor_draw(cursor_row, cursor_col);
}

bool choose_destination(int16_t from_row, int16_t from_col, int16_t& to_row, int16_t& to_col) {
    if (board_cell(from_row, from_col) == 0) {
        refusal_beep();
        press_any_key("En esa casilla no hay pieza.");
        return false;
    }
    if (!can_capture_from(from_row, from_col)) {
        refusal_beep();
        press_any_key("Esa pieza no puede realizar ninguna captura.");
        return false;
    }
    show_hints(destination_hints);
    int direction = 0;
    for (;;) {
        direction = legal_direction_from(from_row, from_col, direction);
        auto row = static_cast<int16_t>(from_row + jump_directions[direction].row_delta);
        auto col = static_cast<int16_t>(from_col + jump_directions[direction].col_delta);
        cursor_draw(row, col);
        focus_on_destination(from_row, from_col, row, col);
        auto clicks = [&] { return destination_clicks(from_row, from_col, direction); };
        switch (action_of(destination_keys, poll_play_key(destination_key_set.data(), clicks),
                          DestinationAction::none)) {
            case DestinationAction::none:
                clock_tick();
                break;
            case DestinationAction::accept:
                to_row = row;
                to_col = col;
                return true;
            case DestinationAction::cancel:
                cell_draw(row, col);
                focus_on_cell(from_row, from_col);
                return false;
            case DestinationAction::next:
                cell_draw(row, col);
                direction = (direction + 1) % 8;
                break;
        }
    }
}

void step_back_move(int16_t minimum_index) {
    Move move{};
    if (!record_step_back(minimum_index, move)) {
        refusal_beep();
        return;
    }
    move_undo(game.board, move);
    show_move(move, true, game.cursor_row, game.cursor_col);
}

void step_forward_move() {
    Move move{};
    if (!record_step_forward(move)) {
        refusal_beep();
        return;
    }
    move_apply(game.board, move);
    show_move(move, false, game.cursor_row, game.cursor_col);
}

void pause_game() {
    board_scramble();
    press_any_key("El juego está en situación de PAUSA"_cp);
    cells_draw_all();
    // Without a new reference the next tick would add the whole pause. The messages in
    // choose_destination take none, so waiting on those counts as play.
    game.clock_reference = static_cast<float>(clock_now());
}

// The reference moves on by exactly the seconds counted, so the fraction of a
// second past them is kept for the next count and the clock never runs slow.
void clock_tick() {
    int32_t seconds = clock_seconds_passed(clock_now(), game.clock_reference);
    if (seconds == 0) return;
    game.elapsed_seconds =
        static_cast<int16_t>(std::min<int32_t>(game.elapsed_seconds + seconds, longest_elapsed_seconds));
    show_clock();
    double reference = static_cast<double>(game.clock_reference) + seconds;
    if (reference >= seconds_per_day) reference -= seconds_per_day;
    game.clock_reference = static_cast<float>(reference);
}
