"""Keys do nothing the user did not ask for: Alt and a letter, which a
terminal sends as ESC and the letter, is one key every key set refuses, not
ESC and then the letter; keys typed while the window is too small to show the
screen are dropped, and Ctrl-C still ends the program then; a byte that is no
character in the locale's encoding takes no key with it. In tmux, with no
keyboard lamp the program may read, the name editor's Caps Lock indicator is
blank, not a state it cannot know."""

import glob
import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import QUESTION, Failure, check_terminal_given_back, child_running, main
from tmux_pane import wait_for_program_screen

GAME_MENU = ("Seguir", "Empezar", "Repetir", "Borrar mejor")
MOVE_ZERO = "Movimiento cero"
PLAY_HINTS = "CURSOR: elige casilla"
PAUSED = "El juego está en situación de PAUSA"
SIZE_NOTICE = "necesita una ventana"


def shows(pane, text):
    return any(text in row for row in pane.rows())


def game_menu_shown(pane):
    rows = pane.rows()
    return all(any(f"│ {item}" in row for row in rows) for item in GAME_MENU)


def expect_no_question(pane, after):
    if shows(pane, QUESTION):
        raise Failure(f"{after} asked the quit question:\n{pane.screen()}")


def start(pane, program, tag):
    pane.type_line("clear")
    marker = pane.print_marker(tag)
    pane.run_program(program)
    wait_for_program_screen(pane)
    return marker


def open_game_menu(pane):
    pane.keys("Enter")  # the bar starts on Juego
    pane.wait_for("the Game menu", lambda: game_menu_shown(pane))


def alt_s_on_the_menu_bar(pane, program):
    marker = start(pane, program, "alt-s")
    # ESC and then s would ask the quit question and answer it.
    pane.keys("M-s")
    open_game_menu(pane)
    expect_no_question(pane, "Alt+S on the menu bar")
    pane.keys("Escape")
    pane.wait_for("the Game menu to close", lambda: not game_menu_shown(pane))
    pane.keys("Escape")
    pane.wait_for("the quit question", lambda: shows(pane, QUESTION))
    pane.keys("s")
    check_terminal_given_back(pane, program, marker, status=0)


def alt_a_in_play(pane, program):
    marker = start(pane, program, "alt-a")
    open_game_menu(pane)
    pane.keys("e")  # Empezar
    pane.wait_for("move zero's hints", lambda: shows(pane, MOVE_ZERO))
    pane.keys("Enter")
    pane.wait_for("the play loop's hints", lambda: shows(pane, PLAY_HINTS))
    # ESC and then a would leave the game; P pauses only a game still played.
    pane.keys("M-a")
    pane.keys("p")
    pane.wait_for("the pause message", lambda: shows(pane, PAUSED))
    pane.keys("C-c")
    check_terminal_given_back(pane, program, marker, status=128 + signal.SIGINT)


def keys_typed_while_too_small(pane, program):
    marker = start(pane, program, "too-small")
    open_game_menu(pane)
    pane.resize(60, 20)
    pane.wait_for("the size notice", lambda: shows(pane, SIZE_NOTICE))
    # Unseen, these would choose Repetir, which has no game to replay.
    pane.keys("Down", "Down", "Enter")
    pane.resize(80, 25)
    wait_for_program_screen(pane)
    if not game_menu_shown(pane):
        raise Failure(f"the Game menu is gone after keys typed while too small:\n{pane.screen()}")
    pane.keys("Enter")  # Seguir, still the highlighted item
    pane.wait_for("move zero's hints, from Seguir", lambda: shows(pane, MOVE_ZERO))
    pane.keys("C-c")
    check_terminal_given_back(pane, program, marker, status=128 + signal.SIGINT)


def ctrl_c_while_too_small(pane, program):
    marker = start(pane, program, "too-small-ctrl-c")
    pane.resize(60, 20)
    pane.wait_for("the size notice", lambda: shows(pane, SIZE_NOTICE))
    pane.keys("C-c")
    pane.wait_for("the program to end", lambda: not child_running(pane.shell_pid, program))
    pane.resize(80, 25)
    check_terminal_given_back(pane, program, marker, status=128 + signal.SIGINT)


def caps_lock_readable():
    """Whether this machine has a Caps Lock lamp the program may read."""
    return any(os.access(path, os.R_OK) for path in glob.glob("/sys/class/leds/*::capslock/brightness"))


def caps_lock_indicator_fits(pane):
    indicator = pane.rows()[23][71:80]
    return indicator in ("MAYUSCULA", "minúscula") if caps_lock_readable() else indicator.strip() == ""


def bad_bytes_in_the_name_field(pane, program):
    """x, two bytes that are no character, y: the name is xy, in C.UTF-8 and in C."""
    for locale in ("C.UTF-8", "C"):
        pane.type_line("clear")
        marker = pane.print_marker(f"bytes-{locale}")
        pane.run_program(program, before=f"LC_ALL={locale}")
        pane.wait_for("the title", lambda: any("Brincaldo" in row for row in pane.rows()))
        pane.keys("f", "l")
        pane.wait_for("the name dialog", lambda: shows(pane, "Escribe el nombre del fichero:"))
        pane.wait_for("the insert indicator", lambda: pane.rows()[22][71:80] == "Insertar ")
        if not caps_lock_indicator_fits(pane):
            raise Failure(f"a Caps Lock indicator that does not fit the lamps here:\n{pane.screen()}")
        pane.keys("F5")
        pane.tmux("send-keys", "-H", "78", "ff", "fe", "79")
        pane.wait_for(f"xy in the name field with LC_ALL={locale}", lambda: pane.rows()[15][28:36].strip() == "xy")
        pane.keys("C-c")
        check_terminal_given_back(pane, program, marker, status=128 + signal.SIGINT)


def all_of_them(pane, program):
    bad_bytes_in_the_name_field(pane, program)
    alt_s_on_the_menu_bar(pane, program)
    alt_a_in_play(pane, program)
    keys_typed_while_too_small(pane, program)
    ctrl_c_while_too_small(pane, program)


if __name__ == "__main__":
    sys.exit(main("keys", all_of_them))
