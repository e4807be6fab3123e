"""The game clock counts play time only: seconds spent stopped, by Ctrl-Z or
by SIGSTOP, until fg are not counted."""

import os
import re
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, child_running, expect_soon, main, wait_for_program_screen

CLOCK_ROW, CLOCK_COLUMN = 8, 59
STOPPED_SECONDS = 4


def clock_seconds(pane):
    """The seconds the clock panel shows, or None."""
    match = re.fullmatch(r"\s*(\d+) :\s*(\d+)\s*", pane.rows()[CLOCK_ROW][CLOCK_COLUMN:CLOCK_COLUMN + 18])
    return int(match.group(1)) * 60 + int(match.group(2)) if match else None


def stopped_is_not_played(pane, program):
    pane.run_program(program)
    wait_for_program_screen(pane)
    pane.keys("j")
    pane.keys("e")
    pane.wait_for("the clock at 2 seconds", lambda: (clock_seconds(pane) or 0) >= 2)
    pid = child_running(pane.shell_pid, program)
    for how in ("C-z", signal.SIGSTOP):
        before = clock_seconds(pane)
        if how == "C-z":
            pane.keys("C-z")
        else:
            os.kill(pid, how)
        expect_soon(pane, {"the program is stopped": lambda: open(f"/proc/{pid}/stat").read().split()[2] == "T"})
        time.sleep(STOPPED_SECONDS)
        if how != "C-z":
            pane.keys("-l", "stty sane")  # the terminal was left in the program's modes
            pane.keys("C-j")
        pane.type_line("fg")
        wait_for_program_screen(pane)
        pane.wait_for("the clock panel", lambda: clock_seconds(pane) is not None)
        after = clock_seconds(pane)
        # Up to a second for the moments around the stop and the fg, one more
        # where the stop's start is not known (SIGSTOP).
        if not before <= after <= before + 2:
            raise Failure(f"{how}: the clock went from {before} to {after} over {STOPPED_SECONDS} s stopped")
        pane.wait_for("the clock to run on", lambda: clock_seconds(pane) > after)
    pane.keys("C-c")
    pane.wait_for("the program to end", lambda: not child_running(pane.shell_pid, program))


if __name__ == "__main__":
    sys.exit(main("clock", stopped_is_not_played))
