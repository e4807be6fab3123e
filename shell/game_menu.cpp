/*
 * Runs the Game submenu: it opens the box, lets vertical_menu pick a row and carries out that
 * row's action. Resuming, starting and replaying return to the caller once they finish, while
 * clearing the best score, or a replay refused for want of moves, keeps the menu open. Play comes
 * back here whenever it wants a file dialog, and is then continued.
 */
#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/screen.h"
#include "console/status.h"
#include "console/widgets/vertical_menu.h"
#include "game/game.h"
#include "game/play.h"
#include "game/record.h"
#include "game/replay.h"
#include "shell/main_menu.h"
#include "shell/submenus.h"

namespace {

enum class GameAction { resume, start, replay, clear_best };

constexpr MenuRow<GameAction> game_menu_rows[] = {
    {">Seguir"_cp, GameAction::resume},
    {">Empezar"_cp, GameAction::start},
    {">Repetir"_cp, GameAction::replay},
    {">Borrar mejor"_cp, GameAction::clear_best},
};
constexpr auto game_menu_labels = menu_labels(game_menu_rows);

constexpr Frame game_menu_frame = {.cell_height = menu_row_count(game_menu_rows),
                                   .cell_width = 14,
                                   .top = work_area.top,
                                   .left = box_left_under(item_game)};

void clear_best_today() {
    if (!ask_yes_no("¿Quieres poner a cero el contador de la mejor puntuación de hoy?"_cp)) return;
    game.best_today = 0;
    press_any_key("Mejor de hoy puesto a cero."_cp);
}

// Play, and the file dialogs it asks for, until the user leaves it.
void play_until_left(PlayEnd end) {
    // An end of left on entry skips the loop; any end but left and read_file is taken as a save.
    // The dialog has finished before game_continue takes up the play again.
    for (; end != PlayEnd::left; end = game_continue()) {
        if (end == PlayEnd::read_file)
            read_game_asking_name();
        else
            save_game_asking_name();
    }
}

}  // namespace

void game_menu() {
    draw_frame(game_menu_frame);
    int32_t highlighted = 1;
    for (;;) {
        highlighted = vertical_menu(frame_inside(game_menu_frame), game_menu_labels.data(), highlighted);
        if (highlighted == 0) return;
        // Rows count from 1 and 0 has already returned, so row 3 reads game_menu_rows[2], the
        // replay.
        switch (game_menu_rows[highlighted - 1].action) {
            case GameAction::resume:
                play_until_left(game_continue());
                return;
            case GameAction::start:
                play_until_left(game_new());
                return;
            case GameAction::replay:
                // last is -1 while no move is recorded; the break leaves only the switch, so the
                // menu comes back on this row.
                if (game.record.last == -1) {
                    show_error(no_moves_message);
                    break;
                }
                replay_game();
                return;
            case GameAction::clear_best:
                clear_best_today();
                break;
        }
    }
}
