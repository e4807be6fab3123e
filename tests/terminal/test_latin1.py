"""In a Latin-1 terminal the characters Latin-1 has are drawn as themselves
(¿, ñ), not as ASCII look-alikes, and typed ones are read as such; the line
drawing still comes from the terminal's line set. The locale is made for the
test with localedef (Debian's `locales`)."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_keyboard_protocol import NAME_DIALOG, Terminal, expect, pty_main, question_shown

LOCALE = "es_ES.ISO-8859-1"
ACS_ON = b"\x1b(0"  # xterm's smacs


def make_locale(folder):
    """The locale's folder for LOCPATH, or None where localedef cannot make it."""
    made = subprocess.run(["localedef", "-i", "es_ES", "-f", "ISO-8859-1", os.path.join(folder, LOCALE)],
                          capture_output=True)
    return folder if made.returncode in (0, 1) and os.path.isdir(os.path.join(folder, LOCALE)) else None


def latin1(program, locales):
    t = Terminal("xterm-256color", b"\x1b[?1;2c", locale={"LOCPATH": locales, "LC_ALL": LOCALE})
    try:
        pid, mark = t.run(program)
        expect(ACS_ON in t.since(mark), "the menu bar's frame in the terminal's line set", t)
        mark = len(t.output)
        t.type(b"\x1b")
        t.wait_for("the quit question", lambda: question_shown(t) or b"Quieres terminar" in t.since(mark))
        t.settle()
        sent = t.since(mark)
        expect("¿Quieres terminar el programa?".encode("latin-1") in sent,
               f"the question's ¿ as Latin-1's own: {sent[-200:]!r}", t)
        t.type(b"n")
        t.settle()
        # ñ typed in the name editor, and drawn back.
        t.type(b"fl")
        t.wait_for("the name dialog", lambda: b"Escribe el nombre del fichero:" in t.since(mark))
        t.settle()
        mark = len(t.output)
        t.type("ñ".encode("latin-1"))
        t.wait_for("the ñ drawn", lambda: "ñ".encode("latin-1") in t.since(mark), timeout=5)
        os.kill(pid, signal.SIGTERM)
        t.wait_for_end(program)
    finally:
        t.close()


def in_a_made_locale(program):
    folder = tempfile.mkdtemp(prefix="brincaldo-latin1-")
    try:
        locales = make_locale(folder) if shutil.which("localedef") else None
        if locales is None:
            print(f"skipped: localedef cannot make {LOCALE} (Debian's locales)")
            return 1 if os.environ.get("CI") == "true" else 77
        latin1(program, locales)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return None


if __name__ == "__main__":
    sys.exit(pty_main(in_a_made_locale))
