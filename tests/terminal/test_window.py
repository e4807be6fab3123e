"""The window: 80x24 is enough for the whole game; a window shrunk to 1x1
and grown back shows the screen exactly as before; and a window closed while
the size notice shows ends the program, even with SIGHUP ignored."""

import re
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tmux_pane import TITLE, Failure, child_running, main, wait_for_program_screen

MOVE_ZERO_HINTS = {22: "Movimiento cero: hay que retirar una pieza. ESC: anula",
                   23: "CURSOR: elige la pieza que vas a quitar.  ENTER: la quita."}
PANELS_BOTTOM = "  └───────────────┘              └───┴───┴───┘            └──────────────────┘"
PAUSE = "El juego está en situación de PAUSA"


def start_a_game(pane):
    pane.keys("j")
    pane.keys("e")
    pane.wait_for("move zero's hints", lambda: all(pane.rows()[row].rstrip() == text
                                                    for row, text in MOVE_ZERO_HINTS.items()))


def whole_at_80x24(pane, program):
    pane.resize(80, 24)
    pane.run_program(program)
    wait_for_program_screen(pane)
    start_a_game(pane)
    rows = pane.rows()
    whole = len(rows) == 24 and TITLE in rows[0] and rows[20].rstrip() == PANELS_BOTTOM
    if not whole:
        raise Failure("the game screen is not whole at 80x24:\n" + pane.screen())
    pane.keys("Escape")
    pane.keys("C-c")
    pane.wait_for("the program to end", lambda: not child_running(pane.shell_pid, program))
    pane.resize(80, 25)
    # Else the next program may start at 80x24 and be resized after its first frame.
    pane.wait_for("the terminal to be 80x25 again", lambda: pane.tty_size() == (80, 25))


# The cells of the pane as they look, from a capture with escapes (whose
# renditions carry on from row to row): reverse video swapped into the
# colours, a blank's foreground left out.
def looks(pane):
    cells = []
    fg, bg, reverse = None, None, False
    for row in pane.rows(escapes=True):
        line = []
        for token in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|(.)", row):
            if token.group(2) is not None:
                shown_fg, shown_bg = (bg, fg) if reverse else (fg, bg)
                line.append((token.group(2), None if token.group(2) == " " else shown_fg, shown_bg))
            elif token.group(1) is not None:
                params = [int(p) if p else 0 for p in token.group(1).split(";")]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg, bg, reverse = None, None, False
                    elif p == 7:
                        reverse = True
                    elif p == 27:
                        reverse = False
                    elif p in (38, 48) and params[i + 1:i + 2] == [5]:
                        if p == 38:
                            fg = ("256", params[i + 2])
                        else:
                            bg = ("256", params[i + 2])
                        i += 2
                    elif 30 <= p <= 37 or 90 <= p <= 97:
                        fg = p % 10 + (8 if p >= 90 else 0)
                    elif 40 <= p <= 47 or 100 <= p <= 107:
                        bg = p % 10 + (8 if p >= 100 else 0)
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    i += 1
        cells.append(line)
    return cells


def differences(before, after):
    """The cells that differ, row by row, each (character, foreground,
    background) before and after; None where a row has no cell."""
    def cell(cells, row, column):
        line = cells[row] if row < len(cells) else []
        return line[column] if column < len(line) else None

    lines = []
    for row in range(max(len(before), len(after))):
        width = max(len(line[row]) if row < len(line) else 0 for line in (before, after))
        changed = [f"{column}: {cell(before, row, column)} -> {cell(after, row, column)}"
                   for column in range(width) if cell(before, row, column) != cell(after, row, column)]
        if changed:
            lines.append(f"row {row}, {len(changed)} cells differ: " + ", ".join(changed))
    return "\n".join(lines)


def shrunk_and_grown(pane, program):
    pane.run_program(program)
    wait_for_program_screen(pane)
    start_a_game(pane)
    pane.keys("Enter", "p")  # the pause: a scrambled board in many colours, and a clock that waits
    pane.wait_for("the pause", lambda: any(PAUSE in row for row in pane.rows()))
    before = looks(pane)
    for columns, lines in ((40, 12), (1, 1), (80, 25)):
        pane.resize(columns, lines)
    try:
        pane.wait_for("the screen back", lambda: looks(pane) == before)
    except Failure as failure:
        raise Failure(f"{failure}\n{differences(before, looks(pane))}") from None
    pane.keys("Enter", "Escape")
    pane.keys("C-c")
    pane.wait_for("the program to end", lambda: not child_running(pane.shell_pid, program))


def process_gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def closed_during_the_notice(pane, program):
    pane.type_line("trap '' HUP")
    pid = pane.run_program(program)
    wait_for_program_screen(pane)
    pane.resize(60, 20)
    pane.wait_for("the notice asking for 80x24", lambda: any("80x24" in row for row in pane.rows()))
    pane.tmux("kill-server")  # the window closes
    end = time.monotonic() + 10
    while not process_gone(pid):
        if time.monotonic() > end:
            raise Failure("the program still runs after its window was closed during the notice")
        time.sleep(0.05)


def all_three(pane, program):
    whole_at_80x24(pane, program)
    shrunk_and_grown(pane, program)
    closed_during_the_notice(pane, program)


if __name__ == "__main__":
    sys.exit(main("window", all_three))
