"""A shell in a detached 80x25 tmux pane on a server of its own, for running
the real program in a real terminal. Every wait polls the pane up to a
deadline, so a slow machine only makes a test slower."""

import fcntl
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile
import termios
import time

TITLE = "Brincaldo   [ v 1.1 ]          Equipo Brincaldo, Marzo 1998"
TITLE_COLUMN = 10
QUESTION = "¿Quieres terminar el programa?"
QUESTION_ROW = 22


class Failure(Exception):
    pass


def _texts_in(value):
    if isinstance(value, str):
        return [value] if value.strip() else []
    if isinstance(value, (tuple, list, set, frozenset)):
        return [text for item in value for text in _texts_in(item)]
    return []


def looked_for(condition):
    """The texts a wait's condition compares the pane with, as ", looking for
    'A', 'B'": its own constants, the values it closes over and the module's
    names it reads, and the module's constants (in capitals) that the helpers
    it calls read. Empty when it names none."""
    code = getattr(condition, "__code__", None)
    if code is None:
        return ""
    texts = _texts_in(list(code.co_consts))
    for cell in condition.__closure__ or ():
        try:
            texts += _texts_in(cell.cell_contents)
        except ValueError:  # a cell not yet filled
            continue
    names = condition.__globals__
    for name in code.co_names:
        value = names.get(name)
        helper = getattr(value, "__code__", None)
        if helper is None:
            texts += _texts_in(value)
            continue
        for inner in helper.co_names:
            if inner.isupper():
                texts += _texts_in(value.__globals__.get(inner))
    unique = list(dict.fromkeys(texts))
    return ", looking for " + ", ".join(repr(text) for text in unique) if unique else ""


class Pane:
    def __init__(self, name):
        self.socket = f"brincaldo-{name}-{os.getpid()}"
        self.files = tempfile.TemporaryDirectory(prefix="brincaldo-tmux-")
        # Nothing of a multiplexer the test itself may run in: no GNU screen (STY) around the pane.
        env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE", "ENV", "STY")}
        # A UTF-8 locale whatever the caller has, so that CP437 shows as its glyphs.
        env.update(LC_ALL="C.UTF-8", TERM=env.get("TERM") or "xterm-256color")
        self.env = env
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "env PS1='$ ' sh")
        self.socket_path = self.display("#{socket_path}")
        self.shell_pid = int(self.display("#{pane_pid}"))
        self.tty = self.display("#{pane_tty}")
        self.shell_command = self.display("#{pane_current_command}")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *args],
                                env=self.env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env, capture_output=True)
        if os.path.exists(self.socket_path):
            os.remove(self.socket_path)
        self.files.cleanup()

    def display(self, fmt):
        return self.tmux("display-message", "-p", fmt).rstrip("\n")

    def rows(self, escapes=False):
        lines = self.tmux("capture-pane", "-p", "-N", *(["-e"] if escapes else [])).split("\n")
        height = int(self.display("#{pane_height}"))
        return (lines + [""] * height)[:height]

    def screen(self):
        return "\n".join(f"{i:2}|{row}" for i, row in enumerate(self.rows()))

    def type_line(self, text):
        self.tmux("send-keys", "-l", text)
        self.tmux("send-keys", "Enter")

    def keys(self, *names):
        self.tmux("send-keys", *names)

    def wait_for(self, what, condition, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"waited {timeout} s for {what}{looked_for(condition)}; the pane shows:\n"
                              f"{self.screen()}")
            time.sleep(0.05)

    def wait_for_line(self, text, timeout=15):
        self.wait_for(f"a line {text!r}", lambda: any(row.rstrip() == text for row in self.rows()), timeout)

    def print_marker(self, tag):
        """Prints a line for the shell's screen to be known by; gives it and its row.
        The line is begun afresh: typed ahead of the shell's prompt (while the
        command before still runs), the command's echo comes before the prompt,
        and its output would follow the prompt on the same line."""
        marker = f"marker-{tag}"
        self.type_line(f"printf '\\nmarker-%s\\n' {tag}")
        self.wait_for_line(marker)
        return marker, self.row_of(marker)

    def row_of(self, text):
        return next((i for i, row in enumerate(self.rows()) if row.rstrip() == text), None)

    def resize(self, columns, lines):
        """Resizes the window, and waits until its terminal has the size: tmux
        tells the terminal (and so the program, with SIGWINCH) a moment later."""
        self.tmux("resize-window", "-x", str(columns), "-y", str(lines))
        self.wait_for(f"the terminal to be {columns}x{lines}", lambda: self.terminal_size() == (columns, lines))

    def terminal_size(self):
        """The columns and lines the pane's terminal has, as a program in it reads them."""
        fd = os.open(self.tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            lines, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, bytes(8)))
        finally:
            os.close(fd)
        return columns, lines

    def tty_size(self):
        """The pane's terminal size as a program there reads it: tmux may
        give it a moment after resize-window."""
        fd = os.open(self.display("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY)
        try:
            lines, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, bytes(8)))
        finally:
            os.close(fd)
        return columns, lines

    def run_program(self, program, before="", after=""):
        """Runs the program from the shell, having saved the terminal modes;
        `before` goes in front of it on the command line (TERM=linux, exec),
        `after` behind it."""
        self.type_line(f"stty -g > {shlex.quote(self.path('modes-before'))}; {before} {shlex.quote(program)}{after}")
        return self.wait_for("the program to start", lambda: child_running(self.shell_pid, program))

    def after_program(self):
        """Has the shell save the terminal modes and print the program's exit
        status as 'status-N': a command of its own, since after a Ctrl-C the
        shell drops the rest of the line."""
        self.type_line(f"s=$?; stty -g > {shlex.quote(self.path('modes-after'))}; printf 'status-%s\\n' $s")

    def path(self, name):
        return os.path.join(self.files.name, name)


# The state letter /proc gives a process (R, S, T ...), None once it is gone.
def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def child_running(parent_pid, program):
    """The pid of a child of parent_pid running the program, or None."""
    wanted = os.path.realpath(program)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            if int(fields[1]) != parent_pid or fields[0] == "Z":
                continue
            if os.readlink(f"/proc/{entry}/exe") == wanted:
                return int(entry)
        except (OSError, IndexError, ValueError):
            continue
    return None


def wait_for_program_screen(pane, top=0, left=0):
    """The title line centred on the screen's row 0 and the menu bar's frame on
    rows 1-3, the 80x25 screen having its top left corner at (top, left)."""
    def title_shown():
        rows = pane.rows()
        row = rows[top][left:] if top < len(rows) else ""
        return row[:TITLE_COLUMN].strip() == "" and row[TITLE_COLUMN:].startswith(TITLE)
    pane.wait_for(f"the title at column {TITLE_COLUMN} of the screen's row 0", title_shown)
    rows = [row[left:left + 80] for row in pane.rows()[top:top + 25]]
    expected = {1: "┌" + "─" * 78 + "┐", 3: "└" + "─" * 78 + "┘"}
    for number, text in expected.items():
        if rows[number].rstrip() != text:
            raise Failure(f"the screen's row {number} is not the menu bar's frame:\n{pane.screen()}")
    if not (len(rows[2]) >= 80 and rows[2][0] == "│" and rows[2][79] == "│"):
        raise Failure(f"the screen's row 2 is not framed by │ at columns 0 and 79:\n{pane.screen()}")


def answer_yes(pane, top=0, left=0):
    """Quits through the program's own question."""
    pane.keys("Escape")
    pane.wait_for(f"the question on the screen's row {QUESTION_ROW}",
                  lambda: pane.rows()[top + QUESTION_ROW][left:].startswith(QUESTION))
    pane.keys("s")


def foreground_at(row_with_escapes, column):
    """The foreground colour (0-15, None for the default) of a cell in a row
    captured with escapes."""
    fg, col = None, 0
    for token in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|(.)", row_with_escapes):
        if token.group(2) is not None:
            if col == column:
                return fg
            col += 1
        elif token.group(1) is not None:
            params = [int(p) if p else 0 for p in token.group(1).split(";")]
            for i, p in enumerate(params):
                if p in (0, 39):
                    fg = None
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = p % 10 + (8 if p >= 90 else 0)
                elif p == 38 and params[i + 1:i + 2] == [5]:
                    fg = params[i + 2] if i + 2 < len(params) else None
                    break
    return None


def expect_soon(pane, checks, timeout=5):
    """Waits until every check holds; names those that never did."""
    failing = list(checks)
    deadline = time.monotonic() + timeout
    while failing and time.monotonic() < deadline:
        time.sleep(0.05)
        failing = [what for what, check in checks.items() if not check()]
    if failing:
        raise Failure("not so: " + "; ".join(failing) + f"\n{pane.screen()}")


def check_terminal_given_back(pane, program, marker, status, report_follows=False, shell_says=None):
    """After the program: the shell runs again, with its screen, modes and cursor.
    marker is the text and row of a line the shell printed before, or None
    for a terminal without an alternate screen, which is left cleared with the
    cursor at the top (where the shell may say first how the program ended),
    or when a report follows on the shell's screen."""
    pane.wait_for("the program to end", lambda: not child_running(pane.shell_pid, program))
    checks = {
        "the alternate screen is off": lambda: pane.display("#{alternate_on}") == "0",
        "the cursor is visible": lambda: pane.display("#{cursor_flag}") == "1",
        "the shell is the pane's process again":
            lambda: pane.display("#{pane_current_command}") == pane.shell_command,
        "nothing of the program's screen is left":
            lambda: not any(TITLE in r or QUESTION in r for r in pane.rows()),
    }
    if marker is not None:
        text, row = marker
        checks[f"the shell's marker line is on row {row} again"] = lambda: pane.row_of(text) == row
    elif not report_follows:
        top = ([shell_says] if shell_says else []) + ["$"]
        checks["a cleared screen with the shell's prompt at the top"] = lambda: (
            [r.rstrip() for r in pane.rows()] == top + [""] * (len(pane.rows()) - len(top)))
    expect_soon(pane, checks)
    pane.after_program()
    expect_soon(pane, {f"the shell answers with status-{status}":
                       lambda: any(r.rstrip() == f"status-{status}" for r in pane.rows())}, timeout=15)
    with open(pane.path("modes-before")) as before, open(pane.path("modes-after")) as after:
        if before.read() != after.read():
            raise Failure("the terminal modes (stty -g) differ from those the program found")


def main(name, body):
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} PATH-OF-brincaldo", file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    if not os.access(program, os.X_OK):
        print(f"FAIL: {program} is not an executable program", file=sys.stderr)
        return 1
    try:
        pane = Pane(name)
    except Failure as failure:
        print(f"FAIL: no tmux session: {failure}", file=sys.stderr)
        return 1
    try:
        body(pane, program)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        pane.close()
    print("ok")
    return 0
