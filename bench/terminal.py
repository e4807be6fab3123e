#!/usr/bin/env python3
"""Brincaldo in a real terminal, measured from outside.

Builds the program (Release), runs it in a tmux server of its own beside
`watch -n1 date` as a peer, and prints one figure a line, the peer's beside it
where one applies. Everything is read from /proc (CPU time, context switches,
bytes written, peak memory) and from the tmux pane; strace counts the system
calls. The latency of ESC with and without kitty's keyboard protocol is
measured on a pseudo-terminal of its own, this script playing the terminal.

usage: bench/terminal.py [--term TERM] [--no-build] [--program PATH]
"""

import argparse
import glob
import os
import pty
import select
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IDLE_SECONDS = 20
MENU_IDLE_SECONDS = 10
STRACE_SECONDS = 10
LATENCY_RUNS = 20
START_RUNS = 10
TITLE = "Brincaldo   [ v 1.1 ]"
QUESTION = "¿Quieres terminar el programa?"
BLOCKING_CALLS = ("poll", "ppoll", "select", "pselect6", "epoll_wait", "epoll_pwait", "nanosleep",
                  "clock_nanosleep", "wait4", "read")

# After removing D4 first: 31 captures that leave one peg (the same game as
# tests/game/game_script.h).
WINNING_JUMPS = [
    (1, 3, 3, 3), (2, 1, 2, 3), (0, 2, 2, 2), (0, 4, 0, 2), (2, 3, 2, 1), (2, 0, 2, 2), (2, 4, 0, 4),
    (2, 6, 2, 4), (3, 1, 1, 3), (0, 4, 2, 2), (3, 2, 1, 2), (0, 2, 2, 2), (3, 4, 1, 4), (3, 6, 3, 4),
    (3, 3, 3, 5), (4, 0, 2, 0), (4, 2, 4, 0), (4, 4, 4, 2), (4, 6, 2, 4), (1, 4, 3, 4), (5, 2, 3, 2),
    (2, 2, 4, 2), (5, 3, 3, 1), (2, 0, 4, 2), (6, 4, 4, 4), (3, 4, 5, 4), (6, 2, 6, 4), (6, 4, 4, 4),
    (4, 5, 4, 3), (4, 3, 4, 1), (4, 0, 4, 2),
]
DIRECTIONS = [(-2, -2), (-2, 0), (-2, 2), (0, 2), (2, 2), (2, 0), (2, -2), (0, -2)]


class Failure(Exception):
    pass


# ---------------------------------------------------------------- /proc

def proc_read(pid, name):
    with open(f"/proc/{pid}/{name}") as f:
        return f.read()


def cpu_ns(pid):
    return int(proc_read(pid, "schedstat").split()[0])


def status_field(pid, field):
    for line in proc_read(pid, "status").splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1])
    raise Failure(f"no {field} for {pid}")


def wake_ups(pid):
    return status_field(pid, "voluntary_ctxt_switches")


def bytes_written(pid):
    for line in proc_read(pid, "io").splitlines():
        if line.startswith("wchar:"):
            return int(line.split()[1])
    raise Failure(f"no wchar for {pid}")


def state(pid):
    try:
        return proc_read(pid, "stat").rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def children(pid):
    try:
        return [int(c) for c in proc_read(pid, f"task/{pid}/children").split()]
    except OSError:
        return []


def exe(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def child_running(shell, path):
    for child in children(shell):
        if exe(child) == path and state(child) not in (None, "Z"):
            return child
    return None


def snapshot(pid):
    return {"time": time.monotonic(), "cpu": cpu_ns(pid), "wake": wake_ups(pid), "bytes": bytes_written(pid)}


def rates(before, after):
    seconds = after["time"] - before["time"]
    return {"cpu": (after["cpu"] - before["cpu"]) / 1e9 / seconds * 100,
            "wake": (after["wake"] - before["wake"]) / seconds,
            "bytes": (after["bytes"] - before["bytes"]) / seconds}


# ---------------------------------------------------------------- tmux

class Tmux:
    def __init__(self, term):
        self.files = tempfile.TemporaryDirectory(prefix="brincaldo-bench-")
        self.socket = f"brincaldo-bench-{os.getpid()}"
        config = self.path("tmux.conf")
        with open(config, "w") as f:
            f.write(f'set -g default-terminal "{term}"\nset -g status off\n')
        self.config = config
        env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE", "ENV", "NO_COLOR")}
        env.update(LC_ALL="C.UTF-8", TERM="xterm-256color")
        self.env = env
        self.shells = {}

    def path(self, name):
        return os.path.join(self.files.name, name)

    def run(self, *args):
        result = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", self.config, *args], env=self.env,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def session(self, name):
        self.run("new-session", "-d", "-s", name, "-x", "80", "-y", "25", "env PS1='$ ' sh")
        self.shells[name] = int(self.run("display-message", "-p", "-t", name, "#{pane_pid}").strip())

    def keys_command(self, name, *keys):
        return ["tmux", "-u", "-L", self.socket, "-f", self.config, "send-keys", "-t", name, *keys]

    def keys(self, name, *keys):
        self.run("send-keys", "-t", name, *keys)

    def line(self, name, text):
        self.run("send-keys", "-t", name, "-l", text)
        self.run("send-keys", "-t", name, "Enter")

    def rows(self, name, escapes=False):
        out = self.run("capture-pane", "-p", "-N", "-t", name, *(["-e"] if escapes else []))
        return out.split("\n")[:25]

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env, capture_output=True)
        self.files.cleanup()


def wait_for(what, condition, timeout=15, step=0.01):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout} s for {what}")
        time.sleep(step)


# ---------------------------------------------------------------- the screen as cells

def parse_cells(rows):
    """Each cell of a pane captured with escapes as (character, attributes)."""
    cells = []
    attrs = {}
    for row in rows:
        line = []
        i = 0
        while i < len(row):
            if row[i] == "\x1b" and i + 1 < len(row) and row[i + 1] == "[":
                j = i + 2
                while j < len(row) and not row[j].isalpha():
                    j += 1
                if j < len(row) and row[j] == "m":
                    apply_sgr(attrs, row[i + 2:j])
                i = j + 1
                continue
            if row[i] == "\x1b":
                i += 2
                continue
            if row[i] < " ":  # the line set's shifts
                i += 1
                continue
            line.append(visible_cell(row[i], attrs))
            i += 1
        cells.append(line)
    return cells


def visible_cell(char, attrs):
    """A cell as it looks: reverse video swaps its colours; a blank shows no
    foreground and no boldness."""
    fg, bg = attrs.get("fg", "default foreground"), attrs.get("bg", "default background")
    if "7" in attrs:
        fg, bg = bg, fg
    others = tuple(sorted(k for k in attrs if k not in ("fg", "bg", "7")))
    if char in (" ", "\u00a0"):
        return (" ", bg)
    return (char, fg, bg, others)


def apply_sgr(attrs, text):
    params = [int(p) if p else 0 for p in text.split(";")] if text else [0]
    i = 0
    while i < len(params):
        p = params[i]
        if p == 0:
            attrs.clear()
        elif p in (38, 48) and i + 1 < len(params):
            key = "fg" if p == 38 else "bg"
            if params[i + 1] == 5 and i + 2 < len(params):
                attrs[key] = ("256", params[i + 2])
                i += 2
            elif params[i + 1] == 2 and i + 4 < len(params):
                attrs[key] = ("rgb", *params[i + 2:i + 5])
                i += 4
        elif 30 <= p <= 37 or 90 <= p <= 97:
            attrs["fg"] = ("ansi", p % 10 + (8 if p >= 90 else 0))
        elif p == 39:
            attrs.pop("fg", None)
        elif 40 <= p <= 47 or 100 <= p <= 107:
            attrs["bg"] = ("ansi", p % 10 + (8 if p >= 100 else 0))
        elif p == 49:
            attrs.pop("bg", None)
        elif 20 <= p <= 29:
            attrs.pop(str({22: 1, 23: 3, 24: 4, 25: 5, 27: 7, 28: 8, 29: 9}.get(p, p)), None)
            if p == 22:
                attrs.pop("2", None)
        else:
            attrs[str(p)] = True
        i += 1


def changed_cells(before, after):
    count = 0
    for row_before, row_after in zip(before, after):
        width = max(len(row_before), len(row_after))
        blank = (" ", "default background")
        for c in range(width):
            a = row_before[c] if c < len(row_before) else blank
            b = row_after[c] if c < len(row_after) else blank
            count += a != b
    return count


def mouse_report(row, column, button=0, final="M"):
    """xterm's SGR report for a 0-based cell, as send-keys -H arguments."""
    return [f"{ord(c):02x}" for c in f"\x1b[<{button};{column + 1};{row + 1}{final}"]


WHEEL_DOWN = 65
WHEEL_EVENTS = 1000
WHEEL_BATCH = 50


# ---------------------------------------------------------------- the figures

class Bench:
    def __init__(self, tmux, program):
        self.tmux = tmux
        self.program = program
        self.watch = os.path.realpath(subprocess.run(["sh", "-c", "command -v watch"], capture_output=True,
                                                     text=True).stdout.strip())

    def settle(self, pid, quiet=0.05, first_timeout=1.0, before=None):
        """Waits until the process wrote something (when before is given) and
        then wrote nothing for `quiet` seconds."""
        if before is not None:
            deadline = time.monotonic() + first_timeout
            while bytes_written(pid) == before and time.monotonic() < deadline:
                time.sleep(0.001)
        last = bytes_written(pid)
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < quiet:
            time.sleep(0.005)
            now = bytes_written(pid)
            if now != last:
                last = now
                quiet_since = time.monotonic()
        return last

    def start_time(self, session, path, command, quit_keys):
        """Seconds from the shell's exec of the command to its first complete
        frame: the first moment it sleeps having written."""
        stamp = self.tmux.path("t0")
        shell = self.tmux.shells[session]
        self.tmux.line(session, f"date +%s%N > {stamp}; {command}")
        pid = None
        deadline = time.monotonic() + 15
        while pid is None:
            pid = child_running(shell, path)
            if time.monotonic() > deadline:
                raise Failure(f"{command} did not start")
        while True:
            try:
                if state(pid) == "S" and bytes_written(pid) > 0:
                    t1 = time.time_ns()
                    break
            except OSError:
                raise Failure(f"{command} ended at start")
        with open(stamp) as f:
            t0 = int(f.read())
        self.settle(pid)
        for keys in quit_keys:
            self.tmux.keys(session, *keys)
            time.sleep(0.1)
        wait_for(f"{command} to end", lambda: child_running(shell, path) is None)
        return (t1 - t0) / 1e9

    def latency(self, session, pid, *keys):
        before = bytes_written(pid)
        t0 = time.perf_counter()
        sender = subprocess.Popen(self.tmux.keys_command(session, *keys), env=self.tmux.env)
        while bytes_written(pid) == before:
            if time.perf_counter() - t0 > 2:
                raise Failure(f"no answer to {keys}")
        t1 = time.perf_counter()
        sender.wait()
        return t1 - t0

    def syscalls_per_second(self, pid):
        out = self.tmux.path(f"strace-{pid}")
        tracer = subprocess.Popen(["strace", "-c", "-p", str(pid), "-o", out], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        time.sleep(STRACE_SECONDS)
        tracer.send_signal(2)
        tracer.wait(timeout=10)
        with open(out) as f:
            for line in f:
                fields = line.split()
                if fields and fields[-1] == "total":
                    return int(fields[3]) / STRACE_SECONDS
        return 0.0


def caps_lock_lamp_readable():
    """Whether the program can read a Caps Lock lamp here; in tmux it is no
    virtual console, so only the kernel's LED files count."""
    return any(os.access(path, os.R_OK) for path in glob.glob("/sys/class/leds/*::capslock/brightness"))


def idle_rates(bench, pid, peer, seconds):
    """The program's rates and the peer's over `seconds` of leaving the program alone."""
    bench.settle(pid)
    time.sleep(1)
    a, pa = snapshot(pid), snapshot(peer)
    time.sleep(seconds)
    return rates(a, snapshot(pid)), rates(pa, snapshot(peer))


def figure(name, value, unit, peer=None, peer_name="peer"):
    text = f"{name:<48} {value:>9} {unit}".rstrip()
    if peer is not None:
        text = f"{text:<72} ({peer_name} {peer} {unit}".rstrip() + ")"
    print(text, flush=True)


def fmt(value, digits=2):
    return f"{value:.{digits}f}"


# Keys for a whole winning game, as a player types them.
def winning_game_keys():
    peg = [[(r in (2, 3, 4)) or (c in (2, 3, 4)) for c in range(7)] for r in range(7)]
    cursor = [3, 3]
    keys = []

    def walk_rows(to):
        keys.extend(["Up" if to < cursor[0] else "Down"] * abs(to - cursor[0]))
        cursor[0] = to

    def walk_cols(to):
        keys.extend(["Left" if to < cursor[1] else "Right"] * abs(to - cursor[1]))
        cursor[1] = to

    def cursor_to(row, col):
        if 2 <= cursor[0] <= 4:
            walk_cols(3)
            walk_rows(3)
        else:
            walk_rows(3)
            walk_cols(3)
        if 2 <= row <= 4:
            walk_rows(row)
            walk_cols(col)
        else:
            walk_cols(col)
            walk_rows(row)

    def playable(r, c):
        return 0 <= r < 7 and 0 <= c < 7 and ((2 <= r <= 4) or (2 <= c <= 4))

    cursor_to(3, 3)
    keys.append("Enter")
    peg[3][3] = False
    for fr, fc, tr, tc in WINNING_JUMPS:
        cursor_to(fr, fc)
        keys.append("Space")
        for dr, dc in DIRECTIONS:
            r, c = fr + dr, fc + dc
            if (r, c) == (tr, tc):
                break
            if playable(r, c) and not peg[r][c] and peg[fr + dr // 2][fc + dc // 2]:
                keys.append("Space")
        keys.append("Enter")
        peg[fr][fc] = False
        peg[(fr + tr) // 2][(fc + tc) // 2] = False
        peg[tr][tc] = True
        cursor[:] = [tr, tc]
    return keys


# ---------------------------------------------------------------- a terminal played on a pty

class PtyTerminal:
    """The program alone on a pseudo-terminal of 80x25, the questions it asks
    at start answered with `answers`."""

    def __init__(self, program, answers):
        env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE", "NO_COLOR")}
        env.update(LC_ALL="C.UTF-8", TERM="xterm-256color")
        pid, fd = pty.fork()
        if pid == 0:
            import fcntl
            import struct
            import termios
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.execve(program, [program], env)
        self.pid, self.fd = pid, fd
        self.output = b""
        wait_for("the questions", lambda: self.read(0.05) or b"\x1b[c" in self.output)
        os.write(fd, answers)
        wait_for("the title", lambda: self.read(0.05) or TITLE.encode() in self.output)
        self.settle()

    def read(self, seconds):
        if not select.select([self.fd], [], [], seconds)[0]:
            return False
        data = os.read(self.fd, 65536)
        self.output += data
        return False

    def settle(self, quiet=0.05):
        while select.select([self.fd], [], [], quiet)[0]:
            self.output += os.read(self.fd, 65536)

    def latency(self, key):
        """Seconds from the key written to the first byte of the program's answer."""
        t0 = time.perf_counter()
        os.write(self.fd, key)
        if not select.select([self.fd], [], [], 2)[0]:
            raise Failure(f"no answer to {key!r}")
        t1 = time.perf_counter()
        self.settle()
        return t1 - t0

    def close(self):
        os.kill(self.pid, 15)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def pty_latencies(program):
    """Median ESC latencies on the menu bar (the quit question; n closes it),
    the terminal speaking kitty's keyboard protocol and not, and a plain
    key's (j, the Game menu; ESC closes it)."""
    figures = {}
    for name, answers, escape, no in (("protocol", b"\x1b[?0u\x1b[?62;22c", b"\x1b[27u", b"\x1b[110u"),
                                      ("legacy", b"\x1b[?62;22c", b"\x1b", b"n")):
        terminal = PtyTerminal(program, answers)
        try:
            esc, plain = [], []
            for _ in range(LATENCY_RUNS):
                esc.append(terminal.latency(escape))
                terminal.latency(no)
                plain.append(terminal.latency(b"j"))
                terminal.latency(escape)
            figures[name] = (statistics.median(esc), statistics.median(plain))
        finally:
            terminal.close()
    return figures


def run(args):
    program = os.path.realpath(args.program)
    tmux = Tmux(args.term)
    bench = Bench(tmux, program)
    try:
        for name in ("game", "peer", "floor"):
            tmux.session(name)
        print(f"# {program}, TERM={args.term} in tmux {subprocess.run(['tmux', '-V'], capture_output=True, text=True).stdout.strip()}, "
              f"peer: watch -n1 date", flush=True)

        # Start to first complete frame, the program and the peer.
        starts = [bench.start_time("game", program, shlex.quote(program), [("Escape",), ("s",)])
                  for _ in range(START_RUNS)]
        peer_starts = [bench.start_time("peer", bench.watch, "watch -n1 date", [("C-c",)])
                       for _ in range(START_RUNS)]

        # The peer runs from here on.
        tmux.line("peer", "watch -n1 date")
        peer = wait_for("watch", lambda: child_running(tmux.shells["peer"], bench.watch))
        tmux.line("floor", "stty raw -echo; cat")
        cat = wait_for("cat", lambda: next((c for c in children(tmux.shells["floor"])
                                            if exe(c) and exe(c).endswith("/cat")), None))

        tmux.line("game", shlex.quote(program))
        pid = wait_for("the program", lambda: child_running(tmux.shells["game"], program))
        wait_for("the title", lambda: any(TITLE in r for r in tmux.rows("game")))
        bench.settle(pid)

        # Latency on the menu bar: ESC opens the quit question (n closes it), j the Game menu (ESC closes
        # it), and so does a click on the bar's Juego.
        juego = next((row, line.index("Juego")) for row, line in enumerate(tmux.rows("game")) if "Juego" in line)
        esc, plain, floor, clicks = [], [], [], []
        for _ in range(LATENCY_RUNS):
            clicks.append(bench.latency("game", pid, "-H", *mouse_report(*juego)))
            tmux.keys("game", "-H", *mouse_report(*juego, final="m"))
            bench.settle(pid)
            tmux.keys("game", "Escape")
            bench.settle(pid, quiet=0.1)
            esc.append(bench.latency("game", pid, "Escape"))
            bench.settle(pid)
            written = bytes_written(pid)
            tmux.keys("game", "n")
            bench.settle(pid, before=written)
            plain.append(bench.latency("game", pid, "j"))
            bench.settle(pid)
            tmux.keys("game", "Escape")
            bench.settle(pid, quiet=0.1)
            floor.append(bench.latency("floor", cat, "x"))
        if not any(TITLE in r for r in tmux.rows("game")):
            raise Failure("the program's screen is gone after the latency runs")

        # A storm of the wheel over the title line, where it does nothing: nothing to send.
        storm_before, storm_cpu = bytes_written(pid), cpu_ns(pid)
        for first in range(0, WHEEL_EVENTS, WHEEL_BATCH):
            reports = []
            for _ in range(WHEEL_BATCH):
                reports += mouse_report(0, 40, WHEEL_DOWN)
            tmux.keys("game", "-H", *reports)
        storm_bytes = bench.settle(pid, quiet=0.3) - storm_before
        storm_cpu = (cpu_ns(pid) - storm_cpu) / 1e6

        # Idle at the menu bar.
        time.sleep(1)
        a, pa = snapshot(pid), snapshot(peer)
        time.sleep(MENU_IDLE_SECONDS)
        menu, peer_menu = rates(a, snapshot(pid)), rates(pa, snapshot(peer))

        # Idle in the play loop: Game menu, Empezar, then move zero waits.
        tmux.keys("game", "j")
        bench.settle(pid)
        tmux.keys("game", "e")
        wait_for("the game screen", lambda: any("Movimiento cero" in r for r in tmux.rows("game")))
        time.sleep(1)
        a, pa = snapshot(pid), snapshot(peer)
        time.sleep(IDLE_SECONDS)
        idle, peer_idle = rates(a, snapshot(pid)), rates(pa, snapshot(peer))
        calls = bench.syscalls_per_second(pid)
        peer_calls = bench.syscalls_per_second(peer)

        # A whole winning game, key by key.
        keys = winning_game_keys()
        screen = parse_cells(tmux.rows("game", escapes=True))
        total_bytes = total_cells = 0
        for key in keys:
            before = bytes_written(pid)
            tmux.keys("game", key)
            after = bench.settle(pid, before=before)
            rows = wait_for("a steady pane", lambda: (lambda r1, r2: r1 == r2 and r1)(
                tmux.rows("game", escapes=True), tmux.rows("game", escapes=True)))
            now = parse_cells(rows)
            total_cells += changed_cells(screen, now)
            total_bytes += after - before
            screen = now
        if not any("Enhorabuena" in r for r in tmux.rows("game")):
            raise Failure("the scripted game did not end in a win:\n" + "\n".join(tmux.rows("game")))
        peak, peer_peak = status_field(pid, "VmHWM"), status_field(peer, "VmHWM")

        # Idle where only a key changes what is shown: the replay of that game
        # paused, and the file name editor of Fichero, Leer.
        tmux.keys("game", "Enter")
        wait_for("the end message to go", lambda: not any("Enhorabuena" in r for r in tmux.rows("game")))
        tmux.keys("game", "j")
        bench.settle(pid)
        tmux.keys("game", "r")
        wait_for("the replay", lambda: any("Repetición automática" in r for r in tmux.rows("game")))
        tmux.keys("game", "p")
        wait_for("the pause", lambda: any("Situación de pausa" in r for r in tmux.rows("game")))
        paused = idle_rates(bench, pid, peer, MENU_IDLE_SECONDS)
        tmux.keys("game", "Escape")
        wait_for("the replay to end", lambda: not any("Repetición" in r for r in tmux.rows("game")))
        tmux.keys("game", "f")
        bench.settle(pid)
        tmux.keys("game", "l")
        wait_for("the name editor", lambda: any("Escribe el nombre del fichero" in r for r in tmux.rows("game")))
        editor = idle_rates(bench, pid, peer, MENU_IDLE_SECONDS)

        figure("idle in the play loop: CPU", fmt(idle["cpu"], 3), "% of a core", fmt(peer_idle["cpu"], 3))
        figure("idle in the play loop: wake-ups", fmt(idle["wake"], 1), "a second", fmt(peer_idle["wake"], 1))
        figure("idle in the play loop: system calls a wake-up",
               fmt(calls / idle["wake"], 1) if idle["wake"] else "-", "",
               fmt(peer_calls / peer_idle["wake"], 1) if peer_idle["wake"] else "-")
        figure("idle in the play loop: bytes sent", fmt(idle["bytes"], 1), "a second", fmt(peer_idle["bytes"], 1))
        figure("idle at the menu bar: wake-ups", fmt(menu["wake"], 1), "a second", fmt(peer_menu["wake"], 1))
        figure("idle in the paused replay: wake-ups", fmt(paused[0]["wake"], 1), "a second",
               fmt(paused[1]["wake"], 1))
        # The editor follows the Caps Lock lamp only where one can be read.
        lamp = "a lamp to read" if caps_lock_lamp_readable() else "no lamp to read"
        figure(f"idle in the name editor, {lamp}: wake-ups", fmt(editor[0]["wake"], 1), "a second",
               fmt(editor[1]["wake"], 1))
        figure("winning game: bytes per changed cell", fmt(total_bytes / total_cells), "bytes")
        figure("winning game: bytes per key", fmt(total_bytes / len(keys), 1), "bytes")
        figure(f"winning game: keys, changed cells, bytes", f"{len(keys)}, {total_cells}, {total_bytes}", "")
        figure("menu bar: ESC latency (median of 20)", fmt(statistics.median(esc) * 1000, 1), "ms",
               fmt(statistics.median(floor) * 1000, 1), "floor: cat echoing")
        figure("menu bar: plain-key latency (median of 20)", fmt(statistics.median(plain) * 1000, 1), "ms",
               fmt(statistics.median(floor) * 1000, 1), "floor: cat echoing")
        figure("menu bar: click latency (median of 20)", fmt(statistics.median(clicks) * 1000, 1), "ms",
               fmt(statistics.median(floor) * 1000, 1), "floor: cat echoing")
        figure(f"wheel storm of {WHEEL_EVENTS} events over the title: bytes sent, CPU",
               f"{storm_bytes}, {fmt(storm_cpu, 1)} ms", "")
        keyboard = pty_latencies(program)
        for name, what in (("protocol", "kitty's keyboard protocol"), ("legacy", "no keyboard protocol")):
            figure(f"pty, {what}: ESC latency (median of 20)", fmt(keyboard[name][0] * 1000, 2), "ms",
                   fmt(keyboard[name][1] * 1000, 2), "a plain key")
        figure("start to first complete frame (median of 10)", fmt(statistics.median(starts) * 1000, 1), "ms",
               fmt(statistics.median(peer_starts) * 1000, 1))
        figure("peak memory", fmt(peak / 1024, 1), "MiB", fmt(peer_peak / 1024, 1))
    finally:
        tmux.close()


def build(build_dir):
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j8", "--target", "brincaldo"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "brincaldo")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--term", default="tmux-256color", help="TERM inside tmux (default tmux-256color)")
    parser.add_argument("--no-build", action="store_true", help="measure the program as built")
    parser.add_argument("--program", default=os.path.join(ROOT, "build-bench", "brincaldo"))
    args = parser.parse_args()
    for tool in ("tmux", "strace", "watch", "cmake"):
        if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode != 0:
            print(f"bench: {tool} is needed", file=sys.stderr)
            return 1
    if not args.no_build:
        args.program = build(os.path.dirname(os.path.abspath(args.program)))
    try:
        run(args)
    except Failure as failure:
        print(f"bench: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
