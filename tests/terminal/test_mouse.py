"""The mouse in a real terminal: SGR reports written into the pane choose a
menu item, play move zero and a capture; the terminal reports the mouse while
the program runs, and not after it quits, after SIGTERM nor while it is
stopped by Ctrl-Z, and again after fg; the release of the click that quits
never reaches the shell, even when the button is held; with --no-mouse it is
never asked to.
What the terminal reports is read back from tmux's own state of the pane."""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, answer_yes, check_terminal_given_back, expect_soon, main, wait_for_program_screen

BOARD_HEADER = "1   2   3   4   5   6   7"
# How long the quitting click is held: longer than the program takes to give
# the terminal back, well within the two seconds it waits for the release.
HELD = 0.4


def reporting(pane):
    """Mode 1000 with the SGR form, as the pane's terminal has them now."""
    return pane.display("#{mouse_standard_flag} #{mouse_sgr_flag}") == "1 1"


def not_reporting(pane):
    return pane.display("#{mouse_any_flag} #{mouse_sgr_flag}") == "0 0"


def click(pane, row, column, button=0, at_once=False, finals="Mm"):
    """A press and its release at a 0-based cell, as xterm reports them; at
    once, in one write, as a tap on a touchpad may come; finals "M" for the
    press alone, "m" for the release alone."""
    reports = [f"\x1b[<{button};{column + 1};{row + 1}{final}" for final in finals]
    for report in ["".join(reports)] if at_once else reports:
        pane.keys("-H", *(f"{ord(c):02x}" for c in report))


def place_of(pane, text, from_row=0):
    for row, line in enumerate(pane.rows()):
        if row >= from_row and text in line:
            return row, line.index(text)
    return None


def cell(pane, name):
    """The screen position of a board cell ("B4"), read off the board's labels."""
    header_row, first_column = place_of(pane, BOARD_HEADER)
    column = first_column + 4 * (int(name[1]) - 1)
    letters = first_column - 4
    row = next(r for r, line in enumerate(pane.rows()) if r > header_row and line[letters:letters + 1] == name[0])
    return row, column


def wait_for_text(pane, what, text, from_row=0):
    return pane.wait_for(what, lambda: place_of(pane, text, from_row))


def play_by_clicks(pane, program):
    pane.type_line("clear")
    marker = pane.print_marker("clicks")
    pane.run_program(program)
    wait_for_program_screen(pane)
    expect_soon(pane, {"the terminal reports the mouse": lambda: reporting(pane)})
    click(pane, *place_of(pane, "Juego", 2))
    click(pane, *wait_for_text(pane, "the Game menu", "Empezar", 4))
    wait_for_text(pane, "the board", BOARD_HEADER)
    wait_for_text(pane, "move zero's hint", "Movimiento cero", 22)
    click(pane, *cell(pane, "D4"))
    wait_for_text(pane, "move zero in the moves list", "0. D4")
    click(pane, *cell(pane, "B4"))
    wait_for_text(pane, "the destination's hint", "Elige el hueco", 22)
    click(pane, *cell(pane, "D4"))
    wait_for_text(pane, "the capture in the moves list", "1. B4 - D4")
    # Off the board and with the right button nothing leaves the game.
    click(pane, 12, 70, button=2)
    wait_for_text(pane, "the play hint", "P: pausa", 22)
    click(pane, *place_of(pane, "ESC", 22))
    pane.wait_for("the bar again", lambda: place_of(pane, "Movimientos") is None)
    answer_yes(pane)
    check_terminal_given_back(pane, program, marker, status=0)
    expect_soon(pane, {"the mouse is not reported after quitting": lambda: not_reporting(pane)})


def ended_and_stopped(pane, program):
    pane.type_line("clear")
    marker = pane.print_marker("sigterm")
    pid = pane.run_program(program)
    wait_for_program_screen(pane)
    expect_soon(pane, {"the terminal reports the mouse": lambda: reporting(pane)})
    os.kill(pid, signal.SIGTERM)
    check_terminal_given_back(pane, program, marker, status=128 + signal.SIGTERM)
    expect_soon(pane, {"the mouse is not reported after SIGTERM": lambda: not_reporting(pane)})

    pane.type_line("clear")
    marker = pane.print_marker("stop")
    pane.run_program(program)
    wait_for_program_screen(pane)
    expect_soon(pane, {"the terminal reports the mouse": lambda: reporting(pane)})
    pane.keys("C-z")
    expect_soon(pane, {"the mouse is not reported while stopped": lambda: not_reporting(pane),
                       "the shell's screen": lambda: pane.row_of(marker[0]) == marker[1]})
    pane.type_line("fg")
    wait_for_program_screen(pane)
    expect_soon(pane, {"the mouse is reported again after fg": lambda: reporting(pane)})
    click(pane, *place_of(pane, "Juego", 2))
    wait_for_text(pane, "the Game menu by a click after fg", "Empezar", 4)
    pane.keys("C-c")
    check_terminal_given_back(pane, program, marker, status=128 + signal.SIGINT)
    expect_soon(pane, {"the mouse is not reported after Ctrl-C": lambda: not_reporting(pane)})


def quit_by_a_click(pane, program):
    """The click that quits acts on its press: its release, already on its
    way or still to come while the button is held, must not reach what runs
    next (here a reader of pending input)."""
    for how in ("quick", "held"):
        pane.type_line("clear")
        marker = pane.print_marker(f"{how}-click")
        reader = "m=$(stty -g); stty -icanon min 0 time 5; printf 'pending[%s]\\n' \"$(cat -v)\"; stty \"$m\""
        pane.run_program(program, after=f"; {reader}")
        wait_for_program_screen(pane)
        expect_soon(pane, {"the terminal reports the mouse": lambda: reporting(pane)})
        pane.keys("Escape")
        row, column = wait_for_text(pane, "the question's hint", "s: Sí", 22)
        if how == "quick":
            click(pane, row, column, at_once=True)
        else:
            click(pane, row, column, finals="M")
            time.sleep(HELD)
            click(pane, row, column, finals="m")
        line = pane.wait_for("the reader's line", lambda: next((r.rstrip() for r in pane.rows()
                                                                 if r.startswith("pending[")), None))
        if line != "pending[]":
            raise Failure(f"{how}: the shell was left input after the program: {line}")
        check_terminal_given_back(pane, program, marker, status=0)


def without_mouse(pane, program):
    pane.type_line("clear")
    marker = pane.print_marker("no-mouse")
    pane.type_line(f"stty -g > {pane.path('modes-before')}; {program} --no-mouse")
    wait_for_program_screen(pane)
    # A click written anyway changes nothing: the program did not ask for one.
    click(pane, *place_of(pane, "Juego", 2))
    pane.keys("o")
    wait_for_text(pane, "the Options menu by its key", "Sonido", 4)
    if not not_reporting(pane):
        raise AssertionError("--no-mouse asked the terminal for the mouse")
    if place_of(pane, "Empezar"):
        raise AssertionError("a click reached the program under --no-mouse")
    pane.keys("Escape")
    answer_yes(pane)
    check_terminal_given_back(pane, program, marker, status=0)


def all_of_them(pane, program):
    play_by_clicks(pane, program)
    ended_and_stopped(pane, program)
    quit_by_a_click(pane, program)
    without_mouse(pane, program)


if __name__ == "__main__":
    sys.exit(main("mouse", all_of_them))
