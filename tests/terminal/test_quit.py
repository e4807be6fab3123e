"""Quitting through the program's own question gives the shell its terminal
back, also after the window was resized while the program ran."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import TITLE_COLUMN, Failure, answer_yes, check_terminal_given_back, foreground_at, main
from tmux_pane import wait_for_program_screen

# ANSI red and green, or with 256 colours the fixed ones nearest the VGA's.
RED, GREEN = (1, 124), (2, 34)


def check_colours(pane):
    rows = pane.rows(escapes=True)
    for what, row, column, (ansi, fixed) in (("the title", 0, TITLE_COLUMN, RED), ("the frame", 1, 0, GREEN)):
        fg = foreground_at(rows[row], column)
        if fg not in (ansi, ansi + 8, fixed):
            raise Failure(f"{what} shows in colour {fg}, not ANSI {ansi} nor {fixed}: {rows[row]!r}")


def quit_by_question(pane, program):
    marker = pane.print_marker("quit")
    pane.run_program(program)
    wait_for_program_screen(pane)
    check_colours(pane)
    answer_yes(pane)
    check_terminal_given_back(pane, program, marker, status=0)


def quit_after_resizing(pane, program):
    pane.type_line("clear")
    marker = pane.print_marker("resized")
    pane.run_program(program)
    wait_for_program_screen(pane)
    pane.resize(60, 20)
    pane.wait_for("the notice asking for 80x24", lambda: any("80x24" in row for row in pane.rows()))
    pane.resize(120, 40)
    wait_for_program_screen(pane, top=7, left=20)  # centred
    answer_yes(pane, top=7, left=20)
    check_terminal_given_back(pane, program, marker, status=0)


def both(pane, program):
    quit_by_question(pane, program)
    quit_after_resizing(pane, program)


if __name__ == "__main__":
    sys.exit(main("quit", both))
