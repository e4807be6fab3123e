"""A signal that ends the program ends it at once, with the terminal given
back, even while the program works without waiting for a key: here a save
whose disk takes minutes to sync (tests/terminal/disk_faults.cpp), ended by
Ctrl-C and by SIGTERM in the middle of it."""

import os
import signal
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from test_file_faults import in_new_folder, save_as, wait_message_shown
from test_game_file import keys, play_two_moves
from tmux_pane import Failure, check_terminal_given_back, child_running, main, wait_for_program_screen

# Far longer than the test may take: the program must not wait for it.
ENDLESS_FSYNC_MS = 600_000


def endless_disk():
    library = os.environ["BRINCALDO_DISK_FAULTS"]
    return (f"env LD_PRELOAD={library} BRINCALDO_SLOW_FSYNC_MS={ENDLESS_FSYNC_MS} "
            "ASAN_OPTIONS=verify_asan_link_order=0")


def ended_while_saving(pane, program):
    for tag, sig in (("ctrl-c", signal.SIGINT), ("term", signal.SIGTERM)):
        pane.type_line("clear")
        folder = in_new_folder(pane, tag)
        marker = pane.print_marker(tag)
        pid = pane.run_program(program, before=endless_disk())
        try:
            wait_for_program_screen(pane)
            play_two_moves(pane)
            save_as(pane, "PARTIDA")
            pane.wait_for("the save to begin", lambda: wait_message_shown(pane, "PARTIDA.brk"))
            if sig == signal.SIGINT:
                pane.keys("C-c")  # through the terminal, as a user would
            else:
                os.kill(pid, sig)
            check_terminal_given_back(pane, program, marker, status=128 + sig)
        finally:
            if child_running(pane.shell_pid, program) == pid:
                os.kill(pid, signal.SIGKILL)
        if "PARTIDA.brk" in os.listdir(folder):
            raise Failure("a save cut short gave the name a file")


if __name__ == "__main__":
    sys.exit(main("busy-signals", ended_while_saving))
