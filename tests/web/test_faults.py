#!/usr/bin/python3
"""The web page when things go wrong, in a headless Chromium: a site whose
brincaldo.wasm is missing or cut short, the page opened as a file, and the
program stopped by an error, each said on the page with what the player can
do, the saved games still listed and downloadable; and the page's rough
edges: Caps Lock's own keyup, the list that keeps the keys, the empty list, a
refused name's blanks and the buttons' labels at 500 pixels.

Usage: test_faults.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77) where python3-websocket is missing.
import test_page
from test_page import browser, keys, press, scripted, wait_for_screen
from test_saves import drop_files, game_file, listed, message, store

FAILED = "document.getElementById('loading').classList.contains('failed')"


def said(page):
    return page.evaluate("document.getElementById('loading').innerText")


class BrokenSite(unittest.TestCase):
    """A copy of the site of each case's own, broken as the case says."""

    def site_with(self, break_it):
        folder = tempfile.mkdtemp(prefix="brincaldo-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        site = os.path.join(folder, "site")
        shutil.copytree(test_page.SITE, site)
        break_it(os.path.join(site, "brincaldo.wasm"))
        return site

    def assert_failed_load_keeps_the_saved_games(self, break_it):
        with browser.Browser(self.site_with(break_it)) as page:
            page.call("Page.navigate", url=page.url)
            page.wait_for(FAILED)
            text = said(page)
            self.assertIn("no se ha podido cargar", text)
            self.assertIn("Vuelve a cargar la página", text)
            # A game kept from before is listed and downloads, without the program.
            store(page, "vieja.brk", b"guardada")
            page.call("Page.reload")
            page.wait_for(FAILED + " && document.getElementById('saved').options[0].value === 'vieja.brk'")
            page.evaluate("document.getElementById('download').click()")
            page.wait_for("true")
            for _ in range(200):
                done = os.path.join(page.downloads, "vieja.brk")
                if os.path.exists(done) and os.path.getsize(done) == 8:
                    break
                page.evaluate("new Promise(r => setTimeout(r, 50))", await_promise=True)
            with open(done, "rb") as file:
                self.assertEqual(file.read(), b"guardada")
            # Files cannot be brought in without the game's rules, and the page says so.
            self.assertTrue(page.evaluate("document.getElementById('bring-in').disabled"))

    def test_a_missing_wasm_is_said_and_the_saved_games_stay(self):
        self.assert_failed_load_keeps_the_saved_games(os.remove)

    def test_a_wasm_cut_short_is_said_and_the_saved_games_stay(self):
        def cut(path):
            with open(path, "r+b") as file:
                file.truncate(os.path.getsize(path) // 2)
        self.assert_failed_load_keeps_the_saved_games(cut)

    def test_the_page_opened_as_a_file_says_to_serve_it(self):
        with browser.Browser(test_page.SITE) as page:
            page.call("Page.navigate", url="file://" + os.path.abspath(os.path.join(test_page.SITE, "index.html")))
            page.wait_for(FAILED)
            text = said(page)
            self.assertIn("file://", text)
            self.assertIn("http.server", text)


class Faults(test_page.PageCase):

    def setUp(self):
        super().setUp()
        self.page.call("Storage.clearDataForOrigin", origin=self.page.url.rstrip("/"), storageTypes="indexeddb")
        self.page.open()

    def test_the_program_stopped_by_an_error_says_so(self):
        self.page.wait_for_text("Salida")
        # A fault in what the program calls: the next frame throws through it.
        self.page.evaluate("Module.brincaldo.show = function () { throw new Error('prueba'); }")
        press(self.page, ["j"])
        self.page.wait_for(FAILED)
        self.assertIn("se ha parado por un error", said(self.page))
        self.assertFalse(self.page.evaluate("Module.brincaldo.takingKeys()"))

    def test_caps_lock_let_go_leaves_the_lamp_as_its_press_set_it(self):
        typed = keys("f", "l")
        press(self.page, typed)
        event = ("document.dispatchEvent(new KeyboardEvent('{}', {{key: 'CapsLock', code: 'CapsLock', "
                 "modifierCapsLock: {}}}))")
        self.page.evaluate(event.format("keydown", "true"))
        self.page.evaluate(event.format("keyup", "true"))
        self.page.wait_for_text("MAYUSCULA")
        # Turned off: Chromium's keyup still says on.
        self.page.evaluate(event.format("keydown", "false"))
        self.page.evaluate(event.format("keyup", "true"))
        wait_for_screen(self.page, scripted(self.folder, *typed, "caps-on", "+1", "caps-off", "+1"))

    def test_a_game_chosen_in_the_list_with_the_pointer_gives_the_keys_back(self):
        for name in ("uno", "dos"):
            drop_files(self.page, [(name + ".brk", game_file(self.folder, name))])
            self.page.wait_for(f"document.getElementById('file-message').textContent.indexOf('{name}') >= 0")
        x, y = self.page.evaluate("(function(){var s=document.getElementById('saved');s.scrollIntoView();"
                                  "var r=s.getBoundingClientRect();"
                                  "return [r.left + r.width / 2, r.top + r.height / 2];})()")
        self.page.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1, clickCount=1)
        self.page.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", buttons=0, clickCount=1)
        self.page.wait_for("document.activeElement === document.getElementById('saved')")
        # The popup's choice, as the browser reports it.
        self.page.evaluate("var s = document.getElementById('saved'); s.value = 'uno.brk';"
                           "s.dispatchEvent(new Event('change', {bubbles: true}))")
        press(self.page, ["j"])
        wait_for_screen(self.page, scripted(self.folder, "j"))

    def test_the_empty_list_says_so_and_a_refused_names_blanks_show(self):
        self.assertEqual(listed(self.page), [""])
        self.assertEqual(self.page.evaluate("document.getElementById('saved').options[0].textContent"), "ninguna")
        self.assertTrue(self.page.evaluate("document.getElementById('download').disabled"))
        drop_files(self.page, [("dos  b.brk", b"x")])
        self.page.wait_for("document.getElementById('file-message').textContent !== ''")
        self.assertIn("«dos  b.brk»", self.page.evaluate("document.getElementById('file-message').innerText"))
        self.assertIn("dos blancos seguidos", message(self.page))

    def test_at_500_pixels_each_control_keeps_its_label_on_one_line(self):
        self.page.call("Emulation.setDeviceMetricsOverride", width=500, height=700, deviceScaleFactor=1, mobile=False)
        try:
            heights = self.page.evaluate("""Array.from(document.querySelectorAll('#files > button, #files > .button'))
                .map(function (e) { return [e.textContent.trim(), e.getClientRects().length, e.getBoundingClientRect().height]; })""")
        finally:
            self.page.call("Emulation.clearDeviceMetricsOverride")
        for label, boxes, height in heights:
            self.assertEqual(boxes, 1, label)
            self.assertLess(height, 2 * 16, label)


if __name__ == "__main__":
    test_page.run_in_chromium(__doc__)
