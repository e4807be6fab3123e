"""Every terminal type's keys reach the program as the PC keys they stand for.
For each TERM, the keys that kind of terminal sends are typed into key_echo,
which shows each key the terminal platform reads in the PC's bytes: tmux's
own keys where tmux is the terminal (tmux-256color, screen), elsewhere the
bytes an xterm, a Linux console or a VT220 sends, which the terminal
description does not always name."""

import shlex
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import Failure, child_running, main

# What the PC gives for each key, as key_echo shows it.
PC_KEYS = {
    "Up": "0 72", "Down": "0 80", "Left": "0 75", "Right": "0 77",
    "Home": "0 71", "End": "0 79", "Ins": "0 82", "Del": "0 83", "PgUp": "0 73", "PgDn": "0 81",
    "F1": "0 59", "F4": "0 62", "F5": "0 63",
    "ESC": "27", "Enter": "13", "Backspace": "8", "Tab": "9", "ñ": "164", "Alt+S": "0 31",
    "Shift+Up": "0 72", "keypad 6": "0 77", "keypad 5": "0 255",
}


def sent(*byte_strings):
    """Keys as the bytes a terminal sends for them, in the order of PC_KEYS."""
    return dict(zip(PC_KEYS, (("bytes", b) for b in byte_strings)))


XTERM = sent("\x1bOA", "\x1bOB", "\x1bOD", "\x1bOC", "\x1bOH", "\x1bOF", "\x1b[2~", "\x1b[3~",
             "\x1b[5~", "\x1b[6~", "\x1bOP", "\x1bOS", "\x1b[15~",
             "\x1b", "\r", "\x7f", "\t", "ñ", "\x1bs", "\x1b[1;2A", "\x1bOv", "\x1bOu")
LINUX_CONSOLE = sent("\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C", "\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~",
                     "\x1b[5~", "\x1b[6~", "\x1b[[A", "\x1b[[D", "\x1b[[E",
                     "\x1b", "\r", "\x7f", "\t", "ñ", "\x1bs", "\x1b[A", "\x1b[C", "\x1b[G")
VT220 = sent("\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C", "\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~",
             "\x1b[5~", "\x1b[6~", "\x1bOP", "\x1bOS", "\x1b[15~",
             "\x1b", "\r", "\x7f", "\t", "ñ", "\x1bs", "\x1b[A", "\x1bOv", "\x1bOu")
TMUX = dict(zip(PC_KEYS, (("key", name) for name in (
    "Up", "Down", "Left", "Right", "Home", "End", "IC", "DC", "PPage", "NPage", "F1", "F4", "F5",
    "Escape", "Enter", "BSpace", "Tab", "ñ", "M-s", "S-Up", "KP6", "KP5"))))

TERMINALS = {
    "xterm-256color": XTERM,
    "tmux-256color": TMUX,
    "screen": TMUX,
    "linux": LINUX_CONSOLE,
    "vt220": VT220,
}

FIRST_KEY_ROW = 1
KEY_ROWS = 24


def send(pane, how, what):
    if how == "key":
        pane.keys(what)
    else:
        pane.tmux("send-keys", "-H", *(f"{b:02x}" for b in what.encode()))


def keys_shown(pane):
    row = pane.rows()[0].split()
    return int(row[1]) if len(row) >= 2 and row[0] == "keys" and row[1].isdigit() else -1


def key_shown(pane, number):
    row = pane.rows()[FIRST_KEY_ROW + (number - 1) % KEY_ROWS].strip()
    label, _, key = row.partition(": ")
    return key if label == str(number) else f"(row shows {row!r})"


def check_terminal_type(pane, program, term):
    pane.type_line("clear")
    pane.type_line(f"TERM={term} {shlex.quote(program)}")
    pane.wait_for(f"key_echo to start with TERM={term}", lambda: child_running(pane.shell_pid, program))
    pane.wait_for("key_echo to show no key yet", lambda: keys_shown(pane) == 0)
    wrong = []
    next_number = 1
    for name, (how, what) in TERMINALS[term].items():
        send(pane, how, what)
        pane.wait_for(f"{name} with TERM={term} to reach key_echo", lambda: keys_shown(pane) >= next_number)
        count = keys_shown(pane)
        got = [key_shown(pane, n) for n in range(next_number, count + 1)]
        if got != [PC_KEYS[name]]:
            wrong.append(f"{name}: {' then '.join(got)}, not {PC_KEYS[name]}")
        next_number = count + 1
    pane.keys("C-c")
    pane.wait_for("key_echo to end", lambda: not child_running(pane.shell_pid, program))
    return [f"TERM={term} {w}" for w in wrong]


def every_terminal_type(pane, program):
    wrong = []
    for term in TERMINALS:
        wrong += check_terminal_type(pane, program, term)
    if wrong:
        raise Failure("keys that did not reach the program as the PC's:\n" + "\n".join(wrong))


if __name__ == "__main__":
    sys.exit(main("key-table", every_terminal_type))
