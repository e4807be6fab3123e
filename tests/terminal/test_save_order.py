"""A save over a game file, in the real program, on a disk whose calls the
fault library (tests/terminal/disk_faults.cpp, preloaded) writes down and
holds at the new file's sync:
- the folder is synced after the new file takes the name, so that the name
  lasts through a power cut as the contents do;
- a file put under the name while the save wrote (another program's, here
  the test's) is left as it is, the save refused with its message and no
  stray file left."""

import os
import shlex
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_file_faults import folder_holds, in_new_folder, save_as
from test_game_file import BAR_HINT, MENU_HINT, back_to_the_menu_bar, keys, play_two_moves, quit_from_menu_bar, wait_row
from tmux_pane import Failure, main, wait_for_program_screen

# As long as a game file: a save writes over no file of another length.
OLD = b"Brincaldo 1.1\0".ljust(81, b"\0")
OTHER = b"another program's file"


def logged_disk(pane):
    """What goes in front of the program for a disk that logs its calls and
    holds a file's sync while the gate file exists."""
    library = os.environ.get("BRINCALDO_DISK_FAULTS", "")
    if not os.path.exists(library):
        raise Failure(f"BRINCALDO_DISK_FAULTS names no library: {library!r}")
    return (f"env LD_PRELOAD={shlex.quote(library)} BRINCALDO_DISK_LOG={shlex.quote(pane.path('disk.log'))} "
            f"BRINCALDO_SYNC_GATE={shlex.quote(pane.path('gate'))} ASAN_OPTIONS=verify_asan_link_order=0")


def log(pane):
    try:
        with open(pane.path("disk.log")) as file:
            return file.read().split("\n")[:-1]
    except FileNotFoundError:
        return []


def save_over(pane, answer_row_text):
    """Saves as PARTIDA over the file there, with the new file's sync held
    until release() is called; gives the calls logged before the save."""
    open(pane.path("gate"), "w").close()
    before = len(log(pane))
    save_as(pane, "PARTIDA")
    wait_row(pane, 22, answer_row_text, "the question")
    pane.keys("s")
    pane.wait_for("the new file's sync", lambda: "sync file" in log(pane)[before:])
    return before


def release(pane):
    os.remove(pane.path("gate"))


def after_the_name_is_taken(calls):
    """The calls after the last that named the new file."""
    named = [i for i, call in enumerate(calls) if call in ("rename", "link")]
    if not named:
        raise Failure(f"the save named no file: {calls}")
    return calls[named[-1] + 1:]


def saves_in_order(pane, program):
    folder = in_new_folder(pane, "orden")
    saved = os.path.join(folder, "PARTIDA.brk")
    with open(saved, "wb") as file:
        file.write(OLD)
    marker = pane.print_marker("order")
    pane.run_program(program, before=logged_disk(pane))
    wait_for_program_screen(pane)
    play_two_moves(pane)
    question = 'El fichero "PARTIDA.brk" ya existe.'

    before = save_over(pane, question)
    release(pane)
    wait_row(pane, 22, "Partida grabada", "the end of the save")
    calls = log(pane)[before:]
    if "sync folder" not in after_the_name_is_taken(calls):
        raise Failure(f"the folder was not synced after the new file took its name: {calls}")
    with open(saved, "rb") as file:
        if file.read() == OLD:
            raise Failure("the save left the old file")
    pane.keys("Enter")
    wait_row(pane, 23, MENU_HINT, "the File menu after the save")
    pane.keys("Escape")
    wait_row(pane, 23, BAR_HINT, "the menu bar")

    # Another file takes the name while the save's own is held at its sync.
    save_over(pane, question)
    other = os.path.join(folder, "OTRA")
    with open(other, "wb") as file:
        file.write(OTHER)
    os.rename(other, saved)
    release(pane)
    wait_row(pane, 22, 'En el fichero "PARTIDA.brk" no se puede grabar', "the refusal")
    with open(saved, "rb") as file:
        if file.read() != OTHER:
            raise Failure("the save replaced a file put under the name after it looked")
    folder_holds(folder, ["PARTIDA.brk"])
    back_to_the_menu_bar(pane, "Space")
    quit_from_menu_bar(pane, program, marker)


if __name__ == "__main__":
    sys.exit(main("save-order", saves_in_order))
