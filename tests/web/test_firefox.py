#!/usr/bin/python3
"""The web page's main cases in a headless Firefox (firefox.py, WebDriver
BiDi), its screens held to the scripted machine's for the same keys: the
first screen, a game's first moves, Alt with a letter and Alt alone, a save
kept across a reload and played offline, the browser asked to keep the saves
(Firefox removes them under storage pressure otherwise), files brought in and
files that hold no game refused, a site whose brincaldo.wasm is missing, and
every beep heard at its length, the context awake past the output's latency.

Usage: test_firefox.py SITE_FOLDER SCRIPTED_SCREEN [apart]
With "apart", the beeps' case alone, which exits 77 (skipped) where this
Firefox has no sound output (pulseaudio is not installed), so that ctest
names its skip; without, every other case. Exits 77 (skipped) when the site
is not built, or Firefox or python3-websocket is missing; in CI (CI=true)
that is a failure.
"""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import test_page
import test_sound
from test_page import GAME, keys, press, scripted, wait_for_screen
from test_saves import answer_question, drop_files, game_file, message, persistence_answered

try:
    import firefox
except ImportError:
    firefox = None  # without python3-websocket, which test_page names

ALT = "\ue00a"
SOUND_CASE = "test_every_beep_is_scheduled_and_heard_at_its_length"


class Firefox(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.page = firefox.Firefox(test_page.SITE)
        cls.page.preload(test_sound.meter_source())

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def setUp(self):
        self.page.open()
        self.folder = test_page.temporary_folder(self)

    def test_the_first_screen_and_a_games_first_moves_are_the_scripted_machines(self):
        self.page.wait_for_text("Salida")
        wait_for_screen(self.page, scripted(self.folder))
        press(self.page, GAME)
        wait_for_screen(self.page, scripted(self.folder, *GAME, "+2500"))

    def test_alt_with_a_letter_reaches_the_game_and_alt_alone_leaves_it_the_next_letter(self):
        self.page.wait_for_text("Salida")
        self.page.evaluate("window.altKeys = []; ['keydown', 'keyup'].forEach(function (type) {"
                           "  window.addEventListener(type, function (e) {"
                           "    if (e.key === 'Alt') altKeys.push(type + ' ' + e.defaultPrevented); }); })")
        # Alt+J, refused at the menu bar as on the PC.
        press(self.page, ["alt+j"])
        wait_for_screen(self.page, scripted(self.folder, "alt+j"))
        # Alt pressed and let go alone, then J: the game's menu, not the browser's.
        self.page.keys([{"type": "keyDown", "value": ALT}, {"type": "keyUp", "value": ALT}])
        press(self.page, ["j"])
        wait_for_screen(self.page, scripted(self.folder, "alt+j", "j"))
        self.assertEqual(self.page.evaluate("altKeys"), ["keydown true", "keyup true"] * 2)

    def test_a_save_survives_a_reload_with_the_server_stopped_too(self):
        name = "zorro"
        saved = GAME + keys("esc", "f", "g", name, "enter")
        loaded = keys("f", "l", name, "enter", "j", "s")
        scripted(self.folder, *saved)
        # A browser and a server of its own, which the test stops.
        with firefox.Firefox(test_page.SITE) as page:
            page.open()
            saves = page.evaluate("Module.probe.writes")
            press(page, saved)
            page.wait_for_text("Partida grabada")
            page.wait_for(f"Module.probe.writes > {saves}")
            page.reload()
            press(page, loaded)
            wait_for_screen(page, scripted(self.folder, *loaded))
            self.assertTrue(page.evaluate("navigator.serviceWorker.controller !== null"))

            page.wait_for("navigator.serviceWorker.controller !== null", timeout=30)
            page.server.shutdown()
            page.server.server_close()
            page.reload()
            press(page, loaded)
            wait_for_screen(page, scripted(self.folder, *loaded))
            self.assertTrue(page.evaluate("navigator.serviceWorker.controller !== null"))

    def test_every_beep_is_scheduled_and_heard_at_its_length(self):
        self.page.wait_for_text("Salida")
        press(self.page, ["esc", "n"])  # a gesture, which sound waits for
        runs = self.page.evaluate("""Promise.race([new AudioContext().resume().then(function () { return true; }),
                                                   new Promise(function (resolve) { setTimeout(resolve, 5000, false); })])""",
                                  await_promise=True)
        if not runs:
            self.skipTest("this Firefox has no sound output: its audio contexts never run")
        log = test_sound.refused_beeps(self.page, test_sound.BEEPS)
        test_sound.check(self, log)

    def test_files_brought_in_are_refused_renamed_or_asked_about_and_kept(self):
        one, other = game_file(self.folder, "uno"), game_file(self.folder, "otra", GAME[:7])
        drop_files(self.page, [("igual.brk", one), ("nombrelargo.brk", one), ("MAYUS.BRK", other),
                               ("texto.brk", b"Brincaldo es un juego\n")])
        self.page.wait_for("document.getElementById('file-message').textContent.split('\\n').length === 4")
        lines = message(self.page).split("\n")
        self.assertIn("Traído", lines[0])
        self.assertIn("no se ha traído", lines[1])
        self.assertIn("como «MAYUS.brk»", lines[2])
        self.assertIn("«texto.brk» no se ha traído: no contiene una partida.", lines[3])
        drop_files(self.page, [("igual.brk", other)])
        self.assertIn("¿Grabo sobre él?", answer_question(self.page, yes=False))
        self.page.wait_for("document.getElementById('file-message').textContent.indexOf('se queda') >= 0")
        self.page.reload()
        listed = self.page.evaluate("Array.from(document.getElementById('saved').options).map(o => o.value)")
        self.assertIn("MAYUS.brk", listed)
        self.assertFalse([name for name in listed if name.startswith("nombrelargo") or name == "MAYUS.BRK"])
        self.assertEqual(self.page.evaluate("Array.from(savedGames.bytes('igual.brk'))"), list(one))
        self.assertNotIn("texto.brk", listed)

    def test_the_first_game_kept_asks_the_browser_to_keep_the_saves_and_a_refusal_is_said(self):
        with firefox.Firefox(test_page.SITE) as page:
            page.preload(persistence_answered(False))
            page.open()
            press(page, GAME + keys("esc", "f", "g", "guardada", "enter"))
            page.wait_for_text("Partida grabada")
            page.wait_for("persistAsked === 1")
            page.wait_for("document.getElementById('notices').textContent.indexOf('puede borrarlas') >= 0")

    def test_a_missing_wasm_is_said_on_the_page(self):
        folder = tempfile.mkdtemp(prefix="brincaldo-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        site = os.path.join(folder, "site")
        shutil.copytree(test_page.SITE, site)
        os.remove(os.path.join(site, "brincaldo.wasm"))
        with firefox.Firefox(site) as page:
            page.call("browsingContext.navigate", context=page.context, url=page.url, wait="complete")
            page.wait_for("document.getElementById('loading').classList.contains('failed')")
            self.assertIn("no se ha podido cargar", page.evaluate("document.getElementById('loading').textContent"))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    test_page.SITE, test_page.SCRIPTED = sys.argv[1], sys.argv[2]
    test_page.check_site_and_browser(test_page.SITE, "firefox-esr", firefox is not None and firefox.FIREFOX)
    test_page.run_cases(Firefox, SOUND_CASE)
