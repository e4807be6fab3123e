"""The program on a pseudo-terminal played by this script, which answers its
questions as three kinds of terminal do: one that speaks kitty's keyboard
protocol (the flags pushed at start, popped on quit, on SIGTERM and at Ctrl-Z
and pushed again after fg; ESC, Alt, Caps Lock and the keys typed in the
protocol's form), an xterm whose Alt types 8-bit characters (asked to send
ESC and the key while the program runs), and one that answers only the
device attributes, which gets the keyboard as it always did and no stray
bytes on the screen; and Ctrl-C, a key under the protocol, ends the program
at once in the middle of a save on a disk that never finishes. The ESC
latency is printed, not checked."""

import os
import pty
import select
import shlex
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_game_file import BAR_HINT, MENU_HINT
from tmux_pane import QUESTION, QUESTION_ROW, TITLE, TITLE_COLUMN, Failure, child_running, process_state

PUSH = b"\x1b[>31u"
POP = b"\x1b[<u"
ALT_AS_ESCAPE_ON = b"\x1b[?1036h"
ALT_AS_ESCAPE_OFF = b"\x1b[?1036l"
GAME_MENU_FIRST_ITEM = (5, 35, " Seguir")
NAME_DIALOG = (13, 22, "│   Escribe el nombre del fichero:")
LAMP = (23, 71)
F5 = b"\x1b[15~"
UP = b"\x1b[A"


def kitty(code, modifiers=1, event=1, text=None):
    """A key event in the protocol's form."""
    fields = [str(code), f"{modifiers}" + (f":{event}" if event != 1 else "")]
    if text is not None:
        fields.append(str(text))
    return ("\x1b[" + ";".join(fields) + "u").encode()


CAPS_LOCK_KEY = 57358
CAPS_LOCK_BIT = 64


class Screen:
    """80x25 cells and a cursor, as the ECMA-48 controls the program sends leave them."""

    def __init__(self, rows=25, cols=80):
        self.rows, self.cols = rows, cols
        self.cells = [[" "] * cols for _ in range(rows)]
        self.row = self.col = 0
        self.pending = b""

    def text(self, row):
        return "".join(self.cells[row])

    def dump(self):
        return "\n".join(f"{i:2}|{self.text(i)}" for i in range(self.rows))

    def put(self, char):
        if self.col >= self.cols:
            self.col = 0
            self.line_feed()
        self.cells[self.row][self.col] = char
        self.col += 1

    def line_feed(self):
        if self.row == self.rows - 1:
            self.cells = self.cells[1:] + [[" "] * self.cols]
        else:
            self.row += 1

    def move(self, row, col):
        self.row = min(max(row, 0), self.rows - 1)
        self.col = min(max(col, 0), self.cols - 1)

    def erase(self, how, line):
        r, c = self.row, self.col
        first = (r, c) if how == 0 else (0, 0) if how in (1, 2) else (r, c)
        cells = [(y, x) for y in range(self.rows) for x in range(self.cols)]
        if line:
            cells = [(r, x) for x in range(self.cols)]
        for y, x in cells:
            after = (y, x) >= (r, c)
            if how == 2 or (how == 0 and after) or (how == 1 and not after) or (how == 1 and (y, x) == (r, c)):
                self.cells[y][x] = " "
        del first

    def control(self, private, params, final):
        values = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []
        first = values[0] if values else 0
        count = max(first, 1)
        if private:
            return
        if final in "Hf":
            self.move((values[0] if values else 1) - 1, (values[1] if len(values) > 1 else 1) - 1)
        elif final == "A":
            self.move(self.row - count, self.col)
        elif final == "B":
            self.move(self.row + count, self.col)
        elif final == "C":
            self.move(self.row, self.col + count)
        elif final == "D":
            self.move(self.row, min(self.col, self.cols - 1) - count)
        elif final == "G":
            self.move(self.row, count - 1)
        elif final == "d":
            self.move(count - 1, self.col)
        elif final == "J":
            self.erase(first, False)
        elif final == "K":
            self.erase(first, True)
        elif final == "r":
            self.move(0, 0)

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                if i + 1 >= len(data):
                    break
                nxt = data[i + 1]
                if nxt == ord("["):
                    j = i + 2
                    while j < len(data) and not 0x40 <= data[j] <= 0x7E:
                        j += 1
                    if j >= len(data):
                        break
                    body = data[i + 2:j].decode("latin-1")
                    private = body[:1] in ("?", ">", "<", "=")
                    self.control(private, body.lstrip("?><=").rstrip("$ "), chr(data[j]))
                    i = j + 1
                elif nxt in b"()":
                    i += 3
                elif nxt == ord("M"):
                    self.move(self.row - 1, self.col)
                    i += 2
                else:
                    i += 2
                continue
            if b == 0x0D:
                self.col = 0
            elif b == 0x0A:
                self.line_feed()
            elif b == 0x08:
                self.move(self.row, min(self.col, self.cols - 1) - 1)
            elif b >= 0x20:
                length = 1 if b < 0xC0 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > len(data):
                    break
                self.put(data[i:i + length].decode("utf-8", "replace"))
                i += length
                continue
            i += 1
        self.pending = data[i:]


class Terminal:
    """A shell with job control on a pseudo-terminal of 80x25, and the terminal
    that answers the program's questions: at once (`ahead`), which the program
    promises to wait for; or, given `late`, in those pieces, each sent that
    many seconds after the question came (or the piece before it).

    "At once" is held to whatever the load on the machine: the answer is typed
    with the command line, behind it, so that it waits in the terminal's input
    when the program asks, as from a terminal at hand. An answer this script
    sent when it read the question would come as late as the machine made it.
    Keys typed ahead of the program go there too."""

    def __init__(self, term, ahead=b"", late=(), locale=None):
        self.ahead = ahead
        self.late = list(late)
        self.pieces_due = []
        self.output = b""
        self.answered = 0
        self.screen = Screen()
        env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE", "ENV", "NO_COLOR")}
        env.update(LC_ALL="C.UTF-8", TERM=term, PS1="$ ")
        env.update(locale or {})
        pid, fd = pty.fork()
        if pid == 0:
            import fcntl
            import struct
            import termios
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.execve("/bin/sh", ["sh", "-i"], env)
        self.shell, self.fd = pid, fd
        self.wait_for("the shell's prompt", lambda: self.output.rstrip().endswith(b"$"))

    def close(self):
        try:
            os.kill(self.shell, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.shell, 0)
        os.close(self.fd)

    def pump(self, seconds):
        self.send_pieces_due()
        if self.pieces_due:
            seconds = max(0, min(seconds, self.pieces_due[0][0] - time.monotonic()))
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            self.send_pieces_due()
            return
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return
        self.output += data
        self.screen.feed(data)
        # Each question is answered once, as the terminal would.
        asked = self.output.count(b"\x1b[c")
        while self.answered < asked:
            self.answered += 1
            due = time.monotonic()
            for delay, piece in self.late:
                due += delay
                self.pieces_due.append((due, piece))

    def send_pieces_due(self):
        while self.pieces_due and self.pieces_due[0][0] <= time.monotonic():
            os.write(self.fd, self.pieces_due.pop(0)[1])

    def wait_for(self, what, condition, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"waited {timeout} s for {what}; the screen shows:\n{self.screen.dump()}\n"
                              f"the last bytes: {self.output[-300:]!r}")
            self.pump(0.02)

    def settle(self, quiet=0.3):
        """Reads until nothing more comes for `quiet` seconds."""
        while True:
            before = len(self.output)
            end = time.monotonic() + quiet
            while time.monotonic() < end:
                self.pump(end - time.monotonic())
            if len(self.output) == before:
                return

    def type(self, data):
        os.write(self.fd, data)

    def shows(self, place):
        row, col, text = place
        return self.screen.text(row)[col:].startswith(text)

    def run(self, program, before=""):
        mark = len(self.output)
        self.type(f"{before} {program}".encode() + b"\r" + self.ahead)
        pid = self.wait_for("the program", lambda: child_running(self.shell, program))
        self.wait_for("the title", lambda: self.screen.text(0)[TITLE_COLUMN:].startswith(TITLE))
        self.settle()
        return pid, mark

    def since(self, mark):
        return self.output[mark:]

    def wait_for_end(self, program):
        self.wait_for("the program to end", lambda: not child_running(self.shell, program))
        self.settle()


def question_shown(terminal):
    return terminal.screen.text(QUESTION_ROW).startswith(QUESTION)


def lamp(terminal):
    row, col = LAMP
    return terminal.screen.text(row)[col:col + 9]


def expect(condition, what, terminal):
    if not condition:
        raise Failure(f"not so: {what}\n{terminal.screen.dump()}")


def kitty_terminal(program):
    t = Terminal("xterm-256color", b"\x1b[?0u\x1b[?62;22c")
    try:
        pid, mark = t.run(program)
        expect(PUSH in t.since(mark), "the flags pushed at start", t)

        # ESC at once: the quit question; n closes it.
        start = time.perf_counter()
        t.type(kitty(27))
        t.wait_for("the quit question", lambda: question_shown(t))
        print(f"ESC to the quit question: {(time.perf_counter() - start) * 1000:.1f} ms")
        t.type(kitty(ord("n")))
        t.wait_for("the question to close", lambda: not question_shown(t))

        # Alt+S is refused on the menu bar: the j that follows opens the Game menu.
        t.type(kitty(ord("s"), 1 + 2))
        t.type(kitty(ord("j")))
        t.wait_for("the Game menu", lambda: t.shows(GAME_MENU_FIRST_ITEM))
        expect(not question_shown(t), "Alt+S refused, not taken for S", t)
        t.type(kitty(27))
        t.wait_for("the Game menu to close", lambda: not t.shows(GAME_MENU_FIRST_ITEM))

        # Caps Lock in the name editor's lamp, on and off, and the letter it types.
        t.type(kitty(ord("f")) + kitty(ord("l")))
        t.wait_for("the name dialog", lambda: t.shows(NAME_DIALOG))
        t.wait_for("the lamp off", lambda: lamp(t) == "minúscula")
        t.type(kitty(CAPS_LOCK_KEY, 1 + CAPS_LOCK_BIT) + kitty(CAPS_LOCK_KEY, 1 + CAPS_LOCK_BIT, 3))
        t.wait_for("the lamp on", lambda: lamp(t) == "MAYUSCULA")
        t.type(kitty(ord("a"), 1 + CAPS_LOCK_BIT, 1, ord("A")) + kitty(ord("a"), 1 + CAPS_LOCK_BIT, 3))
        t.wait_for("the A typed", lambda: "A" in t.screen.text(NAME_DIALOG[0] + 2))
        # As kitty sends it: the second press and its release still tell the lock on.
        t.type(kitty(CAPS_LOCK_KEY, 1 + CAPS_LOCK_BIT) + kitty(CAPS_LOCK_KEY, 1 + CAPS_LOCK_BIT, 3))
        t.wait_for("the lamp off again", lambda: lamp(t) == "minúscula")
        t.type(kitty(27))
        t.wait_for("the name dialog to close", lambda: not t.shows(NAME_DIALOG))
        t.type(kitty(27))
        t.wait_for("the File menu to close", lambda: all(t.screen.text(r).strip() == "" for r in range(4, 22)))
        t.settle()

        # Ctrl-Z: the flags popped, the shell's keys as ever; fg pushes them again.
        mark = len(t.output)
        t.type(kitty(ord("z"), 1 + 4))
        t.wait_for("the program to stop", lambda: process_state(pid) == "T")
        t.settle()
        expect(POP in t.since(mark), "the flags popped at Ctrl-Z", t)
        mark = len(t.output)
        t.type(b"fg\r")
        t.wait_for("the flags pushed after fg", lambda: PUSH in t.since(mark))
        t.wait_for("the screen back", lambda: t.screen.text(0)[TITLE_COLUMN:].startswith(TITLE))
        t.settle()

        # Quit through the question, in the protocol's keys.
        mark = len(t.output)
        t.type(kitty(27))
        t.wait_for("the quit question", lambda: question_shown(t))
        t.type(kitty(ord("s")))
        t.wait_for_end(program)
        expect(POP in t.since(mark), "the flags popped on quit", t)
        expect(t.output.count(PUSH) == t.output.count(POP),
               f"as many pops as pushes: {t.output.count(PUSH)}, {t.output.count(POP)}", t)

        # SIGTERM.
        pid, mark = t.run(program)
        os.kill(pid, signal.SIGTERM)
        t.wait_for_end(program)
        expect(POP in t.since(mark), "the flags popped on SIGTERM", t)

        # Ctrl-C comes as a key under the protocol: the program raises SIGINT as
        # the terminal's driver would, and ends with the flags popped.
        pid, mark = t.run(program)
        t.type(kitty(ord("c"), 1 + 4))
        t.wait_for_end(program)
        expect(POP in t.since(mark), "the flags popped on Ctrl-C", t)
    finally:
        t.close()


def keys_while_saving(program):
    """Under the protocol Ctrl-C is a key, which the program reads only when it
    waits: typed while a save waits for a disk sync held by
    tests/terminal/disk_faults.cpp, it still ends the program at once, with
    the flags popped and no file left under the name; other keys typed then
    act once the save is done."""
    library = os.environ.get("BRINCALDO_DISK_FAULTS", "")
    if not os.path.exists(library):
        raise Failure(f"BRINCALDO_DISK_FAULTS names no library: {library!r}")
    with tempfile.TemporaryDirectory(prefix="brincaldo-kitty-") as folder:
        gate = os.path.join(folder, "sync-held")
        t = Terminal("xterm-256color", b"\x1b[?0u\x1b[?62;22c")

        def save_held(name):
            open(gate, "w").close()
            t.type(kitty(ord("f")) + kitty(ord("g")))
            t.wait_for("the name dialog", lambda: t.shows(NAME_DIALOG))
            t.type(F5 + b"".join(kitty(ord(c), text=ord(c)) for c in name) + kitty(13))
            t.wait_for("the save's wait message", lambda: t.screen.text(22).startswith("Grabando la partida"))

        try:
            t.type(f"cd {shlex.quote(folder)}\r".encode())
            disk = (f"env LD_PRELOAD={shlex.quote(library)} BRINCALDO_SYNC_GATE={shlex.quote(gate)} "
                    "ASAN_OPTIONS=verify_asan_link_order=0")
            _, mark = t.run(program, before=disk)
            # Move zero on D4 and B4 over C4: a game to save.
            t.type(kitty(ord("j")) + kitty(ord("e")))
            t.wait_for("move zero asked for", lambda: t.screen.text(22).startswith("Movimiento cero"))
            t.type(kitty(13) + UP + UP + kitty(32, text=32))
            t.wait_for("the destinations offered", lambda: t.screen.text(22).startswith("Elige el hueco"))
            t.type(kitty(13))
            t.wait_for("B4 - D4 in the moves list", lambda: " 1. B4 - D4" in t.screen.text(9))
            t.type(kitty(27))
            t.wait_for("the menu bar", lambda: t.screen.text(23).startswith(BAR_HINT))

            # A space typed during the save ends its message once it is done.
            save_held("PARTIDA")
            t.type(kitty(32, text=32))
            t.settle()
            os.remove(gate)
            t.wait_for("the File menu after the save", lambda: t.screen.text(23).startswith(MENU_HINT))
            expect("PARTIDA.brk" in os.listdir(folder), "the game saved", t)
            t.type(kitty(27))
            t.wait_for("the menu bar", lambda: t.screen.text(23).startswith(BAR_HINT))

            save_held("OTRA")
            t.type(kitty(ord("c"), 1 + 4))
            t.wait_for_end(program)
            expect(POP in t.since(mark), "the flags popped on Ctrl-C", t)
            expect("OTRA.brk" not in os.listdir(folder), "no file under the name", t)
        finally:
            if os.path.exists(gate):
                os.remove(gate)  # a program still saving ends its save
            t.close()


def xterm_terminal(program):
    t = Terminal("xterm-256color", b"\x1b[?1036;2$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c")
    try:
        pid, mark = t.run(program)
        expect(ALT_AS_ESCAPE_ON in t.since(mark) and PUSH not in t.output, "Alt asked for as ESC and the key", t)
        # Alt+S as xterm then sends it, refused; the j after it opens the Game menu.
        t.type(b"\x1bs")
        time.sleep(0.1)
        t.type(b"j")
        t.wait_for("the Game menu", lambda: t.shows(GAME_MENU_FIRST_ITEM))
        expect(not question_shown(t), "Alt+S refused", t)
        mark = len(t.output)
        os.kill(pid, signal.SIGTERM)
        t.wait_for_end(program)
        expect(ALT_AS_ESCAPE_OFF in t.since(mark), "Alt given back on SIGTERM", t)
    finally:
        t.close()


def attributes_only_terminal(program):
    t = Terminal("tmux-256color", b"\x1b[?1;2c")
    try:
        pid, mark = t.run(program)
        sent = t.since(mark)
        expect(PUSH not in sent and b"1036h" not in sent, "the keyboard left as it was", t)
        rows = [t.screen.text(r) for r in range(25)]
        expect(rows[0].rstrip() == " " * TITLE_COLUMN + TITLE and rows[24].strip() == "",
               "the title alone on row 0, and row 24 empty", t)
        expect(not any("[?" in row or "62;" in row or "1;2c" in row for row in rows), "no stray bytes", t)
        # ESC is a lone byte here, final after the delay.
        start = time.perf_counter()
        t.type(b"\x1b")
        t.wait_for("the quit question", lambda: question_shown(t))
        print(f"ESC to the quit question without the protocol: {(time.perf_counter() - start) * 1000:.1f} ms")
        t.type(b"s")
        t.wait_for_end(program)
        rows = [t.screen.text(r) for r in range(25)]
        expect(not any("[?" in row or "1;2c" in row for row in rows), "no stray bytes on the shell's screen", t)
    finally:
        t.close()


def pty_main(body):
    """A test's command line: body(program) run on the program named, a Failure its FAIL, and
    a status body returns (a skip's) the test's own."""
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} PATH-OF-brincaldo", file=sys.stderr)
        return 2
    try:
        status = body(os.path.abspath(sys.argv[1]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    if status is not None:
        return status
    print("ok")
    return 0


def every_terminal(program):
    kitty_terminal(program)
    keys_while_saving(program)
    xterm_terminal(program)
    attributes_only_terminal(program)


if __name__ == "__main__":
    sys.exit(pty_main(every_terminal))
