"""Where the terminal can set the cursor's style and give its own back
(terminfo Ss and Se), the program asks for a blinking block, the PC's tall
cursor, while it holds the terminal, and gives the terminal its own style back
on every way out: its question, a signal, a crash, a stop, after which fg
asks for the block again. A terminal without them is sent no style at all.
Read from the bytes the program writes, which tmux hands to a pipe."""

import curses
import os
import re
import shlex
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, answer_yes, child_running, expect_soon, main, wait_for_program_screen

TERM = "tmux-256color"
BLINKING_BLOCK = b"\x1b[1 q"  # DECSCUSR 1
CURSOR_STYLE = re.compile(rb"\x1b\[[0-9]* q")


def own_style(term):
    """The terminal type's Se, read from terminfo."""
    null = os.open(os.devnull, os.O_WRONLY)
    try:
        curses.setupterm(term, null)
    finally:
        os.close(null)
    style = curses.tigetstr("Se")
    if not style or not curses.tigetstr("Ss"):
        raise Failure(f"terminfo gives {term} no Ss or Se")
    return style


class Output:
    """What the pane is sent, from a mark on."""

    def __init__(self, pane):
        self.path = pane.path("output")
        open(self.path, "wb").close()
        pane.tmux("pipe-pane", "-O", f"cat >> {shlex.quote(self.path)}")
        self.start = 0

    def mark(self):
        self.start = os.path.getsize(self.path)

    def since_mark(self):
        with open(self.path, "rb") as f:
            return f.read()[self.start:]

    def styles(self):
        return CURSOR_STYLE.findall(self.since_mark())


def expect_style(pane, output, when, wanted):
    expect_soon(pane, {f"{when}, the cursor's style set last is {wanted!r} (sent: {output.styles()!r})":
                       lambda: output.styles()[-1:] == [wanted]})


def run(pane, output, program, term):
    output.mark()
    pid = pane.run_program(program, before=f"TERM={term}")
    wait_for_program_screen(pane)
    return pid


def wait_for_end(pane, program):
    pane.wait_for("the program to end", lambda: not child_running(pane.shell_pid, program))


def ended_every_way(pane, program, output, own):
    pane.type_line("ulimit -c 0")  # no core file from the crash
    for way in ("the question", signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV):
        pane.type_line("clear")
        pid = run(pane, output, program, TERM)
        expect_style(pane, output, "at the start", BLINKING_BLOCK)
        if way == "the question":
            answer_yes(pane)
        else:
            os.kill(pid, way)
        wait_for_end(pane, program)
        expect_style(pane, output, f"after {getattr(way, 'name', way)}", own)


def stopped_and_taken_up(pane, program, output, own):
    pane.type_line("clear")
    run(pane, output, program, TERM)
    pane.keys("C-z")
    expect_style(pane, output, "stopped with Ctrl-Z", own)
    pane.type_line("fg")
    wait_for_program_screen(pane)
    expect_style(pane, output, "taken up with fg", BLINKING_BLOCK)
    pane.keys("C-c")
    wait_for_end(pane, program)
    expect_style(pane, output, "after Ctrl-C", own)


def no_style_without_the_capabilities(pane, program, output):
    pane.type_line("clear")
    run(pane, output, program, "screen")  # terminfo's screen has no Ss nor Se
    answer_yes(pane)
    wait_for_end(pane, program)
    marker = pane.print_marker("screen-done")[0].encode()
    expect_soon(pane, {"the shell's marker in the output": lambda: marker in output.since_mark()})
    if output.styles():
        raise Failure(f"TERM=screen was sent cursor styles {output.styles()!r}")


def all_ways(pane, program):
    output = Output(pane)
    own = own_style(TERM)
    ended_every_way(pane, program, output, own)
    stopped_and_taken_up(pane, program, output, own)
    no_style_without_the_capabilities(pane, program, output)


if __name__ == "__main__":
    sys.exit(main("cursor_style", all_ways))
