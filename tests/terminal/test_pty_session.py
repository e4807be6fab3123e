"""The real program on a pseudo-terminal played by this script, for what a
terminal multiplexer would hide: the bytes each update sends (only what
changed: ten steps along the menu bar send less than the one full redraw a
resize asks for), Ctrl-S a key of the program's and never the terminal's flow
control that would freeze its output, and ESC final within its delay (25 ms):
ESC and a letter 100 ms after it are ESC and that letter, not Alt and it.
Each of these holds however late the load on the machine makes the keys."""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_keyboard_protocol import GAME_MENU_FIRST_ITEM, Terminal, expect, pty_main

RIGHT = b"\x1b[C"
CTRL_S = b"\x13"


def only_changes_sent(t, pid):
    mark = len(t.output)
    os.kill(pid, signal.SIGWINCH)
    t.wait_for("the redraw a resize asks for", lambda: len(t.output) > mark)
    t.settle()
    full_redraw = len(t.since(mark))
    mark = len(t.output)
    for _ in range(10):
        t.type(RIGHT)
        t.settle(0.1)
    steps = len(t.since(mark))
    print(f"a full redraw: {full_redraw} bytes; ten steps along the menu bar: {steps} bytes")
    expect(0 < steps < full_redraw, f"ten steps send {steps} bytes, a full redraw {full_redraw}", t)


def ctrl_s_is_a_key(t):
    t.type(CTRL_S)
    t.type(b"j")
    t.wait_for("the Game menu after Ctrl-S", lambda: t.shows(GAME_MENU_FIRST_ITEM))
    t.type(b"\x1b")
    t.wait_for("the Game menu to close", lambda: not t.shows(GAME_MENU_FIRST_ITEM))
    t.settle()


def escape_final_within_its_delay(t, program):
    t.type(b"\x1b")
    time.sleep(0.1)
    t.type(b"s")
    # ESC asks whether to leave and s says yes; Alt+S would be refused.
    t.wait_for_end(program)


def session(program):
    t = Terminal("tmux-256color", b"\x1b[?1;2c")
    try:
        pid, _ = t.run(program)
        only_changes_sent(t, pid)
        ctrl_s_is_a_key(t)
        escape_final_within_its_delay(t, program)
    finally:
        t.close()


if __name__ == "__main__":
    sys.exit(pty_main(session))
