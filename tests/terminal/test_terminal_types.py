"""Terminal types other than the emulator's own: one without an alternate
screen is left cleared with the cursor at the top, as the PC's mode change
left it; one that cannot move the cursor or clear the screen is refused (dumb,
which can do neither, and types of the test's own that lack one of them)."""

import os
import signal
import subprocess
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


# Terminal types of this test's own, each lacking one of the two.
OWN_TYPES = """
brincaldo-nocup|clears the screen but moves the cursor only a step at a time,
	am, cols#80, lines#24, bel=^G, clear=\\E[H\\E[2J, cr=\\r, cub1=^H, cud1=\\n, cuf1=\\E[C, cuu1=\\E[A,
	home=\\E[H, ind=\\n,
brincaldo-noclear|moves the cursor anywhere but cannot clear the screen,
	am, cols#80, lines#24, bel=^G, cr=\\r, cup=\\E[%i%p1%d;%p2%dH, cud1=\\n, ind=\\n,
"""


def refused(pane, program, term, wanted, before=""):
    pane.type_line("clear")
    errors = pane.path(f"{term}-errors")
    pane.type_line(f"{before}TERM={term} {program} 2> {errors}; printf 'status-%s\\n' $?")
    expect_soon(pane, {f"TERM={term}: the shell answers with status-1":
                       lambda: any(r.rstrip() == "status-1" for r in pane.rows())}, timeout=15)
    with open(errors) as f:
        message = f.read().strip()
    wanted = f"brincaldo: el terminal TERM={term} {wanted}"
    if message != wanted:
        raise Failure(f"TERM={term} is refused with {message!r}, not {wanted!r}")


def unfit_refused(pane, program):
    refused(pane, program, "dumb", "no puede mover el cursor ni borrar la pantalla")
    source, folder = pane.path("own-types.ti"), pane.path("terminfo")
    with open(source, "w") as f:
        f.write(OWN_TYPES)
    compiled = subprocess.run(["tic", "-o", folder, source], capture_output=True, text=True)
    if compiled.returncode != 0:
        raise Failure(f"tic: {compiled.stderr}")
    # Without cup, hpa and vpa no cell can be reached at once.
    refused(pane, program, "brincaldo-nocup", "no puede mover el cursor", before=f"TERMINFO={folder} ")
    refused(pane, program, "brincaldo-noclear", "no puede borrar la pantalla", before=f"TERMINFO={folder} ")


def both(pane, program):
    without_alternate_screen(pane, program)
    unfit_refused(pane, program)


if __name__ == "__main__":
    sys.exit(main("terminal_types", both))
