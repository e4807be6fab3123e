"""The real program under valgrind's memcheck in tmux: a game begun, a
capture, a pause, a resize through the size notice, quitting. Passes when
memcheck finds no error and no leak but what tests/valgrind.supp names."""

import os
import shlex
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import TITLE, Failure, answer_yes, main

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "valgrind.supp")


def session(pane, program):
    log = pane.path("memcheck.log")
    memcheck = (f"valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible "
                f"--suppressions={shlex.quote(SUPPRESSIONS)} --log-file={shlex.quote(log)}")
    pane.type_line(f"{memcheck} {shlex.quote(program)}; printf 'status-%s\\n' $?")
    pane.wait_for("the title", lambda: any(TITLE in row for row in pane.rows()), timeout=60)
    pane.keys("j")
    pane.keys("e")
    pane.wait_for("move zero", lambda: any("Movimiento cero" in row for row in pane.rows()), timeout=30)
    pane.keys("Enter", "Up", "Up", "Space", "Enter", "p")
    pane.wait_for("the pause", lambda: any("PAUSA" in row for row in pane.rows()), timeout=30)
    pane.resize(60, 20)
    pane.wait_for("the size notice", lambda: any("80x24" in row for row in pane.rows()), timeout=30)
    pane.resize(80, 25)
    pane.wait_for("the screen back", lambda: any(TITLE in row for row in pane.rows()), timeout=30)
    pane.keys("x", "Escape")
    pane.wait_for("the menu bar", lambda: not any("PAUSA" in row for row in pane.rows()), timeout=30)
    answer_yes(pane)
    status = pane.wait_for("the program to end", lambda: next((row.strip() for row in pane.rows()
                                                                if row.startswith("status-")), None), timeout=60)
    with open(log) as f:
        report = f.read()
    if status != "status-0" or "ERROR SUMMARY: 0 errors" not in report:
        raise Failure(f"memcheck found errors ({status}):\n{report}")


if __name__ == "__main__":
    sys.exit(main("memcheck", session))
