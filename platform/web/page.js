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
  var oscillator = null;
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
      if (audio === null) return;
      var gain = audio.createGain();
      gain.gain.value = 0.15;
      gain.connect(audio.destination);
      oscillator = audio.createOscillator();
      oscillator.type = "square";
      oscillator.frequency.value = hz;
      oscillator.connect(gain);
      oscillator.start();
      audio.resume();
    },

    toneOff: function () {
      var last = page.tones[page.tones.length - 1];
      if (last && last.ms === 0) last.ms = performance.now() - last.start;
      if (oscillator !== null) {
        oscillator.stop();
        oscillator.disconnect();
        oscillator = null;
      }
      if (audio !== null) audio.suspend();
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

  // Browsers allow sound only after a gesture; made after the key is handled,
  // since making it takes a while.
  function startAudio() {
    if (audio !== null || typeof AudioContext === "undefined") return;
    audio = new AudioContext();
    audio.suspend();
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

  return {
    brincaldo: page,
    preRun: [function () {
      // The program starts at once; its keys wait for the folder (storage.js),
      // which only they can make it open.
      savedGames.load().then(function () { folderLoaded = true; });
    }]
  };
})();
