#!/usr/bin/python3
"""The web page in a headless Chromium, as a player meets it: its screen held
to the scripted machine's for the same keys, the keys the PC gives, the game
folder kept across a reload, a downloaded game file, and the canvas's pixels.

Usage: test_page.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import base64
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True


def cannot_run(reason):
    """Skips the run where the page or what drives it is missing; CI
    (CI=true) is there to run it, and fails."""
    if os.environ.get("CI") == "true":
        print(f"FAIL: {reason}, and CI runs the web tests")
        sys.exit(1)
    print(f"{reason}: skipped")
    sys.exit(77)


def check_site_and_browser(site, browser_name="chromium", browser_found=None):
    """Skips the run, naming every piece missing at once: the site, the
    browser, python3-websocket."""
    missing = []
    if not os.path.exists(os.path.join(site, "brincaldo.wasm")):
        missing.append(f"no web build at {site} (emcmake cmake -S . -B build-web && cmake --build build-web)")
    if not (browser_found if browser_found is not None else shutil.which(browser_name)):
        missing.append(f"{browser_name} is not installed")
    if browser is None:
        missing.append("python3-websocket is not installed")
    if missing:
        cannot_run("; ".join(missing))


def stale_site_note():
    """Where a source of the page's program is newer than the site, a
    difference may only be the old build's: says so, and how to build it."""
    root = os.path.dirname(os.path.dirname(HERE))
    sources = [os.path.join(folder, name) for layer in ("console", "game", "shell", "platform")
               for folder, _, names in os.walk(os.path.join(root, layer)) for name in names]
    newest = max(sources, key=os.path.getmtime, default=None)
    wasm = os.path.join(SITE, "brincaldo.wasm")
    if newest is None or not os.path.exists(wasm) or os.path.getmtime(newest) <= os.path.getmtime(wasm):
        return ""
    return (f"\nthe site at {SITE} is older than the program ({os.path.relpath(newest, root)} changed since "
            "it was built): build it again with cmake --build build-web")


def run_cases(case_class, apart):
    """Runs the cases, all but the one named apart, or with "apart" after the
    command line's files that one alone, which exits 77 (skipped) where it
    skips: a test of its own, whose skip ctest names."""
    alone = sys.argv[3:] == ["apart"]
    cases = [case for case in unittest.TestLoader().loadTestsFromTestCase(case_class)
             if (case._testMethodName == apart) == alone]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(cases))
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped:
        cannot_run(result.skipped[0][1])


def run_in_chromium(usage, case_class=None, apart=None):
    """A browser test file's start: its site and scripted screen from the
    command line, then its cases, once the site and Chromium are there."""
    if len(sys.argv) < 3:
        sys.exit(usage)
    global SITE, SCRIPTED
    SITE, SCRIPTED = sys.argv[1], sys.argv[2]
    check_site_and_browser(SITE)
    if apart is not None:
        run_cases(case_class, apart)
    else:
        unittest.main(argv=sys.argv[:1], verbosity=2)


try:
    import browser
except ImportError:
    browser = None  # named among the missing pieces by check_site_and_browser

SITE = None
SCRIPTED = None

# A key: what the browser's keyboard sends (key, code, text, Windows key
# code, modifiers) and the KeyCode the scripted machine is given for it.
ARROWS = {"up": ("ArrowUp", 38, 328), "down": ("ArrowDown", 40, 336),
          "left": ("ArrowLeft", 37, 331), "right": ("ArrowRight", 39, 333)}


def key(name):
    if name in ARROWS:
        k, vk, code = ARROWS[name]
        return (k, k, "", vk, 0), code
    if name == "enter":
        return ("Enter", "Enter", "\r", 13, 0), 13
    if name == "space":
        return (" ", "Space", " ", 32, 0), 32
    if name == "esc":
        return ("Escape", "Escape", "", 27, 0), 27
    if name == "alt+j":
        return ("j", "KeyJ", "", ord("J"), 1), 256 + 36
    if name == ".":
        return (".", "Period", ".", 190, 0), 46
    if name == "ñ":
        return ("ñ", "Semicolon", "ñ", 186, 0), 164
    if len(name) == 1 and name.isascii() and name.isalnum():
        code = ("Key" + name.upper()) if name.isalpha() else ("Digit" + name)
        return (name, code, name, ord(name.upper()), 8 if name.isupper() else 0), ord(name)
    raise ValueError(name)


def keys(*names):
    """Names of keys, a word standing for its letters typed."""
    out = []
    for name in names:
        if name in ARROWS or name in ("enter", "space", "esc", "alt+j") or len(name) == 1:
            out.append(name)
        else:
            out.extend(name)
    return out


def press(page, names):
    for name in names:
        (k, code, text, vk, modifiers), _ = key(name)
        page.key(k, code, text, modifiers, vk)


def run_scripted(folder, *events):
    args = [e if e.startswith("+") or e.startswith("caps-") or e.isdigit() else str(key(e)[1]) for e in events]
    return subprocess.run([SCRIPTED, folder] + args, capture_output=True, text=True, check=True).stdout.split("\n")


def scripted(folder, *events):
    """The scripted machine's cells after the events: key names, KeyCodes in
    decimal, +MS, caps-on/off."""
    return list(bytes.fromhex(run_scripted(folder, *events)[0]))


def scripted_cursor(folder, *events):
    """Where the scripted machine's cursor is after the events: row and column."""
    row, col = run_scripted(folder, *events)[1].split()
    return int(row), int(col)


def text_of(raw):
    return "\n".join(f"{r:2}|" + "".join(browser.CP437[c] if c >= 32 else " " for c in raw[r * 160:(r + 1) * 160:2]) + "|"
                     for r in range(25))


def wait_for_screen(page, expected, timeout=20):
    """Waits until the page's cells, characters and attributes, are the expected ones."""
    try:
        page.wait_for(f"Module.probe.cells().join() === {json.dumps(','.join(map(str, expected)))}", timeout)
    except AssertionError:
        got = page.evaluate("Module.probe.cells()")
        diff = [i // 2 for i in range(len(got)) if got[i] != expected[i]]
        raise AssertionError(f"the page's screen:\n{text_of(got)}\nthe scripted machine's:\n{text_of(expected)}\n"
                             f"first differing cell: row {diff[0] // 80}, column {diff[0] % 80}"
                             f"{stale_site_note()}") from None


def find(page, text, from_row=0):
    """Where the text is on the page's screen, once it shows it: its row and first column."""
    page.wait_for_text(text)
    for row, line in enumerate(page.rows()):
        if row >= from_row and text in line:
            return row, line.index(text)
    raise AssertionError(f"no «{text}» on the screen:\n{page.screen_text()}")


def read_png(data):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and colour_type in (2, 6) and interlace == 0
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


# The moves of a short game: move zero on D4, then B4 over C4 into D4, C2 over
# C3 into C4, a step back and a step forward again.
GAME = keys("j", "e", "enter", "up", "up", "space", "enter", "up", "left", "left", "space", "enter", "a", "a", "s")


def whole_game():
    """Juego, Empezar and the winning game of bench/terminal.py, with two
    steps back and two forward after its tenth capture."""
    sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
    import terminal
    names = {"Up": "up", "Down": "down", "Left": "left", "Right": "right", "Enter": "enter", "Space": "space"}
    moves = [names[k] for k in terminal.winning_game_keys()]
    after_tenth = [i for i, k in enumerate(moves) if k == "enter"][10] + 1
    return ["j", "e"] + moves[:after_tenth] + ["a", "a", "s", "s"] + moves[after_tenth:]


def seconds_saved(page, name):
    """The play time the page's save of the game kept, in seconds."""
    high, low = page.evaluate(f"Array.from(Module.FS.readFile('/brincaldo/{name}.brk')).slice(14, 16)")
    return high * 256 + low


def clock_shown(rows):
    """The minutes and seconds of the clock panel, below its title."""
    title = next(r for r, row in enumerate(rows) if "Tiempo" in row)
    minutes, seconds = re.search(r"(\d+) :\s*(\d+)", rows[title + 2]).groups()
    return int(minutes), int(seconds)


def temporary_folder(case):
    """A folder for the scripted machine's files, removed when the case ends."""
    folder = tempfile.mkdtemp(prefix="brincaldo-web-")
    case.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    return folder


class PageCase(unittest.TestCase):
    """One browser for the class's tests; each opens the page afresh, with a
    folder of its own for the scripted machine's files."""

    @classmethod
    def setUpClass(cls):
        cls.page = browser.Browser(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def setUp(self):
        self.page.open()
        self.folder = temporary_folder(self)


class Page(PageCase):

    def test_the_first_screen_is_the_scripted_machines(self):
        self.page.wait_for_text("Salida")
        wait_for_screen(self.page, scripted(self.folder))
        rows = self.page.rows()
        self.assertIn("Brincaldo   [ v 1.1 ]", rows[0])
        for item in ("Salida", "Explica", "Juego", "Fichero", "Opciones"):
            self.assertIn(item, rows[2])

    def test_a_game_shows_what_the_scripted_machine_shows_clock_included(self):
        press(self.page, GAME)
        # Two and a half seconds later the clock shows 2 on both.
        wait_for_screen(self.page, scripted(self.folder, *GAME, "+2500"))

    def test_a_whole_winning_game_with_steps_back_and_forward_ends_as_on_the_scripted_machine(self):
        moves = whole_game()
        press(self.page, moves)
        self.page.wait_for_text("Enhorabuena")
        # The clock stopped at what the page's play took; the scripted
        # machine's play takes as long.
        minutes, seconds = clock_shown(self.page.rows())
        played = (minutes * 60 + seconds) * 1000 + 500
        wait_for_screen(self.page, scripted(self.folder, *moves[:-1], f"+{played}", moves[-1]))

    def test_alt_j_changes_nothing_and_j_opens_the_game_menu(self):
        self.page.wait_for_text("Salida")
        press(self.page, ["alt+j"])
        wait_for_screen(self.page, scripted(self.folder, "alt+j"))
        press(self.page, ["j"])
        wait_for_screen(self.page, scripted(self.folder, "alt+j", "j"))
        # The program starts silent.
        self.assertEqual(self.page.evaluate("Module.probe.tones.length"), 0)

    def test_alt_let_go_alone_is_kept_from_the_browser_and_the_next_letter_reaches_the_game(self):
        self.page.wait_for_text("Salida")
        self.page.evaluate("window.altUps = []; window.addEventListener('keyup', function (e) {"
                           " if (e.key === 'Alt') altUps.push(e.defaultPrevented); })")
        self.page.key("Alt", "AltLeft", "", 1, 18)
        press(self.page, ["j"])
        wait_for_screen(self.page, scripted(self.folder, "j"))
        self.assertEqual(self.page.evaluate("altUps"), [True])

    def test_with_sound_on_a_refused_key_sounds_50_hz_for_a_tenth_of_a_second(self):
        self.page.wait_for_text("Salida")
        press(self.page, keys("o", "s", "s", "esc"))
        wait_for_screen(self.page, scripted(self.folder, "o", "s", "s", "esc"))
        press(self.page, ["x"])
        self.page.wait_for("Module.probe.tones.length === 1 && Module.probe.tones[0].ms > 0")
        tone = self.page.evaluate("Module.probe.tones[0]")
        self.assertEqual(tone["hz"], 50)
        self.assertGreaterEqual(tone["ms"], 99)
        self.assertLess(tone["ms"], 400)
        # The context sleeps again once the tone is over.
        self.page.wait_for("Module.probe.audioState() === 'suspended'")

    def test_the_browser_does_not_act_on_the_keys_the_program_is_given(self):
        self.page.wait_for_text("Salida")
        # A listener on the window hears each key after the page's own.
        self.page.evaluate("window.prevented = []; window.stillHere = true; "
                           "window.addEventListener('keydown', function (e) { prevented.push(e.defaultPrevented); })")
        for k, code, vk, modifiers in (("F4", "F4", 115, 0), ("F5", "F5", 116, 0), ("Home", "Home", 36, 0),
                                       ("Backspace", "Backspace", 8, 0), ("Alt", "AltLeft", 18, 1)):
            self.page.key(k, code, "", modifiers, vk)
        self.assertEqual(self.page.evaluate("prevented"), [True] * 5)
        # F5 reloaded nothing.
        self.assertTrue(self.page.evaluate("window.stillHere === true && document.activeElement === document.body"))
        # And the program had them as the PC gives them: F4, F5, Home, Backspace.
        wait_for_screen(self.page, scripted(self.folder, "318", "319", "327", "8"))

    def test_n_tilde_and_caps_lock_in_the_file_name_editor(self):
        typed = keys("f", "l", "ñ", "u")
        press(self.page, typed)
        wait_for_screen(self.page, scripted(self.folder, *typed))
        self.page.wait_for_text("minúscula")
        # Caps Lock reaches the page only in a key event's modifier state.
        self.page.evaluate("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'CapsLock', "
                           "code: 'CapsLock', modifierCapsLock: true}))")
        wait_for_screen(self.page, scripted(self.folder, *typed, "caps-on", "+1"))
        self.page.wait_for_text("MAYUSCULA")

    def test_the_cursor_covers_scan_lines_1_to_10_and_blinks(self):
        typed = keys("f", "l", "ñ", "u")
        press(self.page, typed)
        wait_for_screen(self.page, scripted(self.folder, *typed))
        row, col = scripted_cursor(self.folder, *typed)
        ch, attr = self.page.cells()[row * 80 + col]
        self.assertEqual(ch, 32)
        # The cell's scan lines, each lit (all nine pixels in the foreground)
        # or not, as the window shows them for a second (the cursor is a box
        # over the canvas, blinking on its own).
        fg = VGA[attr & 15]
        left, top = self.page.evaluate("(function(){var r=document.getElementById('screen').getBoundingClientRect();"
                                       "return [r.left, r.top];})()")
        seen = []
        end = time.monotonic() + 1
        while time.monotonic() < end:
            shot = self.page.call("Page.captureScreenshot", format="png",
                                  clip=dict(x=left + col * 9, y=top + row * 16, width=9, height=16, scale=1))
            _, _, pixels = read_png(base64.b64decode(shot["data"]))
            lines = "".join("1" if all(p == fg for p in line) else "0" for line in pixels)
            if not seen or seen[-1] != lines:
                seen.append(lines)
        shown = "0" + "1" * 10 + "0" * 5
        self.assertEqual(set(seen), {shown, "0" * 16})
        # Shown and hidden for eight of the VGA's frames each: about nine changes a second.
        self.assertGreaterEqual(len(seen), 5)

    def test_where_a_whole_scale_fills_the_window_well_the_screen_takes_it_unsmoothed(self):
        for width, height, scale in ((800, 600, 1), (1600, 1100, 2), (2400, 1500, 3)):
            self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                           deviceScaleFactor=1, mobile=False)
            self.page.wait_for(f"document.getElementById('screen').getBoundingClientRect().width === {720 * scale}")
            self.assertEqual(self.page.evaluate("document.getElementById('screen').getBoundingClientRect().height"),
                             400 * scale)
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.assertEqual(self.page.evaluate("getComputedStyle(document.getElementById('screen')).imageRendering"),
                         "pixelated")

    def test_a_save_survives_a_reload_and_downloads_as_the_terminals_file(self):
        name = "guardada"  # the editor takes eight characters
        played = GAME + ["+2500"]
        saved = keys("esc", "f", "g", name, "enter")
        # The game is left when its clock shows 2 seconds, on both machines.
        press(self.page, GAME)
        wait_for_screen(self.page, scripted(self.folder, *played))
        saves = self.page.evaluate("Module.probe.writes")
        press(self.page, saved)
        self.page.wait_for_text("Partida grabada")
        self.page.wait_for(f"Module.probe.writes > {saves}")
        # The clock went on until Esc reached the page: the scripted machine's
        # play takes as long.
        scripted(self.folder, *GAME, f"+{seconds_saved(self.page, name) * 1000 + 500}", *saved)
        with open(os.path.join(self.folder, name + ".brk"), "rb") as file:
            terminal_file = file.read()
        self.assertEqual(len(terminal_file), 81)

        self.page.reload()
        loaded = keys("f", "l", name, "enter", "j", "s")
        press(self.page, loaded)
        wait_for_screen(self.page, scripted(self.folder, *loaded))

        self.page.evaluate(f"document.getElementById('saved').value = '{name}.brk'; "
                           "document.getElementById('download').click()")
        download = os.path.join(self.page.downloads, name + ".brk")
        for _ in range(200):
            if os.path.exists(download) and os.path.getsize(download) == 81:
                break
            self.page.call("Runtime.evaluate", expression="new Promise(r => setTimeout(r, 50))", awaitPromise=True)
        with open(download, "rb") as file:
            self.assertEqual(file.read(), terminal_file)

        # The save left no other file beside it.
        entries = self.page.evaluate("Module.FS.readdir('/brincaldo')")
        self.assertEqual([e for e in entries if e.startswith(name)], [name + ".brk"])

        # And after the browser is closed and started again.
        self.page.stop()
        self.page.start()
        self.page.open()
        self.assertIn(name + ".brk", self.page.evaluate("Module.FS.readdir('/brincaldo')"))

    def test_a_file_brought_in_or_dropped_is_a_game_the_program_reads(self):
        name = "traida"
        saved = GAME + keys("esc", "f", "g", name, "enter")
        scripted(self.folder, *saved)
        saves = self.page.evaluate("Module.probe.writes")
        self.bring_in(os.path.join(self.folder, name + ".brk"))
        self.page.wait_for(f"Module.probe.writes > {saves}")
        loaded = keys("f", "l", name, "enter", "j", "s")
        press(self.page, loaded)
        wait_for_screen(self.page, scripted(self.folder, *loaded))

        # Dropped on the page, the same.
        dropped = os.path.join(self.folder, "soltada.brk")
        os.link(os.path.join(self.folder, name + ".brk"), dropped)
        self.drop(dropped)
        self.page.wait_for("Module.FS.readdir('/brincaldo').indexOf('soltada.brk') >= 0")
        with open(dropped, "rb") as file:
            self.assertEqual(self.page.evaluate("Array.from(Module.FS.readFile('/brincaldo/soltada.brk'))"),
                             list(file.read()))

        # What cannot be a game file is not brought in at all.
        big = os.path.join(self.folder, "grande.brk")
        with open(big, "wb") as file:
            file.write(bytes(100_000))
        self.drop(big)
        self.page.wait_for("document.getElementById('file-message').textContent.indexOf('grande') >= 0")
        self.assertNotIn("grande.brk", self.page.evaluate("Module.FS.readdir('/brincaldo')"))

    def bring_in(self, path):
        document = self.page.call("DOM.getDocument")
        node = self.page.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#upload")
        self.page.call("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])

    def drop(self, path):
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.page.call("Input.dispatchDragEvent", type=kind, x=300, y=200, data=data)

    def test_leaving_the_program_shows_a_notice_to_start_again(self):
        self.page.wait_for_text("Salida")
        press(self.page, keys("s", "s"))
        self.page.wait_for("Module.brincaldo.finished && !document.getElementById('ended').hidden")
        self.page.evaluate("document.getElementById('restart').click()")
        self.page.wait_for("window.Module && Module.calledRun && Module.probe.frames > 0 && !Module.brincaldo.finished")
        self.page.wait_for_text("Salida")

    def test_the_canvas_shows_the_vga_colours_and_the_fonts_glyphs(self):
        self.page.wait_for_text("Salida")
        wait_for_screen(self.page, scripted(self.folder))
        width, height, pixels = read_png(self.page.screenshot())
        self.assertEqual((width, height), (720, 400))
        font = load_font()
        cells = self.page.cells()
        # The title's B (red on black), the frame's corner and line (green,
        # whose ninth column joins), and a status line's letter (black on green).
        for row, col in ((0, 10), (1, 0), (1, 1), (22, 0)):
            ch, attr = cells[row * 80 + col]
            fg, bg = VGA[attr & 15], VGA[(attr >> 4) & 7]
            for line in range(16):
                for x in range(9):
                    bits = font[ch][line]
                    on = (bits >> (7 - x)) & 1 if x < 8 else (0xC0 <= ch <= 0xDF and bits & 1)
                    self.assertEqual(pixels[row * 16 + line][col * 9 + x], fg if on else bg,
                                     f"cell {row},{col} (code {ch}) line {line} column {x}")


VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]


def load_font():
    with open(os.path.join(HERE, "..", "..", "platform", "vga_font.h")) as file:
        text = file.read()
    return [[int(b, 16) for b in row.split(",")] for row in re.findall(r"\{(0x[^}]*)\}", text)]


if __name__ == "__main__":
    run_in_chromium(__doc__)
