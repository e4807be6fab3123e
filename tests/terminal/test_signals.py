"""Ending the program with a signal gives the shell its terminal back, and the
program dies as the signal would: exit status 128 + its number. Stopping it
with Ctrl-Z gives the terminal back too, and fg brings the screen back whole."""

import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import check_terminal_given_back, expect_soon, main, wait_for_program_screen


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def end_by_signals(pane, program):
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        pane.type_line("clear")
        marker = pane.print_marker(sig.name)
        pid = pane.run_program(program)
        wait_for_program_screen(pane)
        if sig == signal.SIGINT:
            pane.keys("C-c")  # through the terminal, as a user would
        else:
            os.kill(pid, sig)
        check_terminal_given_back(pane, program, marker, status=128 + sig)


def stop_and_continue(pane, program):
    pane.type_line("clear")
    text, row = pane.print_marker("stop")
    pid = pane.run_program(program)
    wait_for_program_screen(pane)
    pane.keys("C-z")
    expect_soon(pane, {
        "the program is stopped": lambda: process_state(pid) == "T",
        "the alternate screen is off": lambda: pane.display("#{alternate_on}") == "0",
        "the cursor is visible": lambda: pane.display("#{cursor_flag}") == "1",
        f"the shell's marker line is on row {row} again": lambda: pane.row_of(text) == row,
    })
    pane.type_line("fg")
    wait_for_program_screen(pane)
    expect_soon(pane, {"the alternate screen is on again": lambda: pane.display("#{alternate_on}") == "1"})
    pane.keys("C-c")
    check_terminal_given_back(pane, program, (text, row), status=128 + signal.SIGINT)


def both(pane, program):
    end_by_signals(pane, program)
    stop_and_continue(pane, program)


if __name__ == "__main__":
    sys.exit(main("signals", both))
