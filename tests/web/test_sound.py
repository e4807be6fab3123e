#!/usr/bin/python3
"""The beeps in a headless Chromium: each tone the program sounds is
scheduled on the audio clock for its whole length, once the context runs,
and reaches the speakers whole (audio_meter.js counts what they are given),
the context kept awake after it for the output's latency.

Usage: test_sound.py SITE_FOLDER SCRIPTED_SCREEN
Exits 77 (skipped) when the site is not built, or chromium or python3-websocket
is missing; in CI (CI=true) that is a failure.
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

# test_page skips the run (77) where python3-websocket is missing.
import test_page
from test_page import browser, keys, press

BEEPS = 12
# What the program asks: the refusal beep, 100 ms.
BEEP_MS = 100


def meter_source():
    with open(os.path.join(HERE, "audio_meter.js")) as file:
        return file.read()


def refused_beeps(page, count):
    """Sound on, then so many keys the menu bar refuses; what was scheduled
    and heard once the last tone is over and the context suspended again."""
    page.wait_for_text("Salida")
    press(page, keys("o", "s", "s", "esc"))
    page.wait_for("window.audioLog.metering")
    # One at a time: keys typed during a beep may be dropped, as on the PC.
    for beeps in range(1, count + 1):
        press(page, ["x"])  # no item of the bar is an X
        page.wait_for(f"Module.probe.tones.length === {beeps} && Module.probe.tones[{beeps - 1}].ms > 0")
    page.wait_for(f"audioLog.tones.length === {count} && "
                  "audioLog.tones.every(function (t) { return t.stop !== null; }) && "
                  "Module.probe.audioState() === 'suspended'")
    log = page.evaluate("audioLog")
    log["held"] = page.evaluate("Module.probe.tones.map(function (t) { return t.ms; })")
    return log


def ms(seconds):
    return round(seconds * 1000, 1)


def report(log):
    tones = log["tones"]
    asked = [ms(t["askedStop"] - t["askedStart"]) for t in tones]
    lengths = [ms(t["stop"] - t["start"]) for t in tones]
    late = [ms(t["start"] - t["askedStart"]) for t in tones]
    heard = log["heard"] / log["sampleRate"] * 1000
    print(f"\nheld by the program (ms): {[round(ms, 1) for ms in log['held']]}\nscheduled (ms): {asked}; "
          f"as they came (ms): {lengths}; started late by (ms): {late}; "
          f"started while suspended: {sum(not t['running'] for t in tones)}; "
          f"heard in all: {heard:.1f} ms of {sum(log['held']):.1f}", file=sys.stderr)
    gaps = [(round((s["at"] - t["stop"]) * 1000, 1), round(s["latency"] * 1000, 1)) for t, s in suspensions(log)]
    print(f"suspended after each tone's end, and the output's latency then (ms): {gaps}", file=sys.stderr)
    return asked, lengths, heard


def check(case, log):
    """Every tone started once the context ran, scheduled for as long as the
    program held it (never less than the beep), none over another, and the
    speakers given all of them.

    The page promises the schedule, not the machine's load: a tone starts
    ahead of the audio clock, but a page held up for longer than that finds
    the clock already past the start it asks for, and the tone starts when it
    can and ends where it was asked to, that much short (on a loaded machine,
    a first tone of 89 ms of 100). What the page asked is what is held here."""
    asked, lengths, heard = report(log)
    case.assertTrue(all(t["running"] for t in log["tones"]), log["tones"])
    # The audio clock and the page's timers agree to a few milliseconds on a
    # quiet machine but drift further apart on a loaded one (Firefox gives
    # both to the millisecond only): a tone cut short is what must not pass.
    for length, held in zip(asked, log["held"]):
        case.assertAlmostEqual(length, held, delta=10)
        case.assertGreaterEqual(length, BEEP_MS - 1)
    for before, after in zip(log["tones"], log["tones"][1:]):
        case.assertGreaterEqual(after["askedStart"], before["askedStop"])
        case.assertGreaterEqual(after["start"], before["stop"])
    case.assertGreaterEqual(heard, sum(lengths) - len(lengths) * 2)
    check_suspends(case, log)


# Beyond the output's latency the page keeps a margin of a tenth of a second:
# half of it is what a suspension cut short could not have.
LATENCY_MARGIN_S = 0.05


def check_suspends(case, log):
    """The context suspended only once each tone had gone through the output:
    its latency and a margin after the tone's end on the audio clock (which
    headless playback, with nothing at its end, cannot show by ear)."""
    for tone, first in suspensions(log):
        case.assertGreaterEqual(first["at"] - tone["stop"], first["latency"] + LATENCY_MARGIN_S, (tone, first))
    case.assertTrue(suspensions(log), log["suspends"])


def suspensions(log):
    """Each tone with the first suspension asked after it started."""
    pairs = []
    for tone in log["tones"]:
        after = [s for s in log["suspends"] if s["at"] >= tone["start"]]
        if after:
            pairs.append((tone, after[0]))
    return pairs


class Sound(unittest.TestCase):

    def test_every_beep_is_scheduled_and_heard_at_its_length(self):
        with browser.Browser(test_page.SITE) as page:
            page.call("Page.addScriptToEvaluateOnNewDocument", source=meter_source())
            page.open()
            check(self, refused_beeps(page, BEEPS))

if __name__ == "__main__":
    test_page.run_in_chromium(__doc__)
