/*
 * Keeps the moves in one array with two indices, so taking a move back or making it again only
 * shifts current. The step functions hand the move out; the caller changes the board and the peg
 * count to match.
 */
#include "game/record.h"

#include "game/game.h"
#include "platform/platform.h"

void record_clear() {
    game.record = GameRecord{};
    game.record.current = -1;
    game.record.last = -1;
    unsaved_work(false);
}

void record_rewind() {
    game.record.current = -1;
    game.pieces_removed = 0;
    board_reset();
}

// Moves that were taken back after current are dropped by moving last.
void record_append(const Move& move) {
    GameRecord& record = game.record;
    record.current = static_cast<int16_t>(record.current + 1);
    record.moves[record.current] = move;
    record.last = record.current;
    unsaved_work(true);
}

// With minimum_index 1, current goes from 2 to 1 to 0 and is then refused, so move zero stays
// made.
bool record_step_back(int16_t minimum_index, Move& move) {
    GameRecord& record = game.record;
    if (record.current < minimum_index) return false;
    move = record.moves[record.current];
    record.current = static_cast<int16_t>(record.current - 1);
    return true;
}

bool record_step_forward(Move& move) {
    GameRecord& record = game.record;
    // Also refuses on an empty record, where both are -1.
    if (record.current == record.last) return false;
    record.current = static_cast<int16_t>(record.current + 1);
    move = record.moves[record.current];
    return true;
}

void peg_removed() {
    game.pieces_removed = static_cast<int16_t>(game.pieces_removed + 1);
    // peg_restored leaves this best as it is, so a capture later undone still counts.
    if (game.pieces_removed > game.best_today) game.best_today = game.pieces_removed;
}

void peg_restored() { game.pieces_removed = static_cast<int16_t>(game.pieces_removed - 1); }
