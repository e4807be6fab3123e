"""What a save killed with kill -9 can leave behind, on a file system without
unnamed files (tests/terminal/disk_faults.cpp, whose slow syncs give the
moment to kill it): the old file whole, and beside it only a hidden file that
a plain ls does not show; a later save in that folder, once that file is a
minute old, removes it."""

import os
import re
import shlex
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_file_faults import SLOW_FSYNC_MS, save_as, wait_message_shown
from test_game_file import back_to_the_menu_bar, keys, play_two_moves, quit_from_menu_bar, wait_row
from tmux_pane import Failure, Pane, child_running, main, wait_for_program_screen

LEFTOVER = re.compile(r"\.PARTIDA\.brk\.brincaldo-[A-Za-z0-9]{6}")


def no_unnamed_files():
    library = os.environ.get("BRINCALDO_DISK_FAULTS", "")
    if not os.path.exists(library):
        raise Failure(f"BRINCALDO_DISK_FAULTS names no library: {library!r}")
    return (f"env LD_PRELOAD={shlex.quote(library)} BRINCALDO_NO_TMPFILE=1 "
            f"BRINCALDO_SLOW_FSYNC_MS={SLOW_FSYNC_MS} ASAN_OPTIONS=verify_asan_link_order=0")


def killed_while_saving(pane, program, folder):
    pane.type_line(f"cd {shlex.quote(folder)}")
    pane.run_program(program, before=no_unnamed_files())
    wait_for_program_screen(pane)
    play_two_moves(pane)
    save_as(pane, "PARTIDA")
    pane.wait_for("the wait message", lambda: wait_message_shown(pane, "PARTIDA.brk"))
    os.kill(child_running(pane.shell_pid, program), signal.SIGKILL)
    pane.wait_for("the program to die", lambda: not child_running(pane.shell_pid, program))


def save_leftovers(pane, program):
    folder = pane.path("cortada")
    os.mkdir(folder)
    # In a pane of its own: a program killed leaves its terminal modes behind.
    killed = Pane("save-leftovers-killed")
    try:
        killed_while_saving(killed, program, folder)
    finally:
        killed.close()
    names = os.listdir(folder)
    shown = [name for name in names if not name.startswith(".")]
    if shown or len(names) != 1 or not LEFTOVER.fullmatch(names[0]):
        raise Failure(f"a save killed midway left {names}, not one hidden file .PARTIDA.brk.brincaldo-XXXXXX")
    leftover = os.path.join(folder, names[0])
    hour_ago = os.stat(leftover).st_mtime - 3600
    os.utime(leftover, (hour_ago, hour_ago))

    pane.type_line(f"cd {shlex.quote(folder)}")
    marker = pane.print_marker("again")
    pane.run_program(program)
    wait_for_program_screen(pane)
    play_two_moves(pane)
    save_as(pane, "OTRA")
    wait_row(pane, 22, "Partida grabada", "the end of the save")
    if sorted(os.listdir(folder)) != ["OTRA.brk"]:
        raise Failure(f"after a later save the folder holds {sorted(os.listdir(folder))}, not only OTRA.brk")
    back_to_the_menu_bar(pane, "Enter")
    quit_from_menu_bar(pane, program, marker)


if __name__ == "__main__":
    sys.exit(main("save-leftovers", save_leftovers))
