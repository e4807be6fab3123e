#!/usr/bin/python3
"""The web page as a player who does not see it meets it, through a screen
reader: the screen's 25 rows as text in the accessibility tree, following the
screen, and a polite live region that says, key by key, what a seeing player
notices change: the item chosen, the cell under the cursor and what it holds,
the hole a peg can jump into, the move made and the pieces left, a message in
full, the end of the game; a key that changes nothing says nothing. Read
through the DevTools protocol's Accessibility domain in Chromium, and as the
page's text in Firefox. A whole game is won, saved under a name and read back
by ear.

Usage: test_reader.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or a browser or
python3-websocket is missing; in CI (CI=true) that is a failure.
"""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77), or fails it in CI, where python3-websocket is missing.
import test_page
from test_page import keys, press, scripted, whole_game

import firefox

CP437_LINES = range(0xB3, 0xDB)  # the line drawing of frames and grids
BLANKS = (0x00, 0x20, 0xFF)

# Key by key from the start: what the live region says after each, or None
# where the key changes nothing and says nothing.
FIRST_MOVES = [
    (None, "Juego"),
    ("j", "Seguir"),
    ("e", "Empezar. D4: ficha"),
    ("enter", "0. D4. Quedan: 32. D4: hueco"),
    ("up", "C4: ficha"),
    ("up", "B4: ficha"),
    ("space", "D4: hueco donde puede saltar la pieza de B4"),
    ("enter", "1. B4 - D4. Quedan: 31. D4: ficha"),
    ("up", "C4: hueco"),
    ("z", None),
    ("space", "En esa casilla no hay pieza. Pulsa una tecla para continuar:"),
    ("enter", "C4: hueco"),
]
WON = ("31. E1 - E3. Quedan: 1. E3: ficha. Enhorabuena: has terminado con éxito el brincaldo. "
       "Pulsa una tecla para continuar:")

SAID = "Module.probe.said"


def text_rows(cells):
    """The scripted machine's screen as the page's text keeps it: each row
    without its line drawing, its blanks collapsed, the empty ones left out."""
    rows = []
    for row in range(25):
        codes = cells[row * 160:(row + 1) * 160:2]
        text = "".join(" " if c in BLANKS or c in CP437_LINES else bytes([c]).decode("cp437") for c in codes)
        if text.split():
            rows.append(" ".join(text.split()))
    return rows


def said_count(page):
    return page.evaluate(f"{SAID}.length")


def press_and_hear(page, names, heard_before):
    """Presses the keys and waits until the live region has said one thing more."""
    press(page, names)
    page.wait_for(f"{SAID}.length > {heard_before}")
    return page.evaluate(f"{SAID}[{SAID}.length - 1]")


def walk_first_moves(test, page, live_region):
    """Presses FIRST_MOVES' keys one by one, each heard as the live region reads it: said once, or
    (None) not said at all, its silence shown by the next key's words coming next."""
    heard = 0
    for name, says in FIRST_MOVES:
        with test.subTest(key=name):
            if name is None:
                page.wait_for(f"{SAID}.length > 0")
            elif says is None:
                press(page, [name])
                continue
            else:
                press_and_hear(page, [name], heard)
            heard += 1
            test.assertEqual(said_count(page), heard)
            test.assertEqual(live_region(), says)


class AccessibilityTree:
    """The page's accessibility tree as Chromium gives it to screen readers."""

    def __init__(self, page):
        self.page = page
        page.call("Accessibility.enable")

    def nodes(self):
        nodes = self.page.call("Accessibility.getFullAXTree")["nodes"]
        return {node["nodeId"]: node for node in nodes}

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    def texts_under(self, nodes, node):
        """The static texts below a node, in order."""
        out = []
        for child in node.get("childIds", []):
            child_node = nodes.get(child)
            if child_node is None or child_node.get("ignored"):
                continue
            if child_node["role"]["value"] == "StaticText":
                out.append(self.name(child_node))
            else:
                out.extend(self.texts_under(nodes, child_node))
        return out

    def screen_rows(self):
        nodes = self.nodes()
        region = next(n for n in nodes.values()
                      if n["role"]["value"] == "region" and self.name(n) == "Texto de la pantalla")
        return self.texts_under(nodes, region)

    def live_region(self):
        """The polite live region beside the screen: its text."""
        nodes = self.nodes()
        backend = self.page.call("DOM.describeNode", objectId=self.page.call(
            "Runtime.evaluate", expression="document.getElementById('news')")["result"]["objectId"])["node"]
        node = next(n for n in nodes.values() if n.get("backendDOMNodeId") == backend["backendNodeId"])
        live = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        if live.get("live") != "polite":
            raise AssertionError(f"the news region is not a polite live region: {live}")
        return " ".join(self.texts_under(nodes, node)).replace("\u00a0", "").strip()


class Chromium(test_page.PageCase):
    def setUp(self):
        super().setUp()
        self.tree = AccessibilityTree(self.page)

    def test_the_screens_rows_are_text_in_the_accessibility_tree_and_follow_the_screen(self):
        self.page.wait_for_text("Salida")
        self.assertEqual(self.tree.screen_rows(), text_rows(scripted(self.folder)))
        self.assertIn("Salida Explica Juego Fichero Opciones", self.tree.screen_rows())
        moves = keys("j", "e", "enter", "up", "up", "space", "enter")
        press(self.page, moves)
        self.page.wait_for_text("1. B4 - D4")
        self.page.wait_for(f"{SAID}.length >= 5")
        # The clock runs on the page as it will: its minutes and seconds aside,
        # every row is the scripted machine's.
        def without_clock(rows):
            return [re.sub(r"\b\d+ : \d+\b", "m : s", row) for row in rows]
        rows = self.tree.screen_rows()
        self.assertEqual(without_clock(rows), without_clock(text_rows(scripted(self.folder, *moves))))
        self.assertTrue(any(row.startswith("1. B4 - D4") for row in rows), rows)

    def test_the_live_region_says_key_by_key_what_changed_and_nothing_for_a_key_that_changes_nothing(self):
        self.page.wait_for_text("Salida")
        walk_first_moves(self, self.page, self.tree.live_region)

    def test_a_whole_game_is_won_saved_under_a_name_and_read_back_by_ear(self):
        self.page.wait_for_text("Salida")
        press(self.page, whole_game())
        self.page.wait_for(f"{SAID}[{SAID}.length - 1].indexOf('Enhorabuena') >= 0")
        self.assertEqual(self.tree.live_region(), WON)

        def hear(names, wanted):
            """The live region once it has said the words wanted, after the keys."""
            before = said_count(self.page)
            press(self.page, keys(*names))
            self.page.wait_for(f"{SAID}.slice({before}).some(function (s) {{ return s.indexOf({wanted!r}) >= 0; }})")
            return self.tree.live_region()

        self.page.evaluate(f"{SAID}.length = 0")  # it keeps the last hundred
        self.assertEqual(hear(["enter"], "Juego"), "Juego")
        self.assertEqual(hear(["f", "g"], "Escribe el nombre"),
                         "Grabar. Escribe el nombre del fichero: Vacío. Cursor al final. Insertar. minúscula")
        self.assertEqual(hear(["z"], "z"), "z")
        self.assertIn("Partida grabada. Pulsa una tecla para continuar:", hear(["orro", "enter"], "Partida grabada"))
        self.assertEqual(hear(["enter", "l"], "zorro"), "Leer. Escribe el nombre del fichero: zorro. Cursor sobre: z. "
                                                        "Insertar. minúscula")
        self.assertIn("Partida leída. Pulsa una tecla para continuar:", hear(["enter"], "Partida leída"))
        # The game read back, move by move by hand.
        hear(["enter", "esc", "j", "r", "m"], "Posición inicial")
        self.assertEqual(hear(["s"], "0. D4"),
                         "0. D4. Quedan: 32. D4: hueco. A: anterior movimiento. S: siguiente movimiento")
        self.assertEqual(hear(["s"], "1. B4 - D4"), "1. B4 - D4. Quedan: 31. D4: ficha")


class Firefox(unittest.TestCase):
    """The same words as the page's own text, in Firefox."""

    @classmethod
    def setUpClass(cls):
        if firefox.FIREFOX is None:
            if os.environ.get("CI") == "true":
                raise AssertionError("firefox-esr is not installed, and CI runs the web tests")
            raise unittest.SkipTest("firefox-esr is not installed")
        cls.page = firefox.Firefox(test_page.SITE)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def setUp(self):
        self.page.open()

    def news(self):
        return self.page.evaluate("document.getElementById('news').textContent").replace("\u00a0", "")

    def test_the_live_region_and_the_rows_say_the_items_the_cells_a_move_a_message_and_the_end(self):
        self.page.wait_for_text("Salida")
        self.assertEqual(self.page.evaluate("document.getElementById('news').getAttribute('aria-live')"), "polite")
        walk_first_moves(self, self.page, self.news)
        rows = self.page.evaluate("Array.from(document.getElementById('screen-text').children)"
                                  ".map(function (row) { return row.textContent; })")
        self.assertEqual(len(rows), 25)
        self.assertTrue(any(" ".join(row.split()).startswith("1. B4 - D4") for row in rows), rows)
        self.page.open()
        press(self.page, whole_game())
        self.page.wait_for(f"{SAID}[{SAID}.length - 1].indexOf('Enhorabuena') >= 0", timeout=60)
        self.assertEqual(self.news(), WON)


if __name__ == "__main__":
    test_page.run_in_chromium(__doc__)
