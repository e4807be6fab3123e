#!/usr/bin/python3
"""Brincaldo's web page in a headless Chromium, measured from outside.

Serves the web build's site on 127.0.0.1 (as tests/web does), opens it in
Debian's chromium and prints one figure a line: the first frame after
navigation, key, tap and click to drawn frame, a wheel storm's frames, the
whole browser's CPU (and its renderer's alone) while the page idles at the
menus, in an editor whose cursor blinks and in play, against a blank page,
and what the page downloads, gzipped. Needs the web build (emcmake cmake -S .
-B build-web && cmake --build build-web), chromium and python3-websocket;
takes about two and a half minutes.

usage: bench/web.py [SITE_FOLDER]
"""
import gzip
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.dont_write_bytecode = True

import browser  # noqa: E402

NAVIGATIONS = 10
KEYS = 20
WHEEL_STORM = 1000
IDLE_SECONDS = 15
SETTLE_SECONDS = 15  # what the browser still does after a page's start or keys (its collector)
TICKS = os.sysconf("SC_CLK_TCK")


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def is_renderer(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"--type=renderer" in f.read()
    except OSError:
        return False


def cpu_seconds(pid):
    """The CPU time of the browser's processes, all of them and its renderers alone."""
    total = renderers = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            used = int(fields[11]) + int(fields[12])
        except OSError:
            continue
        total += used
        if is_renderer(p):
            renderers += used
    return total / TICKS, renderers / TICKS


def idle_cpu(page, seconds):
    """The whole browser's CPU while nothing is done, and its renderers' (the
    page's own script, layout and painting), in % of a core."""
    start = cpu_seconds(page.process.pid)
    time.sleep(seconds)
    end = cpu_seconds(page.process.pid)
    return tuple(100 * (after - before) / seconds for before, after in zip(start, end))


def idle(page, seconds):
    """The browser's CPU, and the program's wake-ups and frames a second."""
    counts = "[Module.probe.wakeUps, Module.probe.frames]"
    wakes, frames = page.evaluate(counts)
    cpu = idle_cpu(page, seconds)
    wakes_after, frames_after = page.evaluate(counts)
    return cpu, (wakes_after - wakes) / seconds, (frames_after - frames) / seconds


# The browser's key for each of bench/terminal.py's winning game's keys.
BROWSER_KEYS = {"j": ("j", "KeyJ", "j", 74), "e": ("e", "KeyE", "e", 69), "Enter": ("Enter", "Enter", "\r", 13),
                "Space": (" ", "Space", " ", 32), "Up": ("ArrowUp", "ArrowUp", "", 38),
                "Down": ("ArrowDown", "ArrowDown", "", 40), "Left": ("ArrowLeft", "ArrowLeft", "", 37),
                "Right": ("ArrowRight", "ArrowRight", "", 39)}


def spoken(page):
    """What the live region says over a whole winning game, key by key: how
    many announcements each key makes and how long they are."""
    sys.path.insert(0, os.path.join(ROOT, "bench"))
    import terminal  # noqa: E402
    page.open()
    page.wait_for_text("Salida")
    names = ["j", "e"] + terminal.winning_game_keys()
    counts, lengths = [], []
    for name in names:
        frames = page.evaluate("Module.probe.said.length = 0, Module.probe.frames")
        key, code, text, key_code = BROWSER_KEYS[name]
        page.key(key, code, text, 0, key_code)
        # Every key of the game changes the screen; what it says comes with that frame.
        page.wait_for(f"Module.probe.frames > {frames}")
        new = page.evaluate("Module.probe.said")
        counts.append(len(new))
        lengths.extend(len(words) for words in new)
    print(f"live region over a winning game ({len(names)} keys): {sum(counts) / len(names):.2f} announcements "
          f"a key; keys with none {counts.count(0)}, with one {counts.count(1)}, with more {sum(c > 1 for c in counts)}; "
          f"{statistics.mean(lengths):.1f} characters an announcement (longest {max(lengths)})")


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "site")
    if not os.path.exists(os.path.join(site, "brincaldo.wasm")):
        sys.exit(f"bench: no web build at {site}")
    with browser.Browser(site) as page:
        # The browser first, settled, on a blank page of its own renderer.
        page.call("Page.navigate", url="data:text/html,<!doctype html><title>blank</title>")
        time.sleep(SETTLE_SECONDS)
        blank = idle_cpu(page, IDLE_SECONDS)
        firsts = []
        for _ in range(NAVIGATIONS):
            page.open()
            firsts.append(page.evaluate("Module.probe.firstFrameAt"))
        # The first navigation fetches everything; the others find it in the cache.
        print(f"first frame after the first navigation: {firsts[0]:.1f} ms")
        print(f"first frame after navigation, median of {NAVIGATIONS}: {statistics.median(firsts):.1f} ms"
              f" (worst {max(firsts):.1f} ms)")

        page.wait_for_text("Salida")
        latencies = []
        for i in range(KEYS):
            frames = page.frames()
            name = "ArrowRight" if i % 2 == 0 else "ArrowLeft"
            page.key(name, name, "", 0, 39 if i % 2 == 0 else 37)
            page.wait_for(f"Module.probe.frames > {frames}")
            latencies.append(page.evaluate("Module.probe.lastFrameAt - Module.probe.lastKeyAt"))
        print(f"menu bar: key to drawn frame, median of {KEYS}: {statistics.median(latencies):.2f} ms"
              f" (worst {max(latencies):.2f} ms)")
        # A tap, or a click, on a key's name in the hint line types that key.
        hint_row = 23
        for what, point in (("tap", page.tap), ("click", page.click)):
            latencies = []
            for i in range(KEYS):
                name = "DERECHA" if i % 2 == 0 else "IZQUIERDA"
                frames = page.frames()
                point(hint_row, page.rows()[hint_row].index(name))
                page.wait_for(f"Module.probe.frames > {frames}")
                latencies.append(page.evaluate("Module.probe.lastFrameAt - Module.probe.lastPointerAt"))
            print(f"menu bar: {what} to drawn frame, median of {KEYS}: {statistics.median(latencies):.2f} ms"
                  f" (worst {max(latencies):.2f} ms)")
        # The wheel over the title line, where it does nothing: nothing to draw.
        counts = "[Module.probe.wakeUps, Module.probe.frames]"
        wakes, frames = page.evaluate(counts)
        for i in range(WHEEL_STORM):
            page.wheel(0, 40, -48 if i % 2 else 48)
        page.evaluate("new Promise(function (resolve) { setTimeout(resolve, 100); })", await_promise=True)
        wakes_after, frames_after = page.evaluate(counts)
        print(f"a storm of {WHEEL_STORM:,} wheel turns over the title line: {frames_after - frames} frames drawn, "
              f"{wakes_after - wakes} wake-ups")

        time.sleep(SETTLE_SECONDS)
        menus = idle(page, IDLE_SECONDS)
        # The name editor of Fichero, Leer: the cursor blinking.
        for name, code in (("f", "KeyF"), ("l", "KeyL")):
            page.key(name, code, name, 0, ord(name.upper()))
        page.wait_for_text("Escribe y edita el texto")
        page.wait_for("!document.getElementById('cursor').hidden")
        time.sleep(SETTLE_SECONDS)
        cursor = idle(page, IDLE_SECONDS)
        for _ in range(2):
            page.key("Escape", "Escape", "", 0, 27)
        page.wait_for_text("IZQUIERDA, DERECHA")
        for name, code in (("j", "KeyJ"), ("e", "KeyE")):
            page.key(name, code, name, 0, ord(name.upper()))
        page.wait_for_text("Movimiento cero")
        page.key("Enter", "Enter", "\r", 0, 13)
        page.wait_for_text("CURSOR: elige casilla")
        time.sleep(SETTLE_SECONDS)
        play = idle(page, IDLE_SECONDS)
        for name, ((cpu, renderer), wakes, frames) in (("at the menu bar", menus),
                                                        ("in the name editor, its cursor blinking", cursor),
                                                        ("in the play loop", play)):
            print(f"idle {name}: whole browser {cpu:.2f} % of a core (a blank page: {blank[0]:.2f} %), "
                  f"its renderer {renderer:.2f} % (a blank page: {blank[1]:.2f} %), "
                  f"{wakes:.1f} wake-ups and {frames:.1f} frames a second")

        spoken(page)

    total = 0
    # What a visit fetches: the program, the page, its scripts, its icon, its manifest and its service worker.
    for name in ("brincaldo.wasm", "brincaldo.js", "page.js", "storage.js", "files.js", "pointer.js", "reader.js",
                 "index.html",
                 "page.css", "brincaldo.svg", "manifest.webmanifest", "service-worker.js"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        size = len(gzip.compress(data, 9))
        total += size
        print(f"{name}: {len(data) / 1024:.1f} KiB, gzipped {size / 1024:.1f} KiB")
    print(f"the page's download, gzipped: {total / 1024:.1f} KiB")


if __name__ == "__main__":
    main()
