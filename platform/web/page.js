// The page around the program: what only the browser can do. The program
// (platform/web/web.cpp) draws, maps keys and keeps time; this shows its
// image, hands it key events, wakes it and sounds its tones; storage.js keeps
// its folder and files.js the saved games beside the screen.
"use strict";

var Module = (function () {
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d");
  var image = null;
  var wake = null;
  var blinkTimer = null;
  var audio = null;
  var running = true;
  var folderLoaded = false;

  var page = {
    finished: false,

    show: function (heap, pointer, x, y, width, height) {
      if (image === null)
        image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, canvas.width * canvas.height * 4),
                              canvas.width, canvas.height);
      context.putImageData(image, 0, 0, x, y, width, height);
      page.frames += 1;
      page.lastFrameAt = performance.now();
      if (page.firstFrameAt === null) page.firstFrameAt = page.lastFrameAt;
    },
    // For the tests and the benchmark: frames drawn, when the first and the
    // last were, and when the last keydown came (all on performance.now()).
    frames: 0,
    firstFrameAt: null,
    lastFrameAt: null,
    lastKeyAt: null,
    wakeUps: 0,  // the program's sleeps ended

    sleep: function (ms) {
      return new Promise(function (resolve) {
        var timer = ms >= 0 ? setTimeout(done, ms) : null;
        function done() {
          page.wakeUps += 1;
          if (timer !== null) clearTimeout(timer);
          wake = null;
          resolve();
        }
        wake = done;
      });
    },

    cursorBlinks: function (blinking) {
      if (blinking && blinkTimer === null) nextBlink();
      if (!blinking && blinkTimer !== null) {
        clearTimeout(blinkTimer);
        blinkTimer = null;
      }
    },

    tones: [],  // the last tones' frequencies and lengths in ms, for the tests
    toneOn: function (hz) {
      if (page.tones.length === 100) page.tones.shift();
      page.tones.push({hz: hz, ms: 0, start: performance.now()});
      if (audio !== null) toneStarts(hz);
    },

    toneOff: function () {
      var last = page.tones[page.tones.length - 1];
      if (last && last.ms === 0) last.ms = performance.now() - last.start;
      toneStops();
    },

    audioState: function () {
      return audio === null ? "none" : audio.state;
    },

    ended: function () {
      running = false;
      page.cursorBlinks(false);
      page.finished = true;
      document.getElementById("ended").hidden = false;
      document.getElementById("restart").focus();
    },

    // The screen's cells, character and attribute, for the tests.
    cells: function () {
      var at = Module._web_video_memory();
      return Array.from(Module.HEAPU8.subarray(at, at + 80 * 25 * 2));
    }
  };

  function nextBlink() {
    var half = Module._web_blink_half_ms();
    blinkTimer = setTimeout(function () {
      blinkTimer = null;
      Module._web_blink();
      if (running) nextBlink();
    }, half - (performance.now() % half) + 1);
  }

  function wakeUp() {
    if (wake !== null) wake();
  }
  page.wakeUp = wakeUp;

  // The modifier bits of platform/web/web_keys.h.
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState("AltGraph") ? 8 : 0) | (event.metaKey ? 16 : 0) |
           (event.getModifierState("CapsLock") ? 32 : 0);
  }

  // A text as UTF-8 at the program's buffer of 64 bytes, cut at a whole character.
  var encoder = new TextEncoder();
  function put(at, text) {
    var bytes = encoder.encode(text);
    var length = Math.min(bytes.length, 63);
    while (length > 0 && length < bytes.length && (bytes[length] & 0xC0) === 0x80) length -= 1;
    Module.HEAPU8.set(bytes.subarray(0, length), at);
    Module.HEAPU8[at + length] = 0;
  }
  page.putText = put;

  // The speaker. The context runs only while a tone is due (a running one
  // keeps the machine busy); waking it takes a while, so each tone is
  // scheduled on the context's clock once it runs, for the whole length the
  // program held it, at the distance from the one before that the program
  // kept. Resumes and suspensions follow one another in turn, never crossing.
  var speaker = null;       // the tones' gain, into the speakers
  var control = null;       // the last resume or suspension asked, done or not
  var tone = null;          // the tone the program is sounding
  var tonesDue = 0;         // tones not yet over
  var lastTone = null;      // the last tone scheduled

  // Browsers allow sound only after a gesture; made after the key is handled,
  // since making it takes a while.
  function startAudio() {
    if (audio !== null || typeof AudioContext === "undefined") return;
    audio = new AudioContext();
    speaker = audio.createGain();
    speaker.gain.value = 0.15;
    speaker.connect(audio.destination);
    control = audio.suspend();
  }

  function inTurn(step) {
    control = control.then(step, step);
    return control;
  }

  function toneStarts(hz) {
    toneStops();
    var due = {hz: hz, onAt: performance.now(), offAt: null, oscillator: null, start: 0, over: false};
    tone = due;
    tonesDue += 1;
    inTurn(function () { return audio.resume(); }).then(function () { schedule(due); }, toneOver);
  }

  function toneStops() {
    var due = tone;
    tone = null;
    if (due === null) return;
    due.offAt = performance.now();
    if (due.oscillator !== null) due.oscillator.stop(due.start + (due.offAt - due.onAt) / 1000);
  }

  // A tone that could not start until long after the program ended it is
  // not worth hearing any more.
  var stalestToneMs = 1000;
  // The context's clock moves in the steps its output takes, a few
  // milliseconds to tens of them, and least steadily just after it wakes: a
  // tone set to start at the time it reads may start a step later, and end
  // that much short. So it starts a little ahead.
  var startAheadSeconds = 0.05;

  function schedule(due) {
    if (due.offAt !== null && performance.now() - due.offAt > stalestToneMs) {
      toneOver();
      return;
    }
    var start = audio.currentTime + startAheadSeconds;
    if (lastTone !== null && !lastTone.over)
      start = Math.max(start, lastTone.start + (due.onAt - lastTone.onAt) / 1000);
    lastTone = due;
    due.start = start;
    var oscillator = due.oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = due.hz;
    oscillator.connect(speaker);
    oscillator.onended = function () {
      oscillator.disconnect();
      due.over = true;
      toneOver();
    };
    oscillator.start(start);
    if (due.offAt !== null) oscillator.stop(start + (due.offAt - due.onAt) / 1000);
  }

  function toneOver() {
    tonesDue -= 1;
    if (tonesDue === 0) inTurn(function () { return tonesDue === 0 ? audio.suspend() : undefined; });
  }

  function takingKeys() {
    return running && folderLoaded && Module.calledRun;
  }
  page.takingKeys = takingKeys;

  // The saved games' own controls and questions take their keys.
  function forTheFiles(event) {
    return event.target instanceof Element && event.target.closest("#files") !== null;
  }

  document.addEventListener("keydown", function (event) {
    if (!takingKeys() || forTheFiles(event)) return;
    page.lastKeyAt = event.timeStamp;
    put(Module._web_key_text(), event.key);
    put(Module._web_code_text(), event.code);
    var result = Module._web_key_down(modifiers(event));
    if (result & 1) event.preventDefault();
    if (result & 2) wakeUp();
    if (audio === null) setTimeout(startAudio, 0);
  });
  document.addEventListener("keyup", function (event) {
    if (!takingKeys() || forTheFiles(event)) return;
    // Alt released alone opens Firefox's menu bar (and Chromium's menu on
    // some systems), which would then take the next letter from the game.
    if (event.key === "Alt") event.preventDefault();
    if (Module._web_modifiers(modifiers(event))) wakeUp();
  });
  document.addEventListener("pointerdown", function () { setTimeout(startAudio, 0); });

  // The screen as large as the window allows, by a whole number of device pixels.
  function fitScreen() {
    var ratio = window.devicePixelRatio || 1;
    var room = document.getElementById("frame").clientWidth;
    var height = window.innerHeight - (document.body.offsetHeight - canvas.offsetHeight);
    var scale = Math.max(1, Math.floor(Math.min(room * ratio / canvas.width, height * ratio / canvas.height)));
    canvas.style.width = (canvas.width * scale / ratio) + "px";
    canvas.style.height = (canvas.height * scale / ratio) + "px";
  }
  window.addEventListener("resize", fitScreen);
  fitScreen();

  document.getElementById("restart").addEventListener("click", function () { location.reload(); });

  // The site kept for playing offline (service-worker.js), once the page has
  // loaded. Browsers allow a service worker only over https and on this machine.
  var local = ["localhost", "127.0.0.1", "[::1]"].indexOf(location.hostname) >= 0;
  if ("serviceWorker" in navigator && (location.protocol === "https:" || (location.protocol === "http:" && local))) {
    window.addEventListener("load", function () {
      // Asked at every load whether the site has changed, as the browser
      // itself asks only now and then.
      navigator.serviceWorker.register("service-worker.js").then(function (registration) {
        if (registration.active) return registration.update();
      }).catch(function (error) { console.warn(error); });
    });
  }

  return {
    brincaldo: page,
    preRun: [function () {
      // The program starts at once; its keys wait for the folder (storage.js),
      // which only they can make it open.
      savedGames.load().then(function () { folderLoaded = true; });
    }]
  };
})();
