#!/usr/bin/python3
"""The page's own parts as players use them, in a headless Chromium: its
controls by Tab and the keyboard, the settings a player sets (forced colours,
less motion), a finger's taps through the protocol's touch emulation, the
layout before the scripts run, the phone's keyboard over the page, and
axe-core's rules on the page in each kind of screen.

Usage: test_page_parts.py SITE_FOLDER SCRIPTED_SCREEN AXE_SCRIPT [apart]
AXE_SCRIPT is axe-core's axe.min.js (from npm; .ci/run installs it). With
"apart", the axe case alone, a test of its own: without axe-core it is
skipped (77), and fails in CI (CI=true); without "apart", every other case.
Exits 77 (skipped) when the site, chromium or python3-websocket is missing;
in CI that is a failure.
"""
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import test_page
from test_page import find, keys, press, scripted, wait_for_screen

AXE = None

def choose_saved(page, name):
    """The saved game chosen in the list beside the screen, once it is there."""
    page.wait_for(f"Array.from(document.getElementById('saved').options).some(o => o.value === '{name}.brk')")
    page.evaluate(f"document.getElementById('saved').value = '{name}.brk'")


AXE_CASE = "test_axe_finds_no_violation_in_the_menu_play_a_message_the_name_editor_and_the_question"


class PageParts(test_page.PageCase):
    def setUp(self):
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setEmulatedMedia", media="", features=[])
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        super().setUp()
        self.page.wait_for_text("Salida")

    def tab(self):
        self.page.key("Tab", "Tab", "", 0, 9)
        return self.page.evaluate("document.activeElement.id")

    # The page's controls by the keyboard.

    def test_tab_reaches_the_screen_with_its_focus_shown_and_traer_partidas_which_enter_and_space_open(self):
        page = self.page
        reached = [self.tab() for _ in range(12)]
        self.assertIn("screen", reached)
        self.assertIn("bring-in", reached)
        self.assertNotIn("typing", reached)
        # The screen, reached by Tab, shows that it has the focus.
        while self.tab() != "screen":
            pass
        self.assertTrue(page.evaluate("document.getElementById('screen').matches(':focus-visible')"))
        self.assertEqual(page.evaluate("getComputedStyle(document.getElementById('screen')).outlineStyle"), "solid")
        # Traer partidas opens the browser's file picker for Enter and for Space.
        page.call("Page.setInterceptFileChooserDialog", enabled=True)
        try:
            for key, code, text, vk in (("Enter", "Enter", "\r", 13), (" ", "Space", " ", 32)):
                while self.tab() != "bring-in":
                    pass
                page.events.clear()
                page.key(key, code, text, 0, vk)
                deadline = time.monotonic() + 20
                opened = []
                while not opened and time.monotonic() < deadline:
                    page.evaluate("new Promise(function (resolve) { setTimeout(resolve, 20); })", await_promise=True)
                    opened = [e for e in page.events if e.get("method") == "Page.fileChooserOpened"]
                self.assertEqual(len(opened), 1, key)
                self.assertEqual(opened[0]["params"]["mode"], "selectMultiple")
        finally:
            page.call("Page.setInterceptFileChooserDialog", enabled=False)

    def test_the_question_before_borrar_is_a_dialog_named_by_its_question(self):
        page = self.page
        saved = test_page.GAME + keys("esc", "f", "g", "borrable", "enter")
        press(page, saved)
        page.wait_for_text("Partida grabada")
        choose_saved(page, "borrable")
        page.evaluate("document.getElementById('remove').click()")
        page.wait_for("document.getElementById('file-question').open")
        page.call("Accessibility.enable")
        document = page.call("DOM.getDocument")
        node = page.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#file-question")
        tree = page.call("Accessibility.getPartialAXTree", nodeId=node["nodeId"], fetchRelatives=False)
        dialog = tree["nodes"][0]
        self.assertEqual(dialog["role"]["value"], "dialog")
        self.assertIn("borrable", dialog["name"]["value"])
        self.assertEqual(dialog["name"]["value"], page.evaluate("document.getElementById('file-question-text').textContent"))
        page.evaluate("document.getElementById('file-no').click()")

    # The settings a player sets.

    def test_forced_colours_keep_the_cursors_colour_and_less_motion_stills_the_cursor_and_the_notice(self):
        page = self.page
        press(page, keys("f", "l"))
        page.wait_for("!document.getElementById('cursor').hidden")
        cursor = "getComputedStyle(document.getElementById('cursor'))"
        own = page.evaluate(f"{cursor}.backgroundColor")
        self.assertNotEqual(own, "rgb(0, 0, 0)")
        page.call("Emulation.setEmulatedMedia", media="", features=[{"name": "forced-colors", "value": "active"}])
        self.assertTrue(page.evaluate("matchMedia('(forced-colors: active)').matches"))
        self.assertEqual(page.evaluate(f"{cursor}.backgroundColor"), own)
        page.call("Emulation.setEmulatedMedia", media="",
                  features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
        self.assertEqual(page.evaluate(f"{cursor}.animationName"), "none")
        self.assertEqual(page.evaluate(f"{cursor}.opacity"), "1")
        self.assertEqual(page.evaluate("getComputedStyle(document.getElementById('loading')).animationName"), "none")
        page.call("Emulation.setEmulatedMedia", media="", features=[])
        self.assertEqual(page.evaluate(f"{cursor}.animationName"), "blink")

    # A finger.

    def touch(self, kind, row=None, col=None, dx=0):
        points = []
        if row is not None:
            x, y = self.page.cell_centre(row, col)
            points = [dict(x=x + dx, y=y)]
        self.page.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def lift_any_finger(self):
        """A finger left down by a failed case would hold the next one's."""
        try:
            self.touch("touchCancel")
        except RuntimeError:
            pass

    def test_a_tap_acts_when_the_finger_lifts_where_it_went_down_and_sliding_off_cancels_it(self):
        page = self.page
        self.addCleanup(self.lift_any_finger)
        juego = find(page, "Juego", 2)
        # A finger resting on Juego opens nothing: the F typed meanwhile
        # opens Fichero, as on the bar; slid off, it lifts with nothing done.
        self.touch("touchStart", *juego)
        press(page, ["f"])
        wait_for_screen(page, scripted(self.folder, "f"))
        self.touch("touchMove", *juego, dx=40)
        self.touch("touchEnd")
        press(page, ["esc"])
        wait_for_screen(page, scripted(self.folder, "f", "esc"))
        # A finger that trembles a little, and lifts a few pixels off, taps
        # where it went down; the press came only as it lifted.
        self.touch("touchStart", *juego)
        self.touch("touchMove", *juego, dx=4)
        self.assertIsNone(page.evaluate("Module.probe.lastPointerAt"))
        self.touch("touchEnd")
        wait_for_screen(page, scripted(self.folder, "f", "esc", "j"))
        # The whole of a key's hint answers, its word too: "ESC: menú" ends
        # the menu, tapped on the word's last letter.
        row, col = find(page, "ESC: anula", 23)
        page.tap(row, col + len("ESC: anul"))
        wait_for_screen(page, scripted(self.folder, "f", "esc", "j", "esc"))

    def test_in_play_a_tap_on_the_word_of_p_pausa_pauses_on_a_phone_held_upright(self):
        page = self.page
        page.call("Emulation.setDeviceMetricsOverride", width=360, height=740, deviceScaleFactor=3, mobile=True)
        page.reload()
        press(page, keys("j", "e", "enter"))
        row, col = find(page, "P: pausa", 22)
        page.tap(row, col + len("P: paus"))
        # (The paused board's colours are drawn at random.)
        page.wait_for_text("situación de PAUSA")

    def test_the_phones_keyboard_leaves_the_cursors_line_in_view(self):
        page = self.page
        page.call("Emulation.setDeviceMetricsOverride", width=800, height=360, deviceScaleFactor=2, mobile=True)
        page.reload()
        press(page, keys("f", "l"))
        page.wait_for("!document.getElementById('cursor').hidden")
        row, _ = test_page.scripted_cursor(self.folder, "f", "l")
        page.tap(row, 5)
        page.wait_for("document.activeElement.id === 'typing'")
        # The keyboard takes the bottom 200 pixels: the visual viewport is
        # what is left above it (the protocol has no keyboard to show).
        page.evaluate("Object.defineProperty(visualViewport, 'height', {value: 160, configurable: true}); "
                      "visualViewport.dispatchEvent(new Event('resize'))")
        page.wait_for("(function (r) { return r.top >= visualViewport.offsetTop && "
                      "r.bottom <= visualViewport.offsetTop + visualViewport.height; })"
                      "(document.getElementById('cursor').getBoundingClientRect())")
        self.assertGreater(page.evaluate("scrollY"), 0)
        # The keyboard gone with the text, the room made for it goes.
        press(page, ["esc"])
        page.wait_for("document.activeElement.id !== 'typing' && document.body.style.paddingBottom === ''")

    # The layout.

    def test_the_layout_before_the_scripts_run_is_the_one_they_make(self):
        page = self.page
        # A phone upright (Lighthouse's), a small one upright, one sideways
        # 360 pixels tall, a tablet upright, a desktop window.
        for width, height, ratio, mobile in ((412, 823, 1.75, True), (360, 740, 3, True), (800, 360, 2, True),
                                             (768, 1024, 2, True), (1350, 940, 1, False)):
            page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                      mobile=mobile)
            page.call("Emulation.setTouchEmulationEnabled", enabled=mobile)
            page.reload()
            # The screen as the style sheet alone lays it out, and as page.js does.
            before, after = page.evaluate("""(function () {
                var display = document.getElementById('display'), lines = document.getElementById('keys');
                function where() { var r = lines.getBoundingClientRect(), s = display.getBoundingClientRect();
                                   return [s.left, s.width, s.height, r.top]; }
                var kept = display.getAttribute('style');
                display.removeAttribute('style');
                var before = where();
                display.setAttribute('style', kept);
                return [before, where()];
            })()""")
            size = f"{width}x{height}"
            for got, want in zip(before, after):
                # Within a tenth of the height of the window (the room for a
                # whole scale), less than Lighthouse's 0.1 of shift.
                self.assertLess(abs(got - want), 0.05 * height, f"{size}: {before} before page.js, {after} after")
            # The screen fills the window's width upright and its height sideways.
            self.assertGreaterEqual(after[1], 0.9 * min(width, height * 1.8), size)
            # Only a phone held upright is told to turn.
            told = page.evaluate("getComputedStyle(document.getElementById('turn')).display !== 'none'")
            self.assertEqual(told, mobile and width < 600 and height > width, size)

    # axe-core's rules.

    def axe(self, what):
        page = self.page
        if not os.path.exists(AXE):
            missing = f"no axe-core at {AXE} (npm install --no-save --prefix build-axe axe-core)"
            if os.environ.get("CI") == "true":
                self.fail(f"{missing}, and CI runs the axe case")
            self.skipTest(missing)
        if not page.evaluate("typeof axe !== 'undefined'"):
            with open(AXE) as script:
                page.evaluate(script.read())
        found = page.evaluate("axe.run(document, {resultTypes: ['violations']}).then(function (r) { "
                              "return r.violations.map(function (v) { return {id: v.id, help: v.help, "
                              "nodes: v.nodes.map(function (n) { return n.target.join(' '); })}; }); })",
                              await_promise=True)
        self.assertEqual(found, [], f"{what}: {json.dumps(found, ensure_ascii=False, indent=1)}")

    def test_axe_finds_no_violation_in_the_menu_play_a_message_the_name_editor_and_the_question(self):
        page = self.page
        self.axe("the menu bar")
        press(page, keys("j", "e", "enter"))
        page.wait_for_text("CURSOR: elige casilla")
        self.axe("play")
        press(page, keys("esc", "f", "g"))
        page.wait_for_text("Escribe el nombre")
        self.axe("the name editor")
        page.reload()
        press(page, keys("f", "g"))
        page.wait_for_text("ESPACIO")
        self.axe("a message")
        page.reload()
        press(page, test_page.GAME + keys("esc", "f", "g", "otra", "enter"))
        choose_saved(page, "otra")
        page.evaluate("document.getElementById('remove').click()")
        page.wait_for("document.getElementById('file-question').open")
        self.axe("the question before Borrar")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    AXE = sys.argv.pop(3)
    test_page.run_in_chromium(__doc__, PageParts, AXE_CASE)
