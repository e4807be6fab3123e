#!/usr/bin/python3
"""The web page offline and installable, in a headless Chromium: after a first
visit the service worker plays the game and its saves with the server
stopped, and logs no warning; the browser's installability check finds
nothing missing; and a site built anew is taken up at the next load, its old
cache removed, and the page says so.

Usage: test_offline.py SITE_FOLDER SCRIPTED_SCREEN CMAKE
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "platform", "web")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77) where python3-websocket is missing.
import test_page
from test_page import GAME, browser, keys, press, scripted, wait_for_screen

CMAKE = None


def wait_until_kept(page):
    """Waits until the service worker has the site in its cache and serves the page."""
    page.wait_for("navigator.serviceWorker.controller !== null", timeout=30)
    page.evaluate("navigator.serviceWorker.ready.then(function () { return true; })", await_promise=True)


def caches(page):
    return page.evaluate("caches.keys()", await_promise=True)


def wait_for_caches(page, test, timeout=30):
    """Waits until the names of the site's caches pass the test."""
    deadline = time.monotonic() + timeout
    while not test(caches(page)):
        if time.monotonic() > deadline:
            raise AssertionError(f"the caches: {caches(page)}")
        time.sleep(0.05)


class Offline(unittest.TestCase):

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="brincaldo-web-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        # A site of its own, which a test may build anew.
        site_folder = tempfile.mkdtemp(prefix="brincaldo-site-")
        self.addCleanup(shutil.rmtree, site_folder, True)
        self.site = os.path.join(site_folder, "site")
        shutil.copytree(test_page.SITE, self.site)
        self.page = browser.Browser(self.site)
        self.addCleanup(self.page.close)
        self.page.open()
        wait_until_kept(self.page)

    def stop_server(self):
        self.page.server.shutdown()
        self.page.server.server_close()

    def test_with_the_server_stopped_a_reload_plays_and_loads_a_saved_game(self):
        name = "sinred"
        saved = GAME + keys("esc", "f", "g", name, "enter")
        saves = self.page.evaluate("Module.probe.writes")
        press(self.page, saved)
        self.page.wait_for_text("Partida grabada")
        self.page.wait_for(f"Module.probe.writes > {saves}")
        scripted(self.folder, *saved)

        self.stop_server()
        # Nothing from the browser's own cache either: only the service worker's.
        self.page.call("Network.enable")
        self.page.call("Network.setCacheDisabled", cacheDisabled=True)
        self.page.reload()
        self.page.wait_for_text("Salida")
        loaded = keys("f", "l", name, "enter", "j", "s")
        press(self.page, loaded)
        wait_for_screen(self.page, scripted(self.folder, *loaded))
        # Every file the page loaded came from the service worker.
        fetched = self.page.evaluate("performance.getEntriesByType('resource').concat("
                                     "performance.getEntriesByType('navigation'))"
                                     ".map(function (e) { return [e.name, e.workerStart > 0]; })")
        self.assertTrue(fetched)
        self.assertEqual([url for url, served in fetched if not served], [])

    def test_an_offline_load_logs_no_warning(self):
        self.stop_server()
        self.page.call("Network.enable")
        self.page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                       uploadThroughput=-1)
        self.page.events.clear()
        self.page.reload()
        self.page.wait_for_text("Salida")
        self.page.evaluate("new Promise(function (r) { setTimeout(r, 500); })", await_promise=True)
        logged = [e["params"] for e in self.page.events if e.get("method") == "Runtime.consoleAPICalled"
                  and e["params"]["type"] in ("warning", "error")]
        self.assertEqual(logged, [])

    def test_the_browser_finds_the_page_installable(self):
        errors = self.page.call("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])
        manifest = self.page.call("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        data = json.loads(manifest["data"])
        self.assertEqual((data["name"], data["lang"], data["display"], data["orientation"]),
                         ("Brincaldo", "es", "fullscreen", "landscape"))
        sizes = {icon["sizes"] for icon in data["icons"] if icon["type"] == "image/png"}
        self.assertLessEqual({"192x192", "512x512"}, sizes)
        # And one for Android's launcher to cut to its shape.
        self.assertIn("maskable", [icon.get("purpose") for icon in data["icons"]])
        for icon in data["icons"]:
            with open(os.path.join(self.site, icon["src"]), "rb") as file:
                head = file.read(24)
            if icon["type"] == "image/png":
                side = int(icon["sizes"].split("x")[0])
                self.assertEqual(head[16:24], side.to_bytes(4, "big") * 2, icon["src"])

    def test_a_site_built_anew_is_taken_up_at_the_next_load_and_the_old_cache_removed(self):
        old = caches(self.page)
        self.assertEqual(len(old), 1)
        with open(os.path.join(self.site, "service-worker.js")) as file:
            kept = json.loads(re.search(r"var files = (\[.*\]);", file.read()).group(1))
        # A new build: a file changed and the service worker written again.
        with open(os.path.join(self.site, "index.html")) as file:
            html = file.read()
        with open(os.path.join(self.site, "index.html"), "w") as file:
            file.write(html.replace("<title>Brincaldo</title>", "<title>Brincaldo nuevo</title>"))
        subprocess.run([CMAKE, f"-DSITE={self.site}", f"-DTEMPLATE={os.path.join(SOURCE, 'service-worker.js')}",
                        "-DFILES=" + ";".join(f for f in kept if f != "./"), "-P",
                        os.path.join(SOURCE, "site_version.cmake")], check=True)

        # The load after the change finds the new version and fills its cache...
        self.page.reload()
        wait_for_caches(self.page, lambda names: len(names) == 1 and names != old)
        # ...which the page says it will show next time...
        notices = "document.getElementById('notices').textContent"
        self.page.wait_for(notices + ".indexOf('versión nueva') >= 0")
        # ...and the next one is the new site, playing.
        self.page.reload()
        self.assertEqual(self.page.evaluate("document.title"), "Brincaldo nuevo")
        self.assertEqual(self.page.evaluate(notices), "")
        self.page.wait_for_text("Salida")
        self.stop_server()
        self.page.reload()
        self.assertEqual(self.page.evaluate("document.title"), "Brincaldo nuevo")
        self.page.wait_for_text("Salida")

    def test_a_worker_whose_cache_a_newer_build_removed_does_not_make_it_again(self):
        # The page of the old build still loading through the old worker while
        # the new one, activated, removes the old cache.
        served = self.page.evaluate("caches.keys().then(function (names) { return caches.delete(names[0]); })"
                                    ".then(function () { return fetch('page.js', {cache: 'no-store'}); })"
                                    ".then(function (answer) { return answer.status; })", await_promise=True)
        self.assertEqual(served, 200)
        self.assertEqual(caches(self.page), [])


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    test_page.SITE, test_page.SCRIPTED, CMAKE = sys.argv[1], sys.argv[2], sys.argv[3]
    test_page.check_site_and_browser(test_page.SITE)
    unittest.main(argv=sys.argv[:1], verbosity=2)
