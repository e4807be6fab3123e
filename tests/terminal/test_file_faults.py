"""Game files that cannot hurt the game in memory, in the real program:
- a slow save shows its wait message while the disk works, and a kill -9 in
  the middle of it leaves the folder with the old file alone, no stray file;
- under a file-size limit (ulimit -f 0) a save is refused with its message and
  the game is still there to replay, the program ending normally later;
- a FIFO and the terminal itself, named for reading and for saving, are
  refused at once, and the keys typed after go to the program.
The slow disk is tests/terminal/disk_faults.cpp, preloaded, whose path the
build gives in BRINCALDO_DISK_FAULTS."""

import os
import shlex
import signal
import stat
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_game_file import BAR_HINT, MENU_HINT, expected_file, keys, play_two_moves, quit_from_menu_bar, replay_shows_two_moves, row
from test_game_file import wait_row
from tmux_pane import Failure, Pane, child_running, main
from tmux_pane import wait_for_program_screen

SLOW_FSYNC_MS = 3000
NAME_DIALOG_ROW = 15
AT_ONCE = 3  # seconds: far less than a wait that never ends, far more than a refusal takes


def slow_disk(program):
    """What goes in front of the program for a disk whose syncs take long."""
    library = os.environ.get("BRINCALDO_DISK_FAULTS", "")
    if not os.path.exists(library):
        raise Failure(f"BRINCALDO_DISK_FAULTS names no library: {library!r}")
    return (f"env LD_PRELOAD={shlex.quote(library)} BRINCALDO_SLOW_FSYNC_MS={SLOW_FSYNC_MS} "
            "ASAN_OPTIONS=verify_asan_link_order=0")


def in_new_folder(pane, name):
    folder = pane.path(name)
    os.mkdir(folder)
    pane.type_line(f"cd {shlex.quote(folder)}")
    return folder


def name_dialog(pane, item, name):
    """File menu item l or g, with the name typed over the one offered."""
    pane.keys(item)
    wait_row(pane, 13, " " * 22 + "│   Escribe el nombre del fichero:", "the name dialog")
    keys(pane, "F5")
    pane.wait_for("the name emptied", lambda: row(pane, NAME_DIALOG_ROW)[28:36].strip() == "")
    pane.tmux("send-keys", "-l", name)
    pane.wait_for("the typed name", lambda: name in row(pane, NAME_DIALOG_ROW))
    pane.keys("Enter")


def save_as(pane, name):
    """From the menu bar, Fichero and Grabar with the name typed."""
    keys(pane, "f")
    wait_row(pane, 23, MENU_HINT, "the File menu")
    name_dialog(pane, "g", name)


def wait_message_shown(pane, path):
    return (row(pane, 22) == f'Grabando la partida en "{path}"...'
            and row(pane, 23) == "Espera un momento, por favor.")


def folder_holds(folder, expected):
    names = sorted(os.listdir(folder))
    if names != sorted(expected):
        raise Failure(f"the folder holds {names}, not {sorted(expected)}")


def slow_save(pane, program):
    folder = in_new_folder(pane, "lento")
    pane.run_program(program, before=slow_disk(program))
    wait_for_program_screen(pane)
    play_two_moves(pane)

    save_as(pane, "PARTIDA")
    pane.wait_for("the wait message during the save", lambda: wait_message_shown(pane, "PARTIDA.brk"))
    if "PARTIDA.brk" in os.listdir(folder):
        raise Failure("the save was over before its wait message was seen")
    wait_row(pane, 22, "Partida grabada", "the end of the save")
    folder_holds(folder, ["PARTIDA.brk"])
    saved = os.path.join(folder, "PARTIDA.brk")
    with open(saved, "rb") as first:
        data = first.read()
    if data != expected_file(data[14] * 256 + data[15]):
        raise Failure(f"the file holds {data!r}")
    old_file = os.stat(saved).st_ino

    # The same save again, killed while the new contents are being synced.
    pane.keys("Enter")
    wait_row(pane, 23, MENU_HINT, "the File menu again")
    pane.keys("g")
    wait_row(pane, 13, " " * 22 + "│   Escribe el nombre del fichero:", "the name dialog")
    pane.keys("Enter")
    wait_row(pane, 22, 'El fichero "PARTIDA.brk" ya existe.', "the question")
    pane.keys("s")
    pane.wait_for("the wait message", lambda: wait_message_shown(pane, "PARTIDA.brk"))
    pid = child_running(pane.shell_pid, program)
    os.kill(pid, signal.SIGKILL)
    pane.wait_for("the program to die", lambda: not child_running(pane.shell_pid, program))
    folder_holds(folder, ["PARTIDA.brk"])
    # The same game makes the same bytes: the old file is told by being the same file.
    if os.stat(saved).st_ino != old_file:
        raise Failure("a save that was killed replaced the old file")
    with open(saved, "rb") as kept:
        if kept.read() != data:
            raise Failure("the old file changed under a save that was killed")


def save_beyond_the_size_limit(pane, program):
    folder = in_new_folder(pane, "limite")
    marker = pane.print_marker("limit")
    # The limit for the program alone, not for the shell that records its modes.
    pane.run_program(program, before="sh -c 'ulimit -f 0; exec \"$0\"'")
    wait_for_program_screen(pane)
    play_two_moves(pane)
    save_as(pane, "PARTIDA")
    wait_row(pane, 22, 'En el fichero "PARTIDA.brk" no se puede grabar', "the refusal")
    pane.keys("Space")
    wait_row(pane, 23, MENU_HINT, "the File menu again")
    folder_holds(folder, [])
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")
    replay_shows_two_moves(pane, "the replay of the game still in memory")
    quit_from_menu_bar(pane, program, marker)


def set_folder_and_no_extension(pane, folder):
    pane.keys("d")
    wait_row(pane, 13, " " * 22 + "│     Escribe el directorio:", "the directory dialog")
    pane.tmux("send-keys", "-l", folder)
    pane.keys("Enter")
    pane.wait_for("the directory beside its item", lambda: row(pane, 7)[35:].startswith(folder))
    pane.keys("e")
    wait_row(pane, 13, " " * 22 + "│     Escribe la extensión:", "the extension dialog")
    keys(pane, "F5", "Enter")
    pane.wait_for("no extension beside its item", lambda: row(pane, 8)[35:60].strip() == "")


def refused_at_once(pane, item, name, path):
    name_dialog(pane, item, name)
    message = f'El fichero "{path}" no se puede leer' if item == "l" else f'En el fichero "{path}" no se puede grabar'
    pane.wait_for(f"the refusal (row 22: {message!r})", lambda: row(pane, 22) == message, timeout=AT_ONCE)
    pane.keys("Space")
    wait_row(pane, 23, MENU_HINT, "the File menu, answering the key after the refusal")


def what_is_no_file(pane, program):
    folder = in_new_folder(pane, "tubo")
    os.mkfifo(os.path.join(folder, "TUBO.brk"))
    marker = pane.print_marker("fifo")
    pane.run_program(program)
    wait_for_program_screen(pane)
    play_two_moves(pane)
    keys(pane, "f")
    wait_row(pane, 23, MENU_HINT, "the File menu")
    for item in ("l", "g"):
        refused_at_once(pane, item, "TUBO", "TUBO.brk")
    set_folder_and_no_extension(pane, "/dev/")
    for item in ("l", "g"):
        refused_at_once(pane, item, "tty", "/dev/tty")
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")
    quit_from_menu_bar(pane, program, marker)
    if not stat.S_ISFIFO(os.lstat(os.path.join(folder, "TUBO.brk")).st_mode):
        raise Failure("TUBO.brk is no longer a FIFO")
    folder_holds(folder, ["TUBO.brk"])


def file_faults(pane, program):
    what_is_no_file(pane, program)
    save_beyond_the_size_limit(pane, program)
    # Last, and in a pane of its own: a program killed leaves its terminal modes behind.
    killed = Pane("file-faults-killed")
    try:
        slow_save(killed, program)
    finally:
        killed.close()


if __name__ == "__main__":
    sys.exit(main("file-faults", file_faults))
