/*
 * Puts together the words and the screen position the focus gets after each kind of step. The
 * words about the current move and the pieces left come from screen areas the panels name, so the
 * moves list and the counts must be drawn before focus_after_move, focus_after_undoing or
 * focus_on_replay is called.
 */
#include "game/board_focus.h"

#include "console/focus.h"
#include "console/text.h"
#include "game/board_view.h"
#include "game/game.h"
#include "game/panels.h"

namespace {

std::string cell_holds(int16_t row, int16_t col) {
    return string_join({board_cell_name(row, col), board_cell(row, col) != 0 ? ": ficha" : ": hueco"});
}

void focus_on_board_cursor(std::string_view move) {
    set_focus(
        board_screen_row(game.cursor_row), board_screen_col(game.cursor_col),
        focus_words({move, screen_words(pieces_left_line()), cell_holds(game.cursor_row, game.cursor_col)}));
}

}  // namespace

std::string board_cell_name(int16_t row, int16_t col) {
    // Row 3, column 3 gives "D4".
    return {static_cast<char>('A' + row), static_cast<char>('1' + col)};
}

void focus_on_cell(int16_t row, int16_t col) {
    set_focus(board_screen_row(row), board_screen_col(col), cell_holds(row, col));
}

void focus_on_destination(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col) {
    set_focus(board_screen_row(to_row), board_screen_col(to_col),
              string_join({board_cell_name(to_row, to_col), ": hueco donde puede saltar la pieza de ",
                           board_cell_name(from_row, from_col)}));
}

void focus_after_move() { focus_on_board_cursor(screen_words(current_move_line())); }

void focus_after_undoing(const Move& move) {
    // An undone move is no longer the list's current line, so its words are built from the move
    // itself.
    std::string undone = string_join({"Deshecho: ", board_cell_name(move.from_row, move.from_col)});
    // A removal's destination (0, 0) would otherwise be named as "A1", a cell outside the cross.
    if (!move_is_removal(move))
        undone = string_join({undone, " - ", board_cell_name(move.to_row, move.to_col)});
    focus_on_board_cursor(undone);
}

void focus_on_replay() {
    Rect line = current_move_line();
    // Before the first move current is -1 and the cursor has followed no move, so its cell is left
    // out.
    bool moved = game.record.current >= 0;
    set_focus(line.top, first_shown_column(line),
              focus_words({screen_words(line), screen_words(pieces_left_line()),
                           moved ? cell_holds(game.cursor_row, game.cursor_col) : "", status_line_words()}));
}
