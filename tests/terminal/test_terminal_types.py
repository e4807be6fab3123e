"""Terminal types other than the emulator's own: one without an alternate
screen is left cleared with the cursor at the top, as the PC's mode change
left it; one that cannot move the cursor or clear the screen is refused."""

import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, answer_yes, check_terminal_given_back, expect_soon, main, wait_for_program_screen


def without_alternate_screen(pane, program):
    # Through the program's question, and through a signal.
    for term, ending, shell_says in (("linux", None, None), ("vt220", signal.SIGTERM, "Terminated")):
        pane.type_line("clear")
        pane.print_marker(term)
        pid = pane.run_program(program, before=f"TERM={term}")
        wait_for_program_screen(pane)
        if ending is None:
            answer_yes(pane)
        else:
            os.kill(pid, ending)
        check_terminal_given_back(pane, program, None, status=128 + ending if ending else 0, shell_says=shell_says)


def dumb_refused(pane, program):
    pane.type_line("clear")
    errors = pane.path("dumb-errors")
    pane.type_line(f"TERM=dumb {program} 2> {errors}; printf 'status-%s\\n' $?")
    expect_soon(pane, {"the shell answers with status-1": lambda: any(r.rstrip() == "status-1" for r in pane.rows())},
                timeout=15)
    with open(errors) as f:
        message = f.read().strip()
    wanted = "brincaldo: el terminal TERM=dumb no puede mover el cursor ni borrar la pantalla"
    if message != wanted:
        raise Failure(f"TERM=dumb is refused with {message!r}, not {wanted!r}")


def both(pane, program):
    without_alternate_screen(pane, program)
    dumb_refused(pane, program)


if __name__ == "__main__":
    sys.exit(main("terminal_types", both))
