"""A game saved through the File menu under a name typed with ñ is an 81-byte
file whose name has ñ on disk; read back through the File menu over another
game, it replays as it was played."""

import os
import shlex
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import QUESTION, QUESTION_ROW, Failure, check_terminal_given_back, main
from tmux_pane import wait_for_program_screen

NAME = "MAÑANA"
BAR_HINT = "ENTER: acepta. ESC: anula. IZQUIERDA, DERECHA: mueve"
MENU_HINT = "ENTER: acepta. ESC: anula. ARRIBA, ABAJO: mueve"


def row(pane, number):
    return pane.rows()[number].rstrip()


def wait_row(pane, number, text, what):
    pane.wait_for(f"{what} (row {number}: {text!r})", lambda: row(pane, number).startswith(text))


def keys(pane, *names):
    for name in names:
        pane.keys(name)


def back_to_the_menu_bar(pane, key):
    """A message of the File menu ended by the key, then the menu left."""
    pane.keys(key)
    wait_row(pane, 23, MENU_HINT, "the File menu again")
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")


def play_two_moves(pane):
    """Move zero on D4, then B4 over C4 into D4, then back to the bar."""
    keys(pane, "j", "e")
    wait_row(pane, 22, "Movimiento cero", "the game asking for move zero")
    keys(pane, "Enter", "Up", "Up", "Space")
    wait_row(pane, 22, "Elige el hueco", "the destinations offered")
    pane.keys("Enter")
    pane.wait_for("B4 - D4 in the moves list", lambda: " 1. B4 - D4" in row(pane, 9))
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")



def replay_shows_two_moves(pane, what):
    """From the menu bar: the replay of play_two_moves' game, left back to the bar."""
    keys(pane, "j", "r")
    wait_row(pane, 23, "Posición final", what)
    for number, text in ((8, " 0. D4"), (9, " 1. B4 - D4")):
        if text not in row(pane, number):
            raise Failure(f"the replay's moves list lacks {text!r}:\n{pane.screen()}")
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")


def quit_from_menu_bar(pane, program, marker):
    pane.keys("Escape")
    wait_row(pane, QUESTION_ROW, QUESTION, "the quit question")
    pane.keys("s")
    check_terminal_given_back(pane, program, marker, status=0)

def expected_file(seconds):
    data = bytearray(81)
    data[0:14] = b"Brincaldo 1.1\0"
    data[14], data[15] = divmod(seconds, 256)
    data[16] = 1
    data[17:21] = bytes([3 * 8 + 3, 0, 1 * 8 + 3, 3 * 8 + 3])
    return bytes(data)


def save_and_load(pane, program):
    folder = pane.path("partidas")
    os.mkdir(folder)
    pane.type_line(f"cd {shlex.quote(folder)}")
    marker = pane.print_marker("files")
    pane.run_program(program)
    wait_for_program_screen(pane)
    play_two_moves(pane)

    keys(pane, "f", "g")
    wait_row(pane, 13, " " * 22 + "│   Escribe el nombre del fichero:", "the name dialog")
    pane.tmux("send-keys", "-l", NAME)
    pane.wait_for("the typed name", lambda: NAME in row(pane, 15))
    pane.keys("Enter")
    wait_row(pane, 22, "Partida grabada", "the save")
    if os.listdir(folder) != [NAME + ".brk"]:
        raise Failure(f"the folder holds {os.listdir(folder)}, not {NAME}.brk")
    with open(os.path.join(folder, NAME + ".brk"), "rb") as saved:
        data = saved.read()
    if len(data) != 81 or data != expected_file(data[14] * 256 + data[15]) or data[14] * 256 + data[15] > 60:
        raise Failure(f"the file holds {data!r}")
    back_to_the_menu_bar(pane, "Enter")

    # Another game in memory: move zero on D3.
    keys(pane, "j", "e")
    wait_row(pane, 22, "Movimiento cero", "a new game asking for move zero")
    keys(pane, "Left", "Enter")
    pane.wait_for("D3 in the moves list", lambda: " 0. D3" in row(pane, 8))
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")

    keys(pane, "f", "l")
    pane.wait_for("the name offered again", lambda: NAME in row(pane, 15))
    pane.keys("Enter")
    wait_row(pane, 22, "Partida leída", "the load")
    back_to_the_menu_bar(pane, "Enter")

    replay_shows_two_moves(pane, "the replay at its end")
    quit_from_menu_bar(pane, program, marker)


if __name__ == "__main__":
    sys.exit(main("game-file", save_and_load))
