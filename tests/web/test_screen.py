#!/usr/bin/python3
"""The web page's screen on the screens people use, in a headless Chromium:
windows large and small, zoomed, phones held either way with touch, the
pixel ratios 1, 1.25, 2, 2.625 and 3; fullscreen; the cursor blinking over
the image without drawing it again; the page while it loads and without
JavaScript; and the keys the browser keeps.

Usage: test_screen.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import math
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77), or fails it in CI, where python3-websocket is missing.
import test_page
from test_page import VGA, keys, load_font, press, read_png, scripted, scripted_cursor, wait_for_screen
from test_pointer import board_cells, find

# The scaling rule, as docs/web-page.md states it: the largest whole number of
# device pixels an image pixel where it fills at least 90 % of the room's
# width or height, else the room's own size, smoothed from that whole scale.
WHOLE_SHARE = 0.9


def expected_scale(room_width, room_height, ratio):
    most = min(room_width * ratio / 720, room_height * ratio / 400)
    whole = math.floor(most)
    exact = whole >= 1 and whole >= WHOLE_SHARE * most
    return (whole if exact else most), exact, max(1, whole)


GEOMETRY = """(function () {
    var c = document.getElementById('screen'), r = c.getBoundingClientRect(), d = document.documentElement;
    return {left: r.left, top: r.top, width: r.width, height: r.height, backing: c.width,
            smooth: getComputedStyle(c).imageRendering === 'auto', roomWidth: d.clientWidth,
            roomHeight: d.clientHeight, scrollWidth: d.scrollWidth, ratio: devicePixelRatio};
})()"""


class Screen(test_page.PageCase):
    def tearDown(self):
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        self.page.call("Emulation.setScrollbarsHidden", hidden=False)

    def window(self, width, height, ratio, mobile=False):
        """The window's size in CSS pixels and its pixel ratio; a phone's with touch."""
        self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                       deviceScaleFactor=ratio, mobile=mobile)
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5 if mobile else 1)
        self.page.wait_for(f"document.documentElement.clientHeight === {height} && "
                           f"Math.abs(devicePixelRatio - {ratio}) < 1e-3")
        # The page fits the screen on the resize, and again once its own width
        # has settled (a scroll bar): its size as the rule says for the room
        # then, centred on a whole device pixel.
        self.page.wait_for(f"""(function () {{
            var g = {GEOMETRY}, most = Math.min(g.roomWidth * g.ratio / 720, g.roomHeight * g.ratio / 400);
            var whole = Math.floor(most), exact = whole >= 1 && whole >= {WHOLE_SHARE} * most;
            var width = 720 * (exact ? whole : most) / g.ratio;
            var left = Math.round((g.roomWidth - width) / 2 * g.ratio) / g.ratio;
            return Math.abs(g.width - width) < 0.02 && Math.abs(g.left - left) < 0.02;
        }})()""")
        return self.page.evaluate(GEOMETRY)

    def test_the_screen_takes_the_room_the_window_gives_by_the_rule_at_every_size_and_ratio(self):
        for width, height, ratio, mobile in ((800, 600, 1, False), (1366, 768, 1, False), (1440, 900, 1, False),
                                             (1536, 864, 1, False), (640, 480, 1, False), (650, 380, 1.25, False),
                                             (1280, 720, 1.25, False), (760, 460, 2, False), (1200, 800, 2, False),
                                             (915, 412, 2.625, True), (412, 915, 2.625, True),
                                             (844, 390, 3, True), (390, 844, 3, True), (2560, 1440, 1, False)):
            with self.subTest(width=width, height=height, ratio=ratio):
                g = self.window(width, height, ratio, mobile)
                scale, exact, whole = expected_scale(g["roomWidth"], g["roomHeight"], ratio)
                self.assertAlmostEqual(g["width"], 720 * scale / ratio, delta=0.02)
                self.assertAlmostEqual(g["height"], 400 * scale / ratio, delta=0.02)
                self.assertEqual(g["smooth"], not exact)
                self.assertEqual(g["backing"], 720 * whole)
                # First on the page, inside the window, never a sideways scroll.
                self.assertGreaterEqual(g["left"], 0)
                self.assertEqual(g["top"], 0)
                self.assertLessEqual(g["left"] + g["width"], g["roomWidth"] + 0.01)
                self.assertLessEqual(g["height"], g["roomHeight"] + 0.01)
                self.assertLessEqual(g["scrollWidth"], g["roomWidth"])
                # The page's other lines are below it, reached by scrolling.
                self.assertGreaterEqual(self.page.evaluate("document.getElementById('keys').getBoundingClientRect().top"),
                                        g["height"])
        # Where a whole scale once wasted half the window: 1366x768 shows the
        # screen 1.9 times as large, no longer 720x400.
        g = self.window(1366, 768, 1)
        self.assertGreater(g["width"], 1300)

    def test_where_the_scale_is_whole_every_device_pixel_is_the_images(self):
        font = load_font()
        # The protocol's picture is taken without the scroll bar's gutter.
        self.page.call("Emulation.setScrollbarsHidden", hidden=True)
        for width, height, ratio in ((800, 600, 1), (620, 380, 1.25), (760, 460, 2)):
            with self.subTest(ratio=ratio):
                g = self.window(width, height, ratio)
                scale, exact, _ = expected_scale(g["roomWidth"], g["roomHeight"], ratio)
                self.assertTrue(exact)
                self.page.wait_for_text("Salida")
                # The window's picture, in device pixels: the canvas at a whole
                # one, scale of them an image pixel.
                left = g["left"] * ratio
                # (Layout counts in 64ths of a CSS pixel.)
                self.assertAlmostEqual(left, round(left), delta=0.05)
                shot = self.page.call("Page.captureScreenshot", format="png")
                _, _, window = read_png(test_page.base64.b64decode(shot["data"]))
                pixels = [line[round(left):] for line in window]
                cells = self.page.cells()
                for row, col in ((0, 10), (1, 1), (22, 0)):
                    ch, attr = cells[row * 80 + col]
                    fg, bg = VGA[attr & 15], VGA[(attr >> 4) & 7]
                    for y in range(16 * scale):
                        for x in range(9 * scale):
                            line, column = y // scale, x // scale
                            bits = font[ch][line]
                            on = (bits >> (7 - column)) & 1 if column < 8 else (0xC0 <= ch <= 0xDF and bits & 1)
                            self.assertEqual(pixels[row * 16 * scale + y][col * 9 * scale + x], fg if on else bg,
                                             f"cell {row},{col} device pixel {x},{y}")

    def test_zooming_in_never_makes_the_screen_smaller(self):
        # The browser's zoom: the same display, fewer CSS pixels, more device
        # pixels to each (scroll bars hidden, as they do not zoom).
        self.page.call("Emulation.setScrollbarsHidden", hidden=True)
        shown = []
        for zoom in (1, 1.1, 1.25, 1.5, 1.75, 2, 3):
            g = self.window(round(1440 / zoom), round(900 / zoom), zoom)
            shown.append(g["width"] * zoom)
        for before, after in zip(shown, shown[1:]):
            self.assertGreaterEqual(after, before - 1.5, shown)

    def test_a_phone_in_landscape_fills_its_height_and_plays_by_taps_with_holes_a_finger_wide(self):
        g = self.window(844, 390, 3, mobile=True)
        self.assertAlmostEqual(g["height"], 390, delta=0.02)
        self.assertEqual(self.page.evaluate("getComputedStyle(document.getElementById('turn')).display"), "none")
        self.first_moves_by_taps()
        # The board's holes, a row and a column apart, in CSS pixels.
        cell = board_cells(self.page)
        x1, y1 = self.page.cell_centre(*cell(3, 3))
        x2, y2 = self.page.cell_centre(*cell(4, 4))
        self.assertGreaterEqual(x2 - x1, 30)
        self.assertGreaterEqual(y2 - y1, 30)

    def test_a_phone_held_upright_fills_its_width_suggests_turning_and_plays_by_taps(self):
        for width, height, ratio in ((390, 844, 3), (412, 915, 2.625)):
            with self.subTest(ratio=ratio):
                self.page.open()
                g = self.window(width, height, ratio, mobile=True)
                self.assertAlmostEqual(g["width"], width, delta=0.02)
                self.assertTrue(self.page.evaluate("document.getElementById('turn').getBoundingClientRect().height > 0"))
                self.first_moves_by_taps()

    def first_moves_by_taps(self):
        page = self.page
        page.wait_for_text("Salida")
        page.tap(*find(page, "Juego", 2))
        page.tap(*find(page, "Empezar", 4))
        page.wait_for_text("Movimiento cero")
        cell = board_cells(page)
        # Move zero on D4, then B4 over C4 into D4.
        page.tap(*cell(3, 3))
        page.wait_for_text("CURSOR: elige casilla")
        page.tap(*cell(1, 3))
        page.tap(*cell(3, 3))
        wait_for_screen(page, scripted(self.folder, *keys("j", "e", "enter", "up", "up", "space", "enter")))

    def test_the_fullscreen_button_gives_the_screen_the_whole_display(self):
        page = self.page
        self.window(1000, 700, 1)
        self.assertFalse(page.evaluate("document.getElementById('fullscreen').hidden"))
        x, y = page.evaluate("(function(){var b=document.getElementById('fullscreen');b.scrollIntoView();"
                             "var r=b.getBoundingClientRect();return [r.left + r.width / 2, r.top + r.height / 2];})()")
        for kind in ("mousePressed", "mouseReleased"):
            page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)
        page.wait_for("document.fullscreenElement === document.getElementById('frame')")
        page.wait_for("""(function () {
            var f = document.getElementById('frame'), r = document.getElementById('screen').getBoundingClientRect();
            var most = Math.min(f.clientWidth / 720, f.clientHeight / 400);
            var whole = Math.floor(most), scale = whole >= 0.9 * most ? whole : most;
            return Math.abs(r.width - 720 * scale) < 0.02 && r.top >= 0 && r.bottom <= f.clientHeight + 0.01;
        })()""")
        page.wait_for("document.getElementById('fullscreen').textContent.indexOf('Salir') >= 0")
        # The whole display's width: no gutter kept for a scroll bar.
        self.assertEqual(page.evaluate("document.getElementById('frame').clientWidth"),
                         page.evaluate("window.innerWidth"))
        # Esc held down to leave (Chromium's way): its first press is the
        # game's, the repeats while it is held the browser's.
        esc = dict(type="rawKeyDown", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        page.call("Input.dispatchKeyEvent", **esc)
        for _ in range(5):
            page.call("Input.dispatchKeyEvent", autoRepeat=True, **esc)
        page.call("Input.dispatchKeyEvent", type="keyUp", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        self.assertTrue(page.evaluate("document.fullscreenElement !== null"))
        wait_for_screen(page, scripted(self.folder, "esc"))
        page.evaluate("document.exitFullscreen()", await_promise=True)
        page.wait_for("document.fullscreenElement === null")

    def test_the_keys_no_screen_reads_are_the_browsers_and_reach_no_screen(self):
        page = self.page
        page.wait_for_text("Salida")
        # Sound on: a key the program were given and refused would beep.
        press(page, keys("o", "s", "s", "esc"))
        wait_for_screen(page, scripted(self.folder, "o", "s", "s", "esc"))
        tones = page.evaluate("Module.probe.tones.length")
        # key, code, ctrl, shift, alt: F11 fullscreen, F12 and Ctrl+Shift+I
        # the tools, Ctrl+L, Alt+D and F6 the address bar, find, bookmark,
        # print, save, history, downloads, reload, and what no screen reads.
        browsers = [("F11", "F11"), ("F12", "F12"), ("I", "KeyI", 1, 1), ("l", "KeyL", 1), ("d", "KeyD", 0, 0, 1),
                    ("F6", "F6"), ("f", "KeyF", 1), ("d", "KeyD", 1), ("p", "KeyP", 1), ("s", "KeyS", 1),
                    ("h", "KeyH", 1), ("j", "KeyJ", 1), ("r", "KeyR", 1), ("F1", "F1"), ("F10", "F10"),
                    ("Tab", "Tab"), ("Tab", "Tab", 0, 1), ("j", "KeyJ", 0, 0, 1), ("ArrowLeft", "ArrowLeft", 0, 0, 1)]
        # Dispatched by the page itself, so that the browser does not act on
        # them here: what the page's handler leaves undone is the browser's.
        prevented = page.evaluate("""(function (list) {
            return list.map(function (k) {
                var event = new KeyboardEvent('keydown', {key: k[0], code: k[1], ctrlKey: !!k[2], shiftKey: !!k[3],
                                                          altKey: !!k[4], bubbles: true, cancelable: true});
                document.dispatchEvent(event);
                return event.defaultPrevented;
            });
        })(%s)""" % test_page.json.dumps(browsers))
        self.assertEqual(dict(zip(map(str, browsers), prevented)), dict.fromkeys(map(str, browsers), False))
        # The program had none of them: no beep, the same screen; a key it
        # reads still acts.
        press(page, ["right"])
        wait_for_screen(page, scripted(self.folder, "o", "s", "s", "esc", "right"))
        self.assertEqual(page.evaluate("Module.probe.tones.length"), tones)

    def test_tab_reaches_the_pages_buttons_which_keep_their_keys_and_the_canvas_takes_them_back(self):
        page = self.page
        page.wait_for_text("Salida")
        page.evaluate("document.getElementById('fullscreen').focus()")
        # Enter on the button is the button's: fullscreen, and no key for the program.
        page.key("Enter", "Enter", "\r", 0, 13)
        page.wait_for("document.fullscreenElement === document.getElementById('frame')")
        page.evaluate("document.exitFullscreen()", await_promise=True)
        page.wait_for("document.fullscreenElement === null")
        page.evaluate("document.getElementById('screen').focus()")
        press(page, ["right"])
        wait_for_screen(page, scripted(self.folder, "right"))

    def cursor_box(self):
        return self.page.evaluate("""(function () {
            var c = document.getElementById('cursor'), s = document.getElementById('screen').getBoundingClientRect();
            var r = c.getBoundingClientRect(), style = getComputedStyle(c);
            return {hidden: c.hidden || style.display === 'none', x: (r.left - s.left) * 720 / s.width,
                    y: (r.top - s.top) * 400 / s.height, width: r.width * 720 / s.width,
                    height: r.height * 400 / s.height, colour: style.backgroundColor,
                    animation: style.animationName, period: parseFloat(style.animationDuration) * 1000,
                    iterations: style.animationIterationCount};
        })()""")

    def test_the_cursor_blinks_over_its_scan_lines_without_the_image_being_drawn_again(self):
        page = self.page
        typed = keys("f", "l", "ñ", "u")
        press(page, typed)
        wait_for_screen(page, scripted(self.folder, *typed))
        row, col = scripted_cursor(self.folder, *typed)
        _, attr = page.cells()[row * 80 + col]
        page.wait_for("!document.getElementById('cursor').hidden")
        box = self.cursor_box()
        # Scan lines 1 to 10 of its cell, in the cell's foreground colour.
        self.assertAlmostEqual(box["x"], col * 9, delta=0.01)
        self.assertAlmostEqual(box["y"], row * 16 + 1, delta=0.01)
        self.assertAlmostEqual(box["width"], 9, delta=0.01)
        self.assertAlmostEqual(box["height"], 10, delta=0.01)
        self.assertEqual(box["colour"], "rgb(%d, %d, %d)" % VGA[attr & 15])
        # Shown for eight of the VGA's 70 Hz frames and hidden for eight, for ever.
        self.assertEqual(box["animation"], "blink")
        self.assertAlmostEqual(box["period"], 16 * 1000 / 70.086, delta=0.1)
        self.assertEqual(box["iterations"], "infinite")
        # For a second of blinking, nothing drawn on the canvas and the
        # program never woken.
        counts = "[Module.probe.frames, Module.probe.wakeUps]"
        before = page.evaluate(counts)
        page.evaluate("new Promise(function (r) { setTimeout(r, 1000); })", await_promise=True)
        self.assertEqual(page.evaluate(counts), before)
        # It follows the text typed.
        press(page, ["a"])
        page.wait_for(f"Math.abs(parseFloat(document.getElementById('cursor').style.left) - {100 * (col + 1) * 9 / 720}) < 1e-6")

    def test_after_salida_no_cursor_is_left(self):
        page = self.page
        page.wait_for_text("Salida")
        press(page, keys("s", "s"))
        page.wait_for("Module.brincaldo.finished")
        self.assertTrue(self.cursor_box()["hidden"])
        lit = page.evaluate("""(function () {
            var c = document.getElementById('screen'), data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            for (var i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) return true;
            return false;
        })()""")
        self.assertFalse(lit)

    def test_the_page_says_it_is_loading_until_the_first_frame(self):
        page = self.page
        # The program held back in its download (from the server, not the
        # service worker's copy).
        page.call("Network.enable")
        page.call("Network.setBypassServiceWorker", bypass=True)
        page.call("Fetch.enable", patterns=[{"urlPattern": "*brincaldo.wasm*"}])
        try:
            page.call("Page.navigate", url=page.url)
            paused = self.paused_request()
            page.wait_for("document.getElementById('loading') && document.readyState !== 'loading'")
            self.assertIn("Cargando", page.evaluate("document.getElementById('loading').innerText"))
            self.assertTrue(page.evaluate("document.getElementById('loading').getBoundingClientRect().height > 0"))
            page.call("Fetch.continueRequest", requestId=paused)
        finally:
            page.call("Fetch.disable")
            page.call("Network.setBypassServiceWorker", bypass=False)
            page.call("Network.disable")
        page.wait_for("window.Module && Module.probe.frames > 0")
        page.wait_for("document.getElementById('loading').getBoundingClientRect().height === 0")

    def paused_request(self):
        page = self.page
        while True:
            for event in page.events:
                if event.get("method") == "Fetch.requestPaused":
                    page.events.remove(event)
                    return event["params"]["requestId"]
            page.socket.settimeout(20)
            page.events.append(test_page.json.loads(page.socket.recv()))

    def test_without_javascript_the_page_says_the_game_needs_it(self):
        page = self.page
        page.call("Emulation.setScriptExecutionDisabled", value=True)
        try:
            page.evaluate("window.pageLeft = true")
            page.call("Page.navigate", url=page.url)
            # No script runs in the page: the protocol's own evaluation still
            # does, but the animation frames and timers page.wait_for waits on
            # do not, so the load is watched from here, in the new page.
            deadline = time.monotonic() + 20
            while not self.evaluate_in_new_page("!window.pageLeft && document.readyState === 'complete'"):
                self.assertLess(time.monotonic(), deadline, "the page without JavaScript never loaded")
                time.sleep(0.05)
            text = page.evaluate("document.body.innerText")
            self.assertIn("necesita JavaScript", text)
            self.assertNotIn("Cargando", text)
        finally:
            page.call("Emulation.setScriptExecutionDisabled", value=False)

    def evaluate_in_new_page(self, expression):
        try:
            return self.page.evaluate(expression)
        except RuntimeError as error:
            if any(gone in str(error) for gone in test_page.browser.NAVIGATED):
                return False
            raise


if __name__ == "__main__":
    test_page.run_in_chromium(__doc__)
