"""Every byte typed reaches the program once, in order, as the key it is part of:
- a byte the locale's encoding makes no character of (C.UTF-8 and C) is one
  key no set holds, and the key after it still comes;
- keys typed before the terminal answers the questions of the start (1,000
  bytes, and a paste of 64 KiB) are all read, none lost, none repeated, and
  the keys typed after them come next.
key_echo shows each key the terminal platform reads, and row 0 the count and
a hash of all their bytes."""

import os
import shlex
import sys
import termios

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from key_table import key_shown, keys_shown
from tmux_pane import Failure, child_running, main

UNKNOWN = "0 255"
FNV_OFFSET = 2166136261
FNV_PRIME = 16777619

# Keys as the bytes a terminal sends, and what the PC gives for each.
TYPED_KEYS = [
    (b"a", [97]), (b"Z", [90]), (b"7", [55]), (b"\x1b[A", [0, 72]), (b"\x1b[B", [0, 80]),
    ("ñ".encode(), [164]), (b"\x1b[C", [0, 77]), (b"\t", [9]), (b"\x1bOD", [0, 75]), (b"\x7f", [8]),
    (b"\x1b[3~", [0, 83]), (b" ", [32]),
]


def fnv(pc_bytes):
    value = FNV_OFFSET
    for byte in pc_bytes:
        value = ((value ^ byte) * FNV_PRIME) % 2**32
    return value


def typing_of(size):
    """Exactly size bytes of keys, and the PC bytes of each key in turn."""
    typed, pc_keys, i = b"", [], 0
    while len(typed) < size:
        sent, pc = TYPED_KEYS[i % len(TYPED_KEYS)]
        if len(typed) + len(sent) > size:
            sent, pc = b"x", [120]
        typed += sent
        pc_keys.append(pc)
        i += 1
    return typed, pc_keys


def canonical(pane):
    fd = os.open(pane.display("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY)
    try:
        return termios.tcgetattr(fd)[3] & termios.ICANON != 0
    finally:
        os.close(fd)


def start_echo(pane, program, before=""):
    pane.type_line("clear")
    pane.type_line(f"{before}{shlex.quote(program)}")
    pane.wait_for("key_echo to start", lambda: child_running(pane.shell_pid, program))
    pane.wait_for("key_echo to show no key yet", lambda: keys_shown(pane) == 0)


def end_echo(pane, program):
    pane.keys("C-c")
    pane.wait_for("key_echo to end", lambda: not child_running(pane.shell_pid, program))


def send_bytes(pane, data):
    pane.tmux("send-keys", "-H", *(f"{b:02x}" for b in data))


def keys_after(pane, first, count):
    return [key_shown(pane, n) for n in range(first, first + count)]


def bad_bytes(pane, program):
    cases = [
        (b"\xffj", [UNKNOWN, "106"]),
        (b"\xc3j", [UNKNOWN, "106"]),
        (b"x\xff\xfey", ["120", UNKNOWN, UNKNOWN, "121"]),
    ]
    utf8_only = [
        ("ñ".encode(), ["164"]),
        (b"\xe2\x82j", [UNKNOWN, "106"]),  # a character cut short is one key
    ]
    wrong = []
    for locale in ("C.UTF-8", "C"):
        start_echo(pane, program, before=f"LC_ALL={locale} ")
        shown = 0
        for data, expected in cases + (utf8_only if locale == "C.UTF-8" else []):
            send_bytes(pane, data + b"!")  # a last key, so that every key before it has come
            pane.wait_for(f"{data!r} and ! with LC_ALL={locale}", lambda: keys_shown(pane) > shown
                          and key_shown(pane, keys_shown(pane)) == "33")
            got = keys_after(pane, shown + 1, keys_shown(pane) - shown - 1)
            if got != expected:
                wrong.append(f"LC_ALL={locale} {data!r}: {got}, not {expected}")
            shown = keys_shown(pane)
        # The first byte of a character, and nothing after it.
        send_bytes(pane, b"\xc3" if locale == "C.UTF-8" else b"\xff")
        pane.wait_for(f"a lone first byte to be a key with LC_ALL={locale}", lambda: keys_shown(pane) == shown + 1)
        if key_shown(pane, shown + 1) != UNKNOWN:
            wrong.append(f"LC_ALL={locale}: a lone first byte is {key_shown(pane, shown + 1)}")
        end_echo(pane, program)
    if wrong:
        raise Failure("bytes that did not reach the program as their keys:\n" + "\n".join(wrong))


def typed_before_the_answers(pane, program, size):
    """The keys wait in the terminal before key_echo starts; they come before
    the answers to its questions, which tmux gives at once."""
    typed, pc_keys = typing_of(size)
    go = pane.path(f"go-{size}")
    with open(pane.path("typed"), "wb") as f:
        f.write(typed)
    # Keys, not lines, wait in the terminal while the shell waits for go.
    waiting = f"stty -icanon -echo; while [ ! -e {shlex.quote(go)} ]; do sleep 0.05; done; exec "
    pane.type_line("clear")
    pane.type_line(f"(sh -c {shlex.quote(waiting + shlex.quote(program))}); stty icanon echo")
    pane.wait_for("the terminal to take keys, not lines", lambda: not canonical(pane))
    pane.tmux("load-buffer", "-b", "typed", pane.path("typed"))
    pane.tmux("paste-buffer", "-d", "-r", "-b", "typed")
    open(go, "w").close()
    count = len(pc_keys)
    expected_hash = fnv([b for pc in pc_keys for b in pc])
    pane.wait_for(f"all {count} keys of {size} bytes typed ahead",
                  lambda: keys_shown(pane) >= count, timeout=90)
    row = pane.rows()[0].split()
    if row != ["keys", str(count), "hash", str(expected_hash)]:
        raise Failure(f"{size} bytes typed ahead: row 0 shows {row}, "
                      f"not {count} keys with hash {expected_hash}")
    tail = [" ".join(map(str, pc)) for pc in pc_keys[-20:]]
    if keys_after(pane, count - 19, 20) != tail:
        raise Failure(f"{size} bytes typed ahead: the last keys are {keys_after(pane, count - 19, 20)}, not {tail}")
    pane.keys("q")
    pane.wait_for("a key typed after them", lambda: keys_shown(pane) == count + 1)
    if key_shown(pane, count + 1) != "113":
        raise Failure(f"the key after those typed ahead is {key_shown(pane, count + 1)}")
    end_echo(pane, program)


def key_input(pane, program):
    bad_bytes(pane, program)
    for size in (1000, 64 * 1024):
        typed_before_the_answers(pane, program, size)


if __name__ == "__main__":
    sys.exit(main("key-input", key_input))
