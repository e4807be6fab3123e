"""Under GNU screen, which holds a lone ESC back while it reports the mouse,
the program asks for no mouse: ESC acts there (after screen's own wait for
the rest of a sequence), and the game quits through its question. GNU screen
runs in the tmux pane; tmux, which can report the mouse and keep ESC, still
does, unless it runs inside screen (screen's STY in its environment), which
would then report the mouse for it. Without GNU screen installed only that
last case is run."""

import shutil
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import QUESTION, QUESTION_ROW, answer_yes, check_terminal_given_back, expect_soon, main
from tmux_pane import wait_for_program_screen


def under_screen(pane, program):
    pane.type_line("clear")
    marker = pane.print_marker("screen")
    # No screenrc of the user's; the program is screen's only window.
    pane.type_line(f"stty -g > {pane.path('modes-before')}; screen -c /dev/null {program}")
    wait_for_program_screen(pane)
    pane.keys("Escape")
    pane.wait_for("the question, asked by ESC alone",
                  lambda: pane.rows()[QUESTION_ROW].startswith(QUESTION))
    expect_soon(pane, {"screen was not asked for the mouse": lambda: pane.display("#{mouse_any_flag}") == "0"})
    pane.keys("s")
    check_terminal_given_back(pane, program, marker, status=0)


def tmux_named_screen(pane, program):
    """tmux with TERM=screen, as many set it: the mouse all the same."""
    pane.type_line("clear")
    marker = pane.print_marker("tmux-as-screen")
    pane.run_program(program, before="TERM=screen")
    wait_for_program_screen(pane)
    expect_soon(pane, {"tmux reports the mouse": lambda: pane.display("#{mouse_standard_flag}") == "1"})
    answer_yes(pane)
    check_terminal_given_back(pane, program, marker, status=0)


def tmux_inside_screen(pane, program):
    """tmux started inside GNU screen answers as tmux, but passes the mouse on
    to screen, which would then hold ESC back: screen's STY, which tmux
    inherits, says so, and the program asks for no mouse."""
    pane.type_line("clear")
    marker = pane.print_marker("tmux-inside-screen")
    pane.run_program(program, before="STY=4242.pts-0.host")
    wait_for_program_screen(pane)
    pane.keys("Escape")
    pane.wait_for("the question, asked by ESC", lambda: pane.rows()[QUESTION_ROW].startswith(QUESTION))
    expect_soon(pane, {"tmux was not asked for the mouse": lambda: pane.display("#{mouse_any_flag}") == "0"})
    pane.keys("s")
    check_terminal_given_back(pane, program, marker, status=0)


def all_of_them(pane, program):
    if shutil.which("screen") is not None:
        under_screen(pane, program)
        tmux_named_screen(pane, program)
    else:
        print("GNU screen is not installed: only tmux with screen's STY")
    tmux_inside_screen(pane, program)


if __name__ == "__main__":
    sys.exit(main("gnu-screen", all_of_them))
