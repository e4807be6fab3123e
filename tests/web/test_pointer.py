#!/usr/bin/python3
"""The web page played by pointing, in a headless Chromium: clicks of the
mouse and taps of a touch screen at the cells' centres as the canvas shows
them, the wheel, and the phone's keyboard through the page's hidden input,
its screens held to the scripted machine's for the keys the clicks stand for;
and the key buffer they share with the keys.

Usage: test_pointer.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77), or fails it in CI, where python3-websocket is missing.
import test_page
from test_page import browser
from test_page import clock_shown, find, keys, scripted, wait_for_screen

sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import terminal  # noqa: E402  (the winning game's jumps)


def board_cells(page):
    """The screen cell of each board cell (row, column), from the board's
    labels as the screen shows them: the column numbers above, the row
    letters on the left."""
    label_row, one = find(page, "1   2   3   4   5   6   7")
    rows = page.rows()
    columns = [rows[label_row].index(str(k + 1)) for k in range(7)]
    letter_col = next(rows[r].index("A") for r in range(label_row + 1, 25) if "A" in rows[r][:one])
    screen_rows = [next(r for r in range(label_row + 1, 25) if rows[r][letter_col] == chr(ord("A") + k))
                   for k in range(7)]
    return lambda row, col: (screen_rows[row], columns[col])


def wait_for_pegs_left(page, count, timeout=20):
    """Waits until the pieces panel says so many pegs are left."""
    deadline = time.monotonic() + timeout
    while not any(re.search(rf"Quedan:\s+{count}\b", row) for row in page.rows()):
        if time.monotonic() > deadline:
            raise AssertionError(f"not {count} pegs left:\n{page.screen_text()}")
        time.sleep(0.02)


def typed_by_phone(page, text):
    """Text committed by the phone's keyboard into what has the focus."""
    page.call("Input.insertText", text=text)


class Pointer(test_page.PageCase):
    def setUp(self):
        self.page.call("Emulation.clearDeviceMetricsOverride")
        super().setUp()
        self.page.wait_for_text("Salida")

    def focused(self):
        return self.page.evaluate("document.activeElement.id")

    def test_a_whole_game_by_clicks_and_taps_saved_with_a_name_typed_on_the_phones_keyboard(self):
        page = self.page
        page.click(*find(page, "Juego", 2))
        page.tap(*find(page, "Empezar", 4))
        page.wait_for_text("Movimiento cero")
        cell = board_cells(page)
        page.tap(*cell(3, 3))
        page.wait_for_text("CURSOR: elige casilla")
        # A peg and its destination, by the mouse and by a finger in turn,
        # but for the last capture.
        jumps = terminal.WINNING_JUMPS
        for n, (from_row, from_col, to_row, to_col) in enumerate(jumps[:-1]):
            point = page.click if n % 2 == 0 else page.tap
            point(*cell(from_row, from_col))
            point(*cell(to_row, to_col))
        # The same screen as the game's keys give on the scripted machine, in as long.
        names = {"Up": "up", "Down": "down", "Left": "left", "Right": "right", "Enter": "enter", "Space": "space"}
        moves = ["j", "e"] + [names[k] for k in terminal.winning_game_keys()]
        before_last = [i for i, k in enumerate(moves) if k == "enter"][-2] + 1
        wait_for_pegs_left(page, 2)
        minutes, seconds = clock_shown(page.rows())
        played = (minutes * 60 + seconds) * 1000 + 500
        wait_for_screen(page, scripted(self.folder, *moves[:before_last - 1], f"+{played}",
                                       moves[before_last - 1]))

        # Saved from the file menu, the name typed on the phone's keyboard,
        # which a tap on the name's line opens.
        page.tap(*find(page, "ESC", 22))
        page.tap(*find(page, "Fichero", 2))
        page.tap(*find(page, "Grabar", 4))
        page.wait_for_text("Escribe el nombre")
        self.assertNotEqual(self.focused(), "typing")
        cursor_row = test_page.scripted_cursor(self.folder, *moves[:before_last], "esc", "f", "g")[0]
        page.tap(cursor_row, 40)
        self.assertEqual(self.focused(), "typing")
        typed_by_phone(page, "tocada")
        page.wait_for_text("tocada")
        saves = page.evaluate("Module.probe.writes")
        page.tap(*find(page, "ENTER", 23))
        page.wait_for_text("Partida grabada")
        page.wait_for(f"Module.probe.writes > {saves}")
        # The keyboard closes once the program waits for no text: after the
        # tap that goes on.
        page.tap(12, 40)
        page.wait_for("document.activeElement.id !== 'typing'")

        # The game goes on to its end.
        page.tap(*find(page, "ESC", 23))
        page.wait_for_text("IZQUIERDA, DERECHA")
        page.tap(*find(page, "Juego", 2))
        page.tap(*find(page, "Seguir", 4))
        page.wait_for_text("CURSOR: elige casilla")
        from_row, from_col, to_row, to_col = jumps[-1]
        page.tap(*cell(from_row, from_col))
        page.tap(*cell(to_row, to_col))
        page.wait_for_text("Enhorabuena")

        # The file holds the game as it was saved: read by the scripted
        # machine, it shows what the page shows when it reads it back.
        saved = bytes(page.evaluate("Array.from(Module.FS.readFile('/brincaldo/tocada.brk'))"))
        self.assertEqual(len(saved), 81)
        reader = test_page.temporary_folder(self)
        with open(os.path.join(reader, "tocada.brk"), "wb") as file:
            file.write(saved)
        page.reload()
        loaded = keys("f", "l", "tocada", "enter", "enter", "esc", "j", "s")
        test_page.press(page, loaded)
        wait_for_screen(page, scripted(reader, *loaded))

    def test_the_phones_keyboard_types_composed_characters_once_and_deletes_and_ends_by_its_input(self):
        page = self.page
        page.tap(*find(page, "Fichero", 2))
        page.tap(*find(page, "Leer", 4))
        row, _ = test_page.scripted_cursor(self.folder, "f", "l")
        page.wait_for_text("ESC")
        page.tap(row, 40)
        self.assertEqual(self.focused(), "typing")
        # ñ composed from n and a tilde, then committed: one key, ñ.
        page.call("Input.imeSetComposition", text="n", selectionStart=1, selectionEnd=1)
        page.call("Input.imeSetComposition", text="ñ", selectionStart=1, selectionEnd=1)
        page.call("Input.insertText", text="ñ")
        typed_by_phone(page, "ab")
        wait_for_screen(page, scripted(self.folder, *keys("f", "l", "ñ", "a", "b")))
        # A phone's Backspace and Enter reach the page as the input's edits.
        for kind in ("deleteContentBackward", "insertLineBreak"):
            page.evaluate(f"document.getElementById('typing').dispatchEvent(new InputEvent('beforeinput', "
                          f"{{inputType: '{kind}', cancelable: true, bubbles: true}}))")
        wait_for_screen(page, scripted(self.folder, *keys("f", "l", "ñ", "a", "b"), "8", "enter"))
        self.assertEqual(page.evaluate("document.getElementById('typing').value"), "")

    def test_a_tap_off_the_cursors_line_and_a_mouse_click_leave_the_phones_keyboard_closed(self):
        page = self.page
        page.tap(*find(page, "Fichero", 2))
        page.tap(*find(page, "Leer", 4))
        row, _ = test_page.scripted_cursor(self.folder, "f", "l")
        page.wait_for_text("ESC")
        page.click(row, 40)
        self.assertNotEqual(self.focused(), "typing")
        page.tap(row, 40)
        self.assertEqual(self.focused(), "typing")
        page.tap(row - 3, 40)
        self.assertNotEqual(self.focused(), "typing")

    def test_the_right_button_the_middle_and_the_wheel_at_every_scale(self):
        page = self.page
        for width, height, ratio in ((800, 600, 1), (1600, 1100, 1), (900, 700, 2)):
            page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=ratio, mobile=False)
            page.reload()
            page.wait_for_text("Salida")
            juego = find(page, "Juego", 2)
            # The wheel over the bar moves its selection, a notch a step.
            # (The protocol's deltas are in device pixels.)
            page.wheel(*juego, 48 * ratio)
            wait_for_screen(page, scripted(self.folder, "right"))
            page.wheel(*juego, -96 * ratio)
            wait_for_screen(page, scripted(self.folder, "right", "left", "left"))
            # The right and middle buttons choose nothing; the left chooses.
            page.click(*juego, "right")
            page.click(*juego, "middle")
            page.click(*juego)
            wait_for_screen(page, scripted(self.folder, "right", "left", "left", "j"))
            # Off the canvas, nothing; on the item below, the item.
            empezar = find(page, "Empezar", 4)
            page.call("Input.dispatchMouseEvent", type="mousePressed", x=2, y=2, button="left", buttons=1,
                      clickCount=1)
            page.call("Input.dispatchMouseEvent", type="mouseReleased", x=2, y=2, button="left", buttons=0,
                      clickCount=1)
            page.click(*empezar)
            wait_for_screen(page, scripted(self.folder, "right", "left", "left", "j", "e"))
        page.call("Emulation.clearDeviceMetricsOverride")

    def test_a_full_key_buffer_drops_a_whole_key_never_half_of_one(self):
        page = self.page
        # A letter and eight arrows while the program sleeps: seventeen bytes
        # for the sixteen of the buffer. The last arrow is dropped whole, so
        # the J typed next is a J, not that arrow's scan code.
        page.evaluate("(function () { function down(key) { document.dispatchEvent(new KeyboardEvent('keydown', "
                      "{key: key, code: key === 'x' ? 'KeyX' : key})); } "
                      "down('x'); for (var i = 0; i < 8; i++) down('ArrowRight'); })()")
        test_page.press(page, ["j"])
        wait_for_screen(page, scripted(self.folder, "x", *["right"] * 7, "j"))

    def test_once_the_program_has_given_the_screen_back_no_pointer_event_reaches_it(self):
        page = self.page
        page.tap(*find(page, "Salida", 2))
        page.tap(*find(page, "ENTER", 23))
        page.wait_for("Module.brincaldo.finished")
        # The page hands nothing over by then; nor would the program take it.
        self.assertEqual(page.evaluate("Module._web_pointer(0, 1, 10, 10, 720, 400)") & 1, 0)

if __name__ == "__main__":
    test_page.run_in_chromium(__doc__)
