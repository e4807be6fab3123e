#!/usr/bin/python3
"""Writes docs/web-page.png: the web page in a headless Chromium, a game
begun, as the README shows it. Needs the web build, chromium and
python3-websocket.

usage: tools/web_screenshot.py [SITE_FOLDER] [PICTURE.png]
"""
import base64
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.dont_write_bytecode = True

import browser  # noqa: E402


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "site")
    picture = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "web-page.png")
    with browser.Browser(site) as page:
        page.call("Emulation.setDeviceMetricsOverride", width=760, height=620, deviceScaleFactor=1, mobile=False)
        page.open()
        page.wait_for_text("Salida")
        # Juego, Empezar, move zero on D4 and B4 over C4.
        for name in ("j", "e"):
            page.key(name, "Key" + name.upper(), name, 0, ord(name.upper()))
        page.wait_for_text("Movimiento cero")
        for key, code, text, vk in (("Enter", "Enter", "\r", 13), ("ArrowUp", "ArrowUp", "", 38),
                                    ("ArrowUp", "ArrowUp", "", 38), (" ", "Space", " ", 32),
                                    ("Enter", "Enter", "\r", 13)):
            page.key(key, code, text, 0, vk)
        page.wait_for_text("CURSOR: elige casilla")
        shot = page.call("Page.captureScreenshot", format="png")
    with open(picture, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


if __name__ == "__main__":
    main()
