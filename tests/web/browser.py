"""A headless Chromium showing the web build's site, driven over its remote
debugging protocol; the site is served on 127.0.0.1 only, from a port the
system picks. Needs Debian's chromium and python3-websocket.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

CP437 = bytes(range(256)).decode("cp437")
# What the protocol answers when the page an evaluation ran in has gone.
NAVIGATED = ("Inspected target navigated or closed", "Execution context was destroyed", "Cannot find context")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def end_browser(driver, close_command, seconds):
    """Asks a driven browser to close over its socket, then waits so many
    seconds for its process to end, and kills it if it has not."""
    if driver.socket is not None:
        try:
            driver.call(close_command)
        except Exception:
            pass
        driver.socket.close()
        driver.socket = None
    if driver.process is not None:
        try:
            driver.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            driver.process.kill()
            driver.process.wait()
        driver.process = None


class Browser:
    def __init__(self, site, profile=None):
        self.server = serve(site)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="brincaldo-chromium-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.makedirs(self.downloads, exist_ok=True)
        self.process = None
        self.socket = None
        self.next_id = 0
        self.events = []
        try:
            self.start()
        except BaseException:
            self.close()
            raise

    # The browser itself.

    def start(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        command = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                   f"--user-data-dir={self.profile}", "--window-size=800,600", "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        # Its messages kept in a file of no name, for saying why it did not start.
        with tempfile.TemporaryFile() as log:
            self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=log)
            deadline = time.monotonic() + 30
            while len(self.read_port_file(port_file)) < 2:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    log.seek(0)
                    said = log.read().decode(errors="replace").strip()
                    raise RuntimeError("chromium did not start" + (f"; it says:\n{said}" if said else ""))
                time.sleep(0.05)
        port = self.port = self.read_port_file(port_file)[0]
        targets = self.http_json(port, "/json/list")
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30,
                                                  suppress_origin=True)
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads,
                  eventsEnabled=True)

    @staticmethod
    def read_port_file(path):
        """The port and the browser's path, once Chromium has written them."""
        try:
            with open(path) as file:
                return file.read().split()
        except FileNotFoundError:
            return []

    @staticmethod
    def http_json(port, path):
        import urllib.request
        with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=10) as answer:
            return json.load(answer)

    def stop(self):
        end_browser(self, "Browser.close", 10)

    def close(self):
        self.stop()
        self.server.shutdown()
        self.server.server_close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The protocol.

    # A page that asks before it is left (a game with moves not saved) is left
    # all the same, unless a test sets this to answer the question itself.
    leave_unasked = True

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.next_id

    def call(self, method, **params):
        wanted = self.send(method, **params)
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if (self.leave_unasked and message.get("method") == "Page.javascriptDialogOpening"
                    and message["params"]["type"] == "beforeunload"):
                self.send("Page.handleJavaScriptDialog", accept=True)
            self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        """Waits until the expression is true in the page, asking it to wait
        on its own animation frames rather than polling from here."""
        script = f"""new Promise(function (resolve) {{
            var end = performance.now() + {timeout * 1000};
            (function check() {{
                var ok = false;
                try {{ ok = !!({expression}); }} catch (e) {{}}
                if (ok || performance.now() > end) resolve(ok);
                else if (document.hidden) setTimeout(check, 20);  // a tab behind another draws no frames
                else requestAnimationFrame(check);
            }})();
        }})"""
        # A navigation (a reload, the page's restart) ends the wait's page under
        # it: the wait starts again in the new one.
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.evaluate(script, await_promise=True):
                    return
                break
            except RuntimeError as error:
                if not any(gone in str(error) for gone in NAVIGATED) or time.monotonic() > deadline:
                    raise
                time.sleep(0.02)
        raise AssertionError(f"timed out waiting for: {expression}\n{self.screen_text()}")

    # The page.

    # The page left is marked, so that a wait never ends in it while the
    # browser asks it whether it may go (beforeunload).
    LOADED = "!window.pageLeft && window.Module && Module.probe.frames > 0 && Module.brincaldo.takingKeys()"

    def open(self):
        self.evaluate("window.pageLeft = true")
        self.call("Page.navigate", url=self.url)
        self.wait_for(self.LOADED)

    def reload(self):
        self.evaluate("window.pageLeft = true")
        self.call("Page.reload")
        self.wait_for(self.LOADED)

    def cells(self):
        """The 80x25 cells, each (character code, attribute)."""
        raw = self.evaluate("Module.probe.cells()")
        return [(raw[i], raw[i + 1]) for i in range(0, len(raw), 2)]

    def rows(self):
        cells = self.cells()
        return ["".join(CP437[c] if c >= 32 else " " for c, _ in cells[r * 80:(r + 1) * 80]) for r in range(25)]

    def screen_text(self):
        return "\n".join(f"{r:2}|{row}|" for r, row in enumerate(self.rows()))

    def wait_for_text(self, text, timeout=20):
        """Waits until the screen shows the text (Unicode, CP437's glyphs) on some row."""
        codes = json.dumps(list(text.encode("cp437")))
        self.wait_for(f"""(function () {{
            var want = {codes}, cells = Module.probe.cells();
            for (var row = 0; row < 25; row++)
              for (var col = 0; col + want.length <= 80; col++) {{
                var k = 0;
                while (k < want.length && cells[(row * 80 + col + k) * 2] === want[k]) k++;
                if (k === want.length) return true;
              }}
            return false;
        }})()""", timeout)

    def frames(self):
        return self.evaluate("Module.probe.frames")

    def key(self, key, code, text="", modifiers=0, key_code=0):
        """One key pressed and released, as the keyboard gives it: modifiers
        Alt 1, Ctrl 2, Meta 4, Shift 8."""
        common = dict(key=key, code=code, modifiers=modifiers, windowsVirtualKeyCode=key_code)
        self.call("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", text=text, **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)

    # The pointer, at the centre of a cell as the canvas shows it: its image
    # is the 80x25 cells of 9x16 pixels.

    def cell_centre(self, row, col):
        left, top, width, height = self.evaluate(
            "(function(){var r=document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];})()")
        return (left + (col * 9 + 4.5) * width / 720, top + (row * 16 + 8) * height / 400)

    def click(self, row, col, button="left"):
        x, y = self.cell_centre(row, col)
        buttons = {"left": 1, "right": 2, "middle": 4}[button]
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button=button, buttons=buttons,
                  clickCount=1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=button, buttons=0,
                  clickCount=1)

    def tap(self, row, col):
        x, y = self.cell_centre(row, col)
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=x, y=y)])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def wheel(self, row, col, delta_y):
        x, y = self.cell_centre(row, col)
        self.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=delta_y)

    def screenshot(self):
        """The page's canvas, at its own 720x400, as PNG bytes."""
        rect = self.evaluate("(function(){var r=document.getElementById('screen').getBoundingClientRect();"
                             "return [r.left, r.top, r.width, r.height];})()")
        shot = self.call("Page.captureScreenshot", format="png",
                         clip=dict(x=rect[0], y=rect[1], width=rect[2], height=rect[3], scale=1))
        return base64.b64decode(shot["data"])

    # More tabs of the same browser, on the same site.

    def new_tab(self):
        """Another tab, on a blank page, driven as this one; close() closes it alone."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        return Tab(self, target)


class Tab(Browser):
    def __init__(self, owner, target):
        self.owner, self.target = owner, target
        self.server, self.url, self.downloads = owner.server, owner.url, owner.downloads
        self.process, self.next_id, self.events = None, 0, []
        page = next(t for t in self.http_json(owner.port, "/json/list") if t["id"] == target)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30, suppress_origin=True)
        self.call("Page.enable")
        self.call("Runtime.enable")

    def close(self):
        self.owner.call("Target.closeTarget", targetId=self.target)
        self.socket.close()
