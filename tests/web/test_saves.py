#!/usr/bin/python3
"""The web page's saved games in a headless Chromium, as players meet them:
two tabs saving side by side, storage full or not answering, files brought
in (the same name as a saved game, names the game cannot read, several at
once), removing and downloading, leaving a game with moves not saved, and a
load that writes nothing.

Usage: test_saves.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77) where python3-websocket is missing.
import test_page
from test_page import browser
from test_page import GAME, keys, press, scripted

FOLDER = "/brincaldo"
CANNOT_SAVE = "no se puede grabar"

# The page's storage as a test reads and writes it: the names stored, a
# record's bytes, a record put there as another program would.
STORED_NAMES = f"""new Promise(function (resolve, reject) {{
    var open = indexedDB.open('{FOLDER}');
    open.onerror = reject;
    open.onsuccess = function () {{
        var db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {{ db.close(); resolve([]); return; }}
        var keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = function () {{ db.close(); resolve(keys.result.map(String).sort()); }};
    }};
}})"""


def stored_names(page):
    prefix = FOLDER + "/"
    return [k[len(prefix):] for k in page.evaluate(STORED_NAMES, await_promise=True) if k.startswith(prefix)]


def stored_bytes(page, name):
    return page.evaluate(f"""new Promise(function (resolve) {{
        var open = indexedDB.open('{FOLDER}');
        open.onsuccess = function () {{
            var get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get({json.dumps(FOLDER + '/' + name)});
            get.onsuccess = function () {{ open.result.close(); resolve(get.result ? Array.from(get.result.contents) : null); }};
        }};
    }})""", await_promise=True)


def store(page, name, data):
    """A record put straight into storage, as an older page left it."""
    page.evaluate(f"""new Promise(function (resolve) {{
        var open = indexedDB.open('{FOLDER}');
        open.onsuccess = function () {{
            var t = open.result.transaction('FILE_DATA', 'readwrite');
            t.objectStore('FILE_DATA').put({{timestamp: new Date(), mode: 33206,
                contents: new Uint8Array({json.dumps(list(data))})}}, {json.dumps(FOLDER + '/' + name)});
            t.oncomplete = function () {{ open.result.close(); resolve(); }};
        }};
    }})""", await_promise=True)


def in_memory(page):
    return page.evaluate(f"Module.FS.readdir('{FOLDER}').filter(n => n !== '.' && n !== '..').sort()")


def listed(page):
    return page.evaluate("Array.from(document.getElementById('saved').options).map(o => o.value)")


def message(page):
    return page.evaluate("document.getElementById('file-message').textContent")


def save(page, name, moves=GAME):
    """A game played and saved from the File menu, its name typed; the page's
    screen then shows how it ended."""
    press(page, list(moves) + keys("esc", "f", "g", name, "enter"))


def drop_files(page, files):
    """Files dropped on the page at once, made in the page: (name, bytes)."""
    made = ", ".join(f"new File([new Uint8Array({json.dumps(list(data))})], {json.dumps(name)})" for name, data in files)
    page.evaluate(f"""(function () {{
        var transfer = new DataTransfer();
        [{made}].forEach(function (file) {{ transfer.items.add(file); }});
        document.dispatchEvent(new DragEvent('drop', {{dataTransfer: transfer, bubbles: true, cancelable: true}}));
    }})()""")


def game_file(folder, name, moves=GAME):
    """The terminal's file for a game, made by the scripted machine."""
    scripted(folder, *moves, *keys("esc", "f", "g", name, "enter"))
    with open(os.path.join(folder, name + ".brk"), "rb") as file:
        return file.read()


def answer_question(page, yes):
    page.wait_for("document.getElementById('file-question').open")
    text = page.evaluate("document.getElementById('file-question-text').textContent")
    page.evaluate(f"document.getElementById('{'file-yes' if yes else 'file-no'}').click()")
    return text


class Saves(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.page = browser.Browser(test_page.SITE)
        cls.origin = cls.page.url.rstrip("/")

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def setUp(self):
        self.page.open()
        self.page.call("Storage.clearDataForOrigin", origin=self.origin, storageTypes="indexeddb")
        self.page.open()
        self.folder = test_page.temporary_folder(self)

    def game_file(self, name, moves=GAME):
        return game_file(self.folder, name, moves)

    def wait_listed(self, *names):
        """Waits until the page lists these saved games, and no other."""
        self.page.wait_for("Array.from(document.getElementById('saved').options).map(o => o.value).join('/') === "
                           + json.dumps("/".join(names)))

    def test_two_tabs_keep_each_others_saves_and_see_them(self):
        other = self.page.new_tab()
        try:
            other.open()
            # Each saves in its turn in front.
            self.page.call("Page.bringToFront")
            save(self.page, "tabA")
            self.page.wait_for_text("Partida grabada")
            other.call("Page.bringToFront")
            save(other, "tabB")
            other.wait_for_text("Partida grabada")
            # The first tab lists the other's save, and its Leer reads it.
            self.page.call("Page.bringToFront")
            self.wait_listed("tabA.brk", "tabB.brk")
            press(self.page, keys("esc", "esc", "f", "l"))
            self.page.key("F5", "F5", "", 0, 116)  # the field emptied of the name saved
            press(self.page, keys("tabB", "enter"))
            self.page.wait_for_text("Partida leída")
            self.page.reload()
            self.assertEqual(listed(self.page), ["tabA.brk", "tabB.brk"])
            self.assertEqual(stored_names(self.page), ["tabA.brk", "tabB.brk"])
        finally:
            other.close()

    def test_storage_full_ends_the_save_as_the_terminals_failed_one_game_kept(self):
        self.page.call("Storage.overrideQuotaForOrigin", origin=self.origin, quotaSize=1)
        try:
            save(self.page, "llena")
            self.page.wait_for_text(CANNOT_SAVE, timeout=15)
            self.assertEqual(in_memory(self.page), [])
            # A file brought in says it could not be kept.
            drop_files(self.page, [("traida.brk", self.game_file("traida"))])
            self.page.wait_for("document.getElementById('file-message').textContent.indexOf('traida') >= 0", timeout=15)
            self.assertIn("no se ha traído", message(self.page))
            self.assertEqual(stored_names(self.page), [])
        finally:
            self.page.call("Storage.overrideQuotaForOrigin", origin=self.origin)
        self.assert_the_game_saves_now("llena")

    def test_a_write_storage_never_answers_ends_as_a_failed_save(self):
        hold_storage(self.page)
        save(self.page, "colgada")
        self.page.wait_for_text(CANNOT_SAVE, timeout=15)
        self.page.evaluate("window.holding = false")
        self.assertEqual(in_memory(self.page), [])
        self.assertEqual(stored_names(self.page), [])
        self.assert_the_game_saves_now("colgada")

    def assert_the_game_saves_now(self, name):
        """The game kept after a failed save: saved again, the same moves are
        stored and nothing beside them."""
        press(self.page, keys("space", "g", "enter"))
        self.page.wait_for_text("Partida grabada")
        self.assertEqual(stored_names(self.page), [name + ".brk"])
        self.assertEqual(in_memory(self.page), [name + ".brk"])
        # The clock's seconds aside, which the page's play took.
        stored, terminal = bytes(stored_bytes(self.page, name + ".brk")), self.game_file(name)
        self.assertEqual(stored[:14] + stored[16:], terminal[:14] + terminal[16:])

    def test_a_file_with_a_saved_games_name_is_brought_in_only_when_the_player_says_so(self):
        saved = self.game_file("igual")
        other = self.game_file("otra", GAME[:7])
        self.assertNotEqual(saved, other)
        drop_files(self.page, [("igual.brk", saved)])
        self.wait_listed("igual.brk")
        drop_files(self.page, [("igual.brk", other)])
        self.assertIn("¿Grabo sobre él?", answer_question(self.page, yes=False))
        self.page.wait_for("document.getElementById('file-message').textContent.indexOf('se queda') >= 0")
        self.assertEqual(bytes(stored_bytes(self.page, "igual.brk")), saved)
        drop_files(self.page, [("igual.brk", other)])
        answer_question(self.page, yes=True)
        self.page.wait_for("document.getElementById('file-message').textContent.indexOf('Traído') >= 0")
        self.assertEqual(bytes(stored_bytes(self.page, "igual.brk")), other)

    def test_names_the_game_cannot_read_are_refused_or_kept_under_one_it_reads(self):
        data = self.game_file("partida")
        long_name = "x" * 300 + ".brk"
        refused = ["nombrelargo.brk", "\u20ac.brk", " blanco.brk", "dos  b.brk", "sin_extension", long_name]
        drop_files(self.page, [(name, data) for name in refused + ["MAYUS.BRK"]])
        self.page.wait_for("document.getElementById('file-message').textContent.split('\\n').length === 7")
        lines = message(self.page).split("\n")
        for name, line in zip(refused, lines):
            self.assertIn("no se ha traído", line, name)
        self.assertIn("como «MAYUS.brk»", lines[-1])
        self.assertEqual(stored_names(self.page), ["MAYUS.brk"])
        # The 300 characters' name neither widens the page nor shows whole.
        self.assertLessEqual(self.page.evaluate("document.documentElement.scrollWidth"),
                             self.page.evaluate("window.innerWidth"))
        self.assertNotIn(long_name, message(self.page))
        # And the game reads the one kept.
        press(self.page, keys("f", "l", "MAYUS", "enter"))
        self.page.wait_for_text("Partida leída")

    def test_two_files_dropped_or_chosen_at_once_are_both_kept(self):
        first, second = self.game_file("uno"), self.game_file("dos", GAME[:7])
        paths = [os.path.join(self.folder, name) for name in ("uno.brk", "dos.brk")]
        data = {"items": [], "files": paths, "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.page.call("Input.dispatchDragEvent", type=kind, x=300, y=200, data=data)
        self.wait_listed("dos.brk", "uno.brk")
        self.assertEqual(bytes(stored_bytes(self.page, "uno.brk")), first)
        self.assertEqual(bytes(stored_bytes(self.page, "dos.brk")), second)
        # Chosen together with the button, the same.
        for name in ("tres", "cuatro"):
            self.game_file(name)
        document = self.page.call("DOM.getDocument")
        node = self.page.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#upload")
        self.page.call("DOM.setFileInputFiles", nodeId=node["nodeId"],
                       files=[os.path.join(self.folder, name) for name in ("tres.brk", "cuatro.brk")])
        self.wait_listed("cuatro.brk", "dos.brk", "tres.brk", "uno.brk")

    def test_a_saved_game_is_removed_after_a_question_and_any_downloads(self):
        # Names an older page took, which the game cannot read.
        odd = "  dos  blancos.brk"
        store(self.page, odd, b"vieja")
        store(self.page, "quitar.brk", self.game_file("quitar"))
        self.page.reload()
        self.assertEqual(listed(self.page), [odd, "quitar.brk"])
        self.page.evaluate(f"document.getElementById('saved').value = {json.dumps(odd)}; "
                           "document.getElementById('download').click()")
        # Under a name the browser makes of it (it trims the blanks).
        for _ in range(200):
            done = [n for n in os.listdir(self.page.downloads) if "blancos" in n and not n.endswith(".crdownload")]
            if done and os.path.getsize(os.path.join(self.page.downloads, done[0])) == 5:
                break
            self.page.call("Runtime.evaluate", expression="new Promise(r => setTimeout(r, 50))", awaitPromise=True)
        with open(os.path.join(self.page.downloads, done[0]), "rb") as file:
            self.assertEqual(file.read(), b"vieja")

        self.page.evaluate("document.getElementById('saved').value = 'quitar.brk'; "
                           "document.getElementById('remove').click()")
        self.assertIn("quitar.brk", answer_question(self.page, yes=False))
        self.page.wait_for("document.getElementById('file-message').textContent.indexOf('No se ha borrado') >= 0")
        self.assertIn("quitar.brk", stored_names(self.page))
        self.page.evaluate("document.getElementById('remove').click()")
        answer_question(self.page, yes=True)
        self.page.wait_for("document.getElementById('file-message').textContent.indexOf('Borrada') >= 0")
        self.assertEqual(stored_names(self.page), [odd])
        self.assertEqual(listed(self.page), [odd])
        self.assertEqual(in_memory(self.page), [odd])

    def reload_asks(self):
        """Reloads the page: whether it asked first; the question is answered
        with staying, and a page that did not ask is loaded again."""
        self.page.leave_unasked = False
        try:
            self.page.evaluate("window.pageLeft = true")
            wanted = self.page.send("Page.reload")
            while True:
                event = json.loads(self.page.socket.recv())
                if event.get("method") == "Page.javascriptDialogOpening":
                    self.assertEqual(event["params"]["type"], "beforeunload")
                    self.page.call("Page.handleJavaScriptDialog", accept=False)
                    return True
                if event.get("method") == "Page.loadEventFired":
                    self.page.wait_for(self.page.LOADED)
                    return False
                self.assertNotIn("error", event if event.get("id") == wanted else {})
        finally:
            self.page.leave_unasked = True

    def test_leaving_a_game_with_moves_not_saved_asks_first(self):
        self.assertFalse(self.reload_asks())
        press(self.page, GAME)
        self.page.wait_for("Module.brincaldo.unsavedWork")
        self.assertTrue(self.reload_asks())
        # Still the same page, and its game.
        self.assertTrue(self.page.evaluate("window.pageLeft === true && Module.brincaldo.unsavedWork"))
        press(self.page, keys("esc", "f", "g", "dejada", "enter"))
        self.page.wait_for_text("Partida grabada")
        self.assertFalse(self.reload_asks())

    def test_a_load_writes_nothing_and_syncs_nothing(self):
        save(self.page, "cargada")
        self.page.wait_for_text("Partida grabada")
        before = stored_bytes(self.page, "cargada.brk")
        script = self.page.call("Page.addScriptToEvaluateOnNewDocument", source="""
            window.writes = [];
            var transaction = IDBDatabase.prototype.transaction;
            IDBDatabase.prototype.transaction = function (stores, mode) {
                if (mode && mode !== 'readonly') writes.push(String(stores));
                return transaction.apply(this, arguments);
            };""")
        self.page.events.clear()
        try:
            self.page.reload()
            self.assertEqual(self.page.evaluate("writes"), [])
        finally:
            self.page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
        logged = [" ".join(str(a.get("value", "")) for a in e["params"]["args"])
                  for e in self.page.events if e.get("method") == "Runtime.consoleAPICalled"]
        self.assertFalse([line for line in logged if "syncfs" in line], logged)
        self.assertEqual(stored_bytes(self.page, "cargada.brk"), before)
        self.assertEqual(in_memory(self.page), ["cargada.brk"])

    def with_script(self, source):
        """The page loaded anew with the script run before its own."""
        script = self.page.call("Page.addScriptToEvaluateOnNewDocument", source=source)
        self.addCleanup(self.page.call, "Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
        self.page.reload()

    def test_the_first_game_kept_asks_the_browser_to_keep_the_saves_and_a_refusal_is_said(self):
        for granted in (False, True):
            with self.subTest(granted=granted):
                self.with_script(persistence_answered(granted))
                self.assertEqual(self.page.evaluate("persistAsked"), 0)
                save(self.page, "primera" if granted else "segunda")
                self.page.wait_for_text("Partida grabada")
                self.page.wait_for("persistAsked === 1")
                self.page.wait_for("Module.probe.writes > 0")
                notice = "document.getElementById('notices').textContent"
                if granted:
                    self.assertEqual(self.page.evaluate(notice), "")
                else:
                    self.page.wait_for(notice + ".indexOf('puede borrarlas') >= 0")
                    self.assertIn("ventana privada", self.page.evaluate(notice))

    def test_without_storage_saves_live_in_the_page_downloadable_and_it_says_so(self):
        blocked = {
            "missing": "Object.defineProperty(window, 'indexedDB', {value: undefined});",
            "refused": "IDBFactory.prototype.open = function () { throw new DOMException('no', 'SecurityError'); };",
        }
        for how, source in blocked.items():
            with self.subTest(how):
                self.with_script(source)
                self.page.wait_for("document.getElementById('notices').textContent.indexOf('mientras la página') >= 0")
                save(self.page, "memoria")
                self.page.wait_for_text("Partida grabada")
                self.wait_listed("memoria.brk")
                self.page.evaluate("document.getElementById('download').click()")
                download = os.path.join(self.page.downloads, "memoria.brk")
                self.wait_for_file(download, game_file_size=81)
                with open(download, "rb") as file:
                    self.assertEqual(file.read()[:14], b"Brincaldo 1.1\0")
                os.remove(download)
                # Read back by the game, and removed.
                press(self.page, keys("space", "l", "enter"))
                self.page.wait_for_text("Partida leída")
                self.page.evaluate("document.getElementById('remove').click()")
                answer_question(self.page, yes=True)
                self.wait_listed("")

    def wait_for_file(self, path, game_file_size):
        for _ in range(200):
            if os.path.exists(path) and os.path.getsize(path) == game_file_size:
                return
            self.page.evaluate("new Promise(r => setTimeout(r, 50))", await_promise=True)
        self.fail(f"{path} was not downloaded")

    def test_leaving_while_a_save_or_a_file_brought_in_is_written_asks_first(self):
        self.assertFalse(self.reload_asks())
        for write in ("save", "bring in"):
            with self.subTest(write):
                hold_storage(self.page)
                if write == "save":
                    save(self.page, "escrita")
                    self.page.wait_for_text("Grabando")
                else:
                    # A key first: browsers ask before leaving only a page the player has used.
                    self.page.key("F12", "F12", "", 0, 123)
                    drop_files(self.page, [("traida.brk", self.game_file("traida"))])
                self.page.wait_for("savedGames.busy()")
                self.page.evaluate("Module.brincaldo.unsavedWork = false")
                self.assertTrue(self.reload_asks())
                self.page.evaluate("window.holding = false")
                self.page.wait_for("!savedGames.busy()", timeout=15)
                self.page.open()

    def test_names_with_a_leading_dot_are_listed_downloaded_and_removed(self):
        save(self.page, ".abc")
        self.page.wait_for_text("Partida grabada")
        drop_files(self.page, [(".x.brk", self.game_file("x"))])
        self.wait_listed(".abc.brk", ".x.brk")
        self.page.reload()
        self.wait_listed(".abc.brk", ".x.brk")
        self.page.evaluate("document.getElementById('saved').value = '.x.brk'; "
                           "document.getElementById('remove').click()")
        answer_question(self.page, yes=True)
        self.wait_listed(".abc.brk")
        self.assertEqual(stored_names(self.page), [".abc.brk"])

    def test_files_that_hold_no_game_are_refused_before_they_are_kept(self):
        game = self.game_file("buena")
        cut = game[:17 + 2]  # move zero's pair, the captures after it zero
        files = [("texto.brk", b"Brincaldo es un juego de solitario\n"), ("ceros.brk", bytes(81)), ("cortada.brk", cut),
                 ("vacia.brk", b""), ("larga.brk", game + bytes(100))]
        drop_files(self.page, files)
        self.page.wait_for("document.getElementById('file-message').textContent.split('\\n').length === 5")
        lines = message(self.page).split("\n")
        for (name, _), line in zip(files[:4], lines):
            self.assertIn(f"«{name}» no se ha traído: no contiene una partida.", line)
        # What Leer reads of a longer file is its first 81 bytes.
        self.assertIn("Traído: «larga.brk»", lines[4])
        self.assertEqual(stored_names(self.page), ["larga.brk"])


def persistence_answered(granted):
    """A page script: the browser asked to keep the site's storage answers
    so, and counts the questions."""
    answer = "true" if granted else "false"
    return f"""window.persistAsked = 0;
        StorageManager.prototype.persisted = function () {{ return Promise.resolve(false); }};
        StorageManager.prototype.persist = function () {{ persistAsked++; return Promise.resolve({answer}); }};"""


def hold_storage(page):
    """Another connection holds the store with a transaction that does not
    end until window.holding is false."""
    page.evaluate(f"""new Promise(function (resolve) {{
        window.holding = true;
        var open = indexedDB.open('{FOLDER}');
        open.onsuccess = function () {{
            var store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
            (function again() {{ if (window.holding) store.get('x').onsuccess = again; }})();
            resolve();
        }};
    }})""", await_promise=True)


if __name__ == "__main__":
    test_page.run_in_chromium(__doc__)
