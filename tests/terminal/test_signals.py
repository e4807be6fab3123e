"""Ending the program with a signal gives the shell its terminal back, and the
program dies as the signal would: exit status 128 + its number; a crash
signal too, which still ends in its own report. Stopping it, with Ctrl-Z,
SIGTTIN or SIGSTOP, gives the terminal back or leaves it to the shell, and fg
brings the screen back whole with the program's own terminal modes, also when
a wrapper script shares its job and stops before or after it, or alone (the
program, left in the background, then stops itself); SIGSTOP and SIGCONT from
outside leave it working."""

import os
import signal
import subprocess
import sys
import termios

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, child_running, check_terminal_given_back, expect_soon, main, process_state
from tmux_pane import wait_for_program_screen

GAME_MENU_FIRST_ITEM = (5, 35, " Seguir")


def sanitized(program):
    """Whether the program reports its crashes through AddressSanitizer."""
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return "libasan" in libraries


def end_by_signals(pane, program):
    pane.type_line("ulimit -c 0")  # no core files from the crash signals
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGUSR1, signal.SIGPIPE, signal.SIGALRM,
                signal.SIGSEGV, signal.SIGABRT):
        pane.type_line("clear")
        marker = pane.print_marker(sig.name)
        pid = pane.run_program(program)
        wait_for_program_screen(pane)
        if sig == signal.SIGINT:
            pane.keys("C-c")  # through the terminal, as a user would
        else:
            os.kill(pid, sig)
        if sig == signal.SIGSEGV and sanitized(program):
            # The sanitizer's report comes after the terminal is given back, and it exits 1.
            pane.wait_for("the sanitizer's report", lambda: any("ERROR: AddressSanitizer: SEGV" in row
                                                               for row in pane.rows()))
            check_terminal_given_back(pane, program, None, status=1, report_follows=True)
            continue
        check_terminal_given_back(pane, program, marker, status=128 + sig)


def program_modes_on(pane):
    """Whether the pane's terminal has the program's modes: no echo, a key at a time."""
    fd = os.open(pane.display("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY)
    try:
        lflag = termios.tcgetattr(fd)[3]
    finally:
        os.close(fd)
    return not lflag & termios.ECHO and not lflag & termios.ICANON


def keys_work(pane):
    row, column, text = GAME_MENU_FIRST_ITEM
    pane.keys("j")
    pane.wait_for("the Game menu", lambda: pane.rows()[row][column:].startswith(text))
    pane.keys("Escape")
    pane.wait_for("the Game menu to close", lambda: not pane.rows()[row][column:].startswith(text))


def stop_and_continue(pane, program):
    # SIGTTIN as the kernel sends it to a read from the background: the
    # program stops as for Ctrl-Z, and a read it cut short ends.
    for how in ("C-z", signal.SIGTTIN, signal.SIGSTOP):
        pane.type_line("clear")
        text, row = pane.print_marker(f"stop-{how}")
        pid = pane.run_program(program)
        wait_for_program_screen(pane)
        if how in ("C-z", signal.SIGTTIN):
            if how == "C-z":
                pane.keys("C-z")
            else:
                os.kill(pid, how)
            expect_soon(pane, {
                "the program is stopped": lambda: process_state(pid) == "T",
                "the alternate screen is off": lambda: pane.display("#{alternate_on}") == "0",
                "the cursor is visible": lambda: pane.display("#{cursor_flag}") == "1",
                f"the shell's marker line is on row {row} again": lambda: pane.row_of(text) == row,
            })
        else:
            os.kill(pid, how)
            expect_soon(pane, {"the program is stopped": lambda: process_state(pid) == "T"})
            # The terminal is left as the program had it; a shell like bash
            # sets its own modes meanwhile, as this does.
            pane.keys("-l", "stty sane")
            pane.keys("C-j")
            expect_soon(pane, {"the shell's modes": lambda: not program_modes_on(pane)})
        pane.type_line("fg")
        wait_for_program_screen(pane)
        expect_soon(pane, {
            "the alternate screen is on again": lambda: pane.display("#{alternate_on}") == "1",
            "the program's terminal modes are back": lambda: program_modes_on(pane),
        })
        keys_work(pane)
        pane.keys("C-c")
        check_terminal_given_back(pane, program, (text, row), status=128 + signal.SIGINT)


def foreground_group(pid):
    """The process group that has the terminal of a process."""
    with open(f"/proc/{pid}/stat") as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[5])


def under_wrapper(pane, program):
    """The wrapper, a bash child of the shell, and the program it runs; None
    until both are there. The shell's child for stty is a bash too until it
    execs, so the one running the program is asked for again until found."""
    wrapper = child_running(pane.shell_pid, "/bin/bash")
    pid = wrapper and child_running(wrapper, program)
    return (wrapper, pid) if pid else None


def stopped_with_a_wrapper(pane, program):
    """The program started from a script: the shell takes the terminal back as
    soon as the script stops, and the program may get its own stop before or
    after that, or none (the script alone stopped from outside), when it finds
    itself in the background at the first key typed at the shell: it then gives
    the terminal back and stops itself. fg brings it back whichever came first."""
    # A command after the program, so that bash runs it as a child rather than exec it.
    wrapper_command = 'bash -c \'"$0"; exit $?\''
    for order in ("wrapper first", "program first", "wrapper alone", "C-z"):
        pane.type_line("clear")
        marker = pane.print_marker(order.replace(" ", "-"))
        pane.type_line(f"stty -g > {pane.path('modes-before')}; {wrapper_command} {program}")
        wrapper, pid = pane.wait_for("the wrapper to start the program", lambda: under_wrapper(pane, program))
        wait_for_program_screen(pane)
        shell_has_terminal = {"the shell has the terminal": lambda: foreground_group(pid) == pane.shell_pid}
        program_stopped = {"the program is stopped": lambda: process_state(pid) == "T",
                           "the alternate screen is off": lambda: pane.display("#{alternate_on}") == "0"}
        if order == "wrapper first":
            os.kill(wrapper, signal.SIGSTOP)
            expect_soon(pane, shell_has_terminal)
            os.kill(pid, signal.SIGTSTP)
            expect_soon(pane, program_stopped)
        elif order == "wrapper alone":
            os.kill(wrapper, signal.SIGSTOP)
            expect_soon(pane, shell_has_terminal)
            pane.keys("Space")  # at the shell's prompt, which reads it
            expect_soon(pane, program_stopped)
        elif order == "program first":
            os.kill(pid, signal.SIGTSTP)
            expect_soon(pane, program_stopped)
            os.kill(wrapper, signal.SIGTSTP)
            expect_soon(pane, shell_has_terminal)
        else:
            pane.keys("C-z")
            expect_soon(pane, {**shell_has_terminal, **program_stopped})
        # The shell's own modes, where it set them, are left alone: a line shows
        # once. After Ctrl-Z the shell sets them just as the program gives its
        # own back, and which comes last is left to the scheduler: not checked.
        pane.type_line("echo typed-once")
        pane.wait_for_line("typed-once")
        if order != "C-z" and "\n".join(pane.rows()).count("echo typed-once") != 1:
            raise Failure(f"{order}: the shell's line is not shown once:\n{pane.screen()}")
        pane.type_line("fg")
        wait_for_program_screen(pane)
        expect_soon(pane, {
            f"{order}: the alternate screen is on again": lambda: pane.display("#{alternate_on}") == "1",
            f"{order}: the program's terminal modes are back": lambda: program_modes_on(pane),
        })
        keys_work(pane)
        os.kill(pid, signal.SIGTERM)
        check_terminal_given_back(pane, program, marker, status=128 + signal.SIGTERM)


def stopped_with_a_wrapper_under_bash(pane, program):
    """The same where the shell sets its own terminal modes as it takes the
    terminal (bash, with readline); the pane's shell is bash from here on."""
    pane.type_line("exec env PS1='$ ' HISTFILE=/dev/null bash --norc -i")
    pane.shell_command = "bash"
    pane.wait_for("bash", lambda: pane.display("#{pane_current_command}") == "bash")
    stopped_with_a_wrapper(pane, program)


def stopped_and_continued_from_outside(pane, program):
    """SIGSTOP and SIGCONT with no job control in the shell: the program stays
    in the foreground and takes up where it was."""
    pane.type_line("set +m")
    pane.type_line("clear")
    text, row = pane.print_marker("stop-cont")
    pid = pane.run_program(program)
    wait_for_program_screen(pane)
    os.kill(pid, signal.SIGSTOP)
    expect_soon(pane, {"the program is stopped": lambda: process_state(pid) == "T"})
    os.kill(pid, signal.SIGCONT)
    expect_soon(pane, {"the program runs again": lambda: process_state(pid) == "S"})
    keys_work(pane)
    pane.keys("C-c")
    check_terminal_given_back(pane, program, (text, row), status=128 + signal.SIGINT)
    pane.type_line("set -m")


def all_of_them(pane, program):
    end_by_signals(pane, program)
    stop_and_continue(pane, program)
    stopped_with_a_wrapper(pane, program)
    stopped_and_continued_from_outside(pane, program)
    stopped_with_a_wrapper_under_bash(pane, program)


if __name__ == "__main__":
    sys.exit(main("signals", all_of_them))
