"""A headless Firefox showing the web build's site, driven over WebDriver BiDi
(its --remote-debugging-port), with the same page helpers as browser.py's
Chromium: open, reload, evaluate, wait_for, the screen's cells and rows, and
keys. Needs Debian's firefox-esr and python3-websocket; with pulseaudio
installed, the browser is given silent speakers of its own (a null sink),
without which Firefox's audio contexts never run.
"""
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

import browser

FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")
PULSEAUDIO = shutil.which("pulseaudio")

# A quiet profile: no first-run pages, no updates, nothing asked of the network
# beyond the test's own server.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "extensions.update.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
}

# WebDriver's characters for the keys that are not characters, by their DOM names.
KEYS = {"Enter": "\ue007", "Escape": "\ue00c", "Backspace": "\ue003", "Tab": "\ue004",
        "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
        "Home": "\ue011", "End": "\ue010", "PageUp": "\ue00e", "PageDown": "\ue00f",
        "Insert": "\ue016", "Delete": "\ue017", "Alt": "\ue00a", "Control": "\ue009", "Shift": "\ue008",
        **{f"F{n}": chr(0xE031 + n - 1) for n in range(1, 13)}}
# browser.py's modifier bits, and their keys.
MODIFIERS = ((1, "\ue00a"), (2, "\ue009"), (4, "\ue03d"), (8, "\ue008"))


def silent_speakers(folder):
    """A sound server of the test's own whose only output is a null sink:
    the process and the server's address, or None without pulseaudio."""
    if PULSEAUDIO is None:
        return None
    socket = os.path.join(folder, "pulse-native")
    environment = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder)
    process = subprocess.Popen([PULSEAUDIO, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                "--load=module-null-sink sink_name=silent",
                                f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"],
                               env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(socket):
        if time.monotonic() > deadline or process.poll() is not None:
            process.kill()
            process.wait()
            return None
        time.sleep(0.05)
    return process, f"unix:{socket}"


class Firefox(browser.Browser):
    sound = None

    def start(self):
        port_file = os.path.join(self.profile, "WebDriverBiDiServer.json")
        if os.path.exists(port_file):
            os.remove(port_file)
        with open(os.path.join(self.profile, "user.js"), "w") as file:
            for name, value in PREFERENCES.items():
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        environment = dict(os.environ, MOZ_HEADLESS_WIDTH="800", MOZ_HEADLESS_HEIGHT="600")
        if self.sound is None:
            self.sound = silent_speakers(self.profile)
        if self.sound is not None:
            environment["PULSE_SERVER"] = self.sound[1]
        # Its messages kept in a file of no name, for saying why it did not start.
        with tempfile.TemporaryFile() as log:
            self.process = subprocess.Popen([FIREFOX, "--headless", "--no-remote", "--remote-debugging-port=0",
                                             "--profile", self.profile, "about:blank"], env=environment,
                                            stdout=subprocess.DEVNULL, stderr=log)
            deadline = time.monotonic() + 60
            while True:
                try:
                    with open(port_file) as file:
                        port = json.load(file)["ws_port"]
                    break
                except (FileNotFoundError, ValueError, KeyError):
                    if time.monotonic() > deadline or self.process.poll() is not None:
                        log.seek(0)
                        said = log.read().decode(errors="replace").strip()
                        raise RuntimeError("firefox did not start" + (f"; it says:\n{said}" if said else ""))
                    time.sleep(0.05)
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=30,
                                                  suppress_origin=True)
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]

    def stop(self):
        browser.end_browser(self, "browser.close", 20)

    def close(self):
        self.stop()
        if self.sound is not None:
            self.sound[0].terminate()
            self.sound[0].wait()
            self.sound = None
        super().close()

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        # The value as JSON, which BiDi's own form of values would only spell
        # out longer; statements too, as Chromium's protocol takes them.
        value = f"(0, eval)({json.dumps(expression)})"
        if await_promise:
            script = f"Promise.resolve({value}).then(function (v) {{ return JSON.stringify(v); }})"
        else:
            script = f"JSON.stringify({value})"
        try:
            result = self.call("script.evaluate", expression=script, target={"context": self.context},
                               awaitPromise=await_promise, resultOwnership="none")
        except RuntimeError as error:
            # The page went while the script ran: as Chromium's protocol says it.
            if "no such frame" in str(error) or "discarded" in str(error) or "destroyed" in str(error):
                raise RuntimeError(f"{browser.NAVIGATED[0]}: {error}") from None
            raise
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            if "destroyed" in str(details) or "dead object" in str(details):
                raise RuntimeError(f"{browser.NAVIGATED[0]}: {details}")
            raise RuntimeError(f"{expression}: {details}")
        value = result["result"]
        return json.loads(value["value"]) if value["type"] == "string" else None

    def preload(self, source):
        """Runs the script in every page before the page's own."""
        self.call("script.addPreloadScript", functionDeclaration=f"function () {{ {source} }}")

    def open(self):
        self.call("browsingContext.navigate", context=self.context, url=self.url, wait="complete")
        self.wait_for("window.Module && Module.probe.frames > 0 && Module.brincaldo.takingKeys()")

    def reload(self):
        self.call("browsingContext.reload", context=self.context, wait="complete")
        self.wait_for("window.Module && Module.probe.frames > 0 && Module.brincaldo.takingKeys()")

    def key(self, key, code, text="", modifiers=0, key_code=0):
        """One key pressed and released, with its modifiers held around it
        (browser.py's bits: Alt 1, Ctrl 2, Meta 4, Shift 8); the key by its
        DOM name, from which Firefox takes its code as a US keyboard has it."""
        held = [value for bit, value in MODIFIERS if modifiers & bit]
        value = KEYS.get(key, key)
        actions = ([{"type": "keyDown", "value": v} for v in held] +
                   [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}] +
                   [{"type": "keyUp", "value": v} for v in reversed(held)])
        self.keys(actions)

    def keys(self, actions):
        """WebDriver's key actions, as they are."""
        self.call("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])

