"""The terminal's answers to the program's start-up questions, late, in pieces
far apart or garbled, as over a slow link, are never typed: in the name editor
A, B and C typed around them give ABC, whatever the machine's load makes of
the timing (a piece late by more than this script asks is late all the same)."""

import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_keyboard_protocol import NAME_DIALOG, Terminal, expect, pty_main

FIELD_ROW = NAME_DIALOG[0] + 2
XTERM_ANSWERS = b"\x1b[?1036;2$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
GARBLED = b"\x1b[?1036;2$\x1b[?62;2"
GNU_SCREEN_ANSWERS = b"\x1b[>83;40500;0c\x1b[?1;2c"

# Each case: TERM, the keys typed ahead of the program ("fl" opens the name
# dialog from the menu bar) and what the terminal sends after the question, as
# (seconds after the one before, bytes).
CASES = [
    ("late, in three pieces 60 ms apart", "xterm-256color", b"flA",
     [(0.15, XTERM_ANSWERS[:7]), (0.06, XTERM_ANSWERS[7:30]), (0.06, XTERM_ANSWERS[30:]), (0.06, b"BC")]),
    ("begun at once, its rest in pieces 60 ms apart", "xterm-256color", b"fl",
     [(0, XTERM_ANSWERS[:15]), (0.06, XTERM_ANSWERS[15:20]), (0.06, XTERM_ANSWERS[20:]), (0, b"ABC")]),
    ("garbled at once, keys right behind it and later", "xterm-256color", b"fl", [(0, GARBLED + b"A"), (0.2, b"BC")]),
    ("GNU screen's secondary attributes late", "screen", b"fl",
     [(0.15, GNU_SCREEN_ANSWERS[:9]), (0.06, GNU_SCREEN_ANSWERS[9:]), (0, b"ABC")]),
]


def field(terminal):
    return terminal.screen.text(FIELD_ROW)[NAME_DIALOG[1]:].strip(" │")


def answers_typed_as_nothing(program, name, term, ahead, late):
    t = Terminal(term, ahead, late)
    try:
        pid, _ = t.run(program)
        t.wait_for(f"{name}: ABC in the name editor", lambda: t.shows(NAME_DIALOG) and "C" in field(t))
        t.settle()
        expect(field(t) == "ABC", f"{name}: the field holds ABC alone, not {field(t)!r}", t)
        os.kill(pid, signal.SIGTERM)
        t.wait_for_end(program)
    finally:
        t.close()


def every_case(program):
    for case in CASES:
        answers_typed_as_nothing(program, *case)


if __name__ == "__main__":
    sys.exit(pty_main(every_case))
