"""Screen readers and braille displays in a terminal follow its cursor: after
every frame it stands where the player's attention is (the chosen item, the
board's cell under the cursor, the hole marked, the field's cursor, where a
question or a message waits), hidden where the program hides it and shown
where it shows it; and the clock's tick in play takes it back there in the
same write, so that it is never seen anywhere else."""

import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, answer_yes, check_terminal_given_back, main, wait_for_program_screen

CLOCK_ROW, CLOCK_COLUMN = 8, 59
TICKS_WATCHED = 3


def board_cell(row, col):
    """The screen's column and row of a board cell's centre, A1 being (0, 0)."""
    return 27 + 4 * col, 7 + 2 * row


def cursor(pane):
    """The pane's cursor: its column, row and whether it shows."""
    x, y, shown = pane.display("#{cursor_x},#{cursor_y},#{cursor_flag}").split(",")
    return int(x), int(y), shown == "1"


def expect_cursor(pane, what, shows, place, shown):
    """Once the screen shows the text `shows`, the cursor stands at `place`
    (column, row), shown or hidden."""
    pane.wait_for(f"{what}: {shows!r} on the screen", lambda: any(shows in row for row in pane.rows()))
    wanted, seen = (*place, shown), []
    try:
        pane.wait_for(f"{what}: the cursor at column {place[0]}, row {place[1]}, {'shown' if shown else 'hidden'}",
                      lambda: seen.append(cursor(pane)) or seen[-1] == wanted, timeout=5)
    except Failure as failure:
        raise Failure(f"{failure}\nthe cursor was last at column, row, shown: {seen[-1]}") from None


def clock(pane):
    return pane.rows()[CLOCK_ROW][CLOCK_COLUMN:CLOCK_COLUMN + 18].strip()


def cursor_stays_across_ticks(pane, place):
    """The cursor read over and over while the clock ticks: never elsewhere."""
    ticks, last = 0, clock(pane)
    deadline = time.monotonic() + TICKS_WATCHED + 3
    while ticks < TICKS_WATCHED:
        if time.monotonic() > deadline:
            raise Failure(f"the clock did not tick {TICKS_WATCHED} times:\n{pane.screen()}")
        at = cursor(pane)
        if at != (*place, False):
            raise Failure(f"while the clock ticked the cursor was at {at}, off the board's cell {place}:\n"
                          f"{pane.screen()}")
        now = clock(pane)
        if now != last:
            ticks, last = ticks + 1, now


def focus_in_every_state(pane, program):
    pane.run_program(program)
    wait_for_program_screen(pane)
    expect_cursor(pane, "the menu bar", "Elige una de las opciones", (36, 2), False)
    pane.keys("j")
    pane.keys("r")
    expect_cursor(pane, "an error", "Pulsa ESPACIO para continuar", (30, 23), True)
    pane.keys("Space")
    expect_cursor(pane, "the Game menu again, on Repetir", "Elige una de las opciones", (36, 7), False)
    pane.keys("e")
    expect_cursor(pane, "move zero", "Movimiento cero", board_cell(3, 3), False)
    cursor_stays_across_ticks(pane, board_cell(3, 3))
    pane.keys("Enter")
    expect_cursor(pane, "play", "CURSOR: elige casilla", board_cell(3, 3), False)
    pane.keys("Up", "Up")
    expect_cursor(pane, "the cursor moved", "CURSOR: elige casilla", board_cell(1, 3), False)
    cursor_stays_across_ticks(pane, board_cell(1, 3))
    pane.keys("Space")
    expect_cursor(pane, "the hole marked", "Elige el hueco", board_cell(3, 3), False)
    pane.keys("Escape")
    expect_cursor(pane, "the choice cancelled", "CURSOR: elige casilla", board_cell(1, 3), False)
    pane.keys("Down", "Down", "Space")
    expect_cursor(pane, "a message", "En esa casilla no hay pieza", (32, 23), True)
    pane.keys("Enter")
    expect_cursor(pane, "the board again", "CURSOR: elige casilla", board_cell(3, 3), False)
    pane.keys("p")
    expect_cursor(pane, "the pause", "PAUSA", (32, 23), True)
    pane.keys("Enter")
    expect_cursor(pane, "the board after the pause", "CURSOR: elige casilla", board_cell(3, 3), False)
    pane.keys("Escape")
    expect_cursor(pane, "the bar after play", "Elige una de las opciones", (36, 2), False)
    pane.keys("j")
    pane.keys("r")
    pane.wait_for("the replay", lambda: any("Repetición automática" in row for row in pane.rows()))
    pane.keys("m")
    expect_cursor(pane, "the replay by hand", "Posición inicial", (5, 8), False)
    pane.keys("s")
    expect_cursor(pane, "the replay's move", "Posición final", (6, 8), False)
    pane.keys("Escape")
    expect_cursor(pane, "the bar after the replay", "Elige una de las opciones", (36, 2), False)
    pane.keys("f")
    pane.keys("l")
    expect_cursor(pane, "the name editor", "Escribe el nombre del fichero", (28, 15), True)
    pane.keys("A")
    expect_cursor(pane, "a letter typed", "Escribe el nombre del fichero", (29, 15), True)
    pane.keys("Escape")
    expect_cursor(pane, "the File menu", "Elige una de las opciones", (22, 5), False)
    pane.keys("Escape")
    expect_cursor(pane, "the bar on Fichero", "Elige una de las opciones", (51, 2), False)
    pane.keys("o")
    pane.keys("l")
    expect_cursor(pane, "the lapse", "INICIO: menor", (39, 15), False)
    pane.keys("Escape")
    expect_cursor(pane, "the Options menu", "Elige una de las opciones", (68, 6), False)
    pane.keys("Escape")
    expect_cursor(pane, "the bar on Opciones", "Elige una de las opciones", (68, 2), False)
    pane.keys("e")
    expect_cursor(pane, "the help menu", "Objetivo del programa", (30, 11), False)
    pane.keys("Enter")
    expect_cursor(pane, "a help page", "Pulsa una tecla para continuar", (5, 6), True)
    pane.keys("Enter")
    expect_cursor(pane, "the help menu on the next topic", "Manejo de las opciones", (30, 12), False)
    pane.keys("Escape")
    expect_cursor(pane, "the bar after help", "Elige una de las opciones", (19, 2), False)
    pane.keys("Escape")
    expect_cursor(pane, "the quit question", "¿Quieres terminar el programa?", (31, 22), True)
    pane.keys("s")
    check_terminal_given_back(pane, program, None, 0, report_follows=True)


if __name__ == "__main__":
    sys.exit(main("focus", focus_in_every_state))
