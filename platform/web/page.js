// The page around the program: what only the browser can do. The program
// (platform/web/web.cpp) draws, maps keys and keeps time; this shows its
// image, hands it key events, wakes it and sounds its tones; storage.js keeps
// its folder and files.js the saved games beside the screen.
"use strict";
/* exported Module */
/* global savedGames, screenReader */

var Module = (function () {
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d");
  var cursorBox = document.getElementById("cursor");
  // The program's image, at its own 720x400, copied onto the canvas at the
  // canvas's whole scale.
  var imageWidth = 720, imageHeight = 400;
  var imageCanvas = document.createElement("canvas");
  imageCanvas.width = imageWidth;
  imageCanvas.height = imageHeight;
  var imageContext = imageCanvas.getContext("2d");
  var wholeScale = 1;
  var image = null;
  var wake = null;
  var audio = null;
  var running = true;
  var folderLoaded = false;
  var cursorWatchers = [];

  // The page's interface, whole: what the program calls (through web.cpp's
  // EM_JS functions) and what the page's other scripts call. A script that
  // needs a member more declares it here.
  var page = {
    // The program's.
    show: show,
    cursor: showCursor,
    sleep: sleep,
    toneOn: toneOn,
    toneOff: toneOff,
    ended: ended,
    // True once storage holds the file the program wrote (storage.js).
    keepFile: function (path) { return savedGames.keepFile(path); },
    unsavedWork: false,  // the program holds moves no file has (unsaved_work)
    // A row of the screen's text, and what a screen reader is told (reader.js).
    screenRow: function (row, text) { screenReader.row(row, text); },
    say: function (words) { screenReader.say(words); },

    // The page's scripts'.
    finished: false,     // the program has ended
    takingKeys: takingKeys,
    wakeUp: wakeUp,
    putText: put,        // a text as UTF-8 at one of the program's buffers
    textAt: textAt,      // and back
    // Calls the function with whether a cursor is shown, at each change.
    watchCursor: function (watcher) { cursorWatchers.push(watcher); },
    // A line about the page itself under the screen, by its kind; none removes it.
    notice: notice,
    // What went wrong, for the player (as a notice) and the developer (the console).
    fault: fault
  };

  // What only the tests and the benchmark read: frames drawn, when the first
  // and the last were, when the last keydown and pointer press came (all on
  // performance.now()), the program's sleeps ended, the last tones'
  // frequencies and lengths, the screen's cells, the records storage wrote.
  var probe = {
    frames: 0,
    firstFrameAt: null,
    lastFrameAt: null,
    lastKeyAt: null,
    lastPointerAt: null,
    wakeUps: 0,
    tones: [],
    writes: 0,
    said: [],  // the live region's last hundred announcements, oldest first (reader.js)
    audioState: function () { return audio === null ? "none" : audio.state; },
    cells: function () {
      var at = Module._web_video_memory();
      return Array.from(Module.HEAPU8.subarray(at, at + 80 * 25 * 2));
    }
  };

  function show(heap, pointer, x, y, width, height) {
    if (image === null) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, imageWidth * imageHeight * 4),
                            imageWidth, imageHeight);
      document.getElementById("loading").hidden = true;
    }
    imageContext.putImageData(image, 0, 0, x, y, width, height);
    copyImage(x, y, width, height);
    probe.frames += 1;
    probe.lastFrameAt = performance.now();
    if (probe.firstFrameAt === null) probe.firstFrameAt = probe.lastFrameAt;
  }

  function sleep(ms) {
    return new Promise(function (resolve) {
      var timer = ms >= 0 ? setTimeout(done, ms) : null;
      function done() {
        probe.wakeUps += 1;
        if (timer !== null) clearTimeout(timer);
        wake = null;
        resolve();
      }
      wake = done;
    });
  }

  // The cursor's box over the image, in image pixels, and its colour; its
  // blink is the box's animation, so the image is not drawn again for it.
  function showCursor(shown, x, y, width, height, rgb) {
    if (shown) {
      cursorBox.style.left = (100 * x / imageWidth) + "%";
      cursorBox.style.top = (100 * y / imageHeight) + "%";
      cursorBox.style.width = (100 * width / imageWidth) + "%";
      cursorBox.style.height = (100 * height / imageHeight) + "%";
      cursorBox.style.background = "#" + (0x1000000 + rgb).toString(16).slice(1);
      if (cursorBox.style.animationDuration === "")
        cursorBox.style.animationDuration = 2 * Module._web_blink_half_ms() + "ms";
    }
    cursorBox.hidden = !(shown && running);
    cursorShown(!cursorBox.hidden);
  }

  function cursorShown(shown) {
    cursorWatchers.forEach(function (watcher) { watcher(shown); });
  }

  function toneOn(hz) {
    if (probe.tones.length === 100) probe.tones.shift();
    probe.tones.push({hz: hz, ms: 0, start: performance.now()});
    if (audio !== null) toneStarts(hz);
  }

  function toneOff() {
    var last = probe.tones[probe.tones.length - 1];
    if (last && last.ms === 0) last.ms = performance.now() - last.start;
    toneStops();
  }

  function ended() {
    running = false;
    cursorBox.hidden = true;
    cursorShown(false);
    page.finished = true;
    document.getElementById("ended").hidden = false;
    document.getElementById("restart").focus();
  }

  var notices = document.getElementById("notices");
  function notice(kind, text) {
    var line = notices.querySelector('[data-kind="' + kind + '"]');
    if (text === null) {
      if (line !== null) line.remove();
      return;
    }
    if (line === null) {
      line = document.createElement("p");
      line.dataset.kind = kind;
      notices.appendChild(line);
    }
    line.textContent = text;
  }

  function fault(kind, text, error) {
    console.error("Brincaldo: " + text, error);
    notice(kind, text);
  }

  function copyImage(x, y, width, height) {
    var n = wholeScale;
    context.imageSmoothingEnabled = false;
    context.drawImage(imageCanvas, x, y, width, height, x * n, y * n, width * n, height * n);
  }

  function wakeUp() {
    if (wake !== null) wake();
  }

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

  var decoder = new TextDecoder();
  function textAt(at) {
    return decoder.decode(Module.HEAPU8.slice(at, Module.HEAPU8.indexOf(0, at)));
  }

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

  // A tone ended on the context's clock is still on its way to the speakers
  // for the output's latency (far longer over Bluetooth); suspended before
  // then, the context drops it. So it sleeps only after that, and a margin.
  var heardMarginMs = 100;
  function heardAfterMs() {
    return ((audio.outputLatency || 0) + (audio.baseLatency || 0)) * 1000 + heardMarginMs;
  }

  function toneOver() {
    tonesDue -= 1;
    if (tonesDue > 0) return;
    setTimeout(function () {
      if (tonesDue === 0) inTurn(function () { return tonesDue === 0 ? audio.suspend() : undefined; });
    }, heardAfterMs());
  }

  function takingKeys() {
    return running && folderLoaded && Module.calledRun;
  }

  // The saved games' own controls and questions take their keys.
  function forTheFiles(event) {
    return event.target instanceof Element && event.target.closest("#files") !== null;
  }

  // The page's own controls, reached by Tab (the browser's key), keep the
  // keys they take while they have the focus.
  function onPageControl(element) {
    return element !== null && element.id !== "typing" && element.matches("button, select, input, textarea, a[href]");
  }

  // Chromium leaves fullscreen when Esc is held down: the repeats while it
  // is held are the browser's, not the game's.
  function heldForTheBrowser(event) {
    return event.repeat && event.key === "Escape" && document.fullscreenElement !== null;
  }

  document.addEventListener("keydown", function (event) {
    if (!takingKeys() || forTheFiles(event) || onPageControl(document.activeElement)) return;
    if (heldForTheBrowser(event)) {
      event.preventDefault();
      return;
    }
    probe.lastKeyAt = event.timeStamp;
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
    // Chromium's keyup of Caps Lock itself still reports the lock as it was
    // before the press; its keydown, as every other key event, tells it right.
    if (event.key === "CapsLock") return;
    if (Module._web_modifiers(modifiers(event))) wakeUp();
  });
  document.addEventListener("pointerdown", function () { setTimeout(startAudio, 0); });

  // The screen as large as the room allows: the window, or the whole display
  // in fullscreen. At the largest whole number of device pixels an image
  // pixel where that comes to at least wholeShare of the largest size the
  // room allows, each pixel exact; else at that largest size, "sharp bilinear": the image
  // drawn on the canvas at the whole scale below, smoothed only for the
  // fraction left (and below one device pixel an image pixel, shrunk smoothly).
  var wholeShare = 0.9;
  var frame = document.getElementById("frame");
  var display = document.getElementById("display");

  function screenScale(roomWidth, roomHeight, ratio) {
    var most = Math.min(roomWidth * ratio / imageWidth, roomHeight * ratio / imageHeight);
    var whole = Math.floor(most);
    var exact = whole >= 1 && whole >= wholeShare * most;
    return {scale: exact ? whole : most, whole: Math.max(1, whole), exact: exact};
  }

  function fitScreen() {
    var ratio = window.devicePixelRatio || 1;
    var full = document.fullscreenElement === frame;
    var room = full ? frame : document.documentElement;
    var fit = screenScale(room.clientWidth, room.clientHeight, ratio);
    var width = imageWidth * fit.scale / ratio, height = imageHeight * fit.scale / ratio;
    display.style.width = width + "px";
    display.style.height = height + "px";
    // Centred on a whole device pixel, where the image's pixels fall on the display's.
    display.style.marginLeft = Math.round((room.clientWidth - width) / 2 * ratio) / ratio + "px";
    display.style.marginTop = full ? Math.round((room.clientHeight - height) / 2 * ratio) / ratio + "px" : "0";
    canvas.classList.toggle("smooth", !fit.exact);
    if (fit.whole !== wholeScale) {
      wholeScale = fit.whole;
      canvas.width = imageWidth * wholeScale;
      canvas.height = imageHeight * wholeScale;
      copyImage(0, 0, imageWidth, imageHeight);
    }
  }
  // The room changes with the window, the zoom, fullscreen and a scroll bar
  // that comes or goes, which only the page's own width tells.
  window.addEventListener("resize", fitScreen);
  document.addEventListener("fullscreenchange", fitScreen);
  if (typeof ResizeObserver !== "undefined") new ResizeObserver(fitScreen).observe(document.documentElement);
  fitScreen();

  // Fullscreen: the screen alone on the display. Esc stays the game's where
  // the browser lets a page keep it (Chromium: hold Esc to leave).
  var fullscreenButton = document.getElementById("fullscreen");
  // Shown from the start, so that the lines below it stay where they are
  // drawn first; hidden only where the browser has no fullscreen.
  fullscreenButton.hidden = !document.fullscreenEnabled;
  fullscreenButton.addEventListener("click", function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    frame.requestFullscreen().then(function () {
      notice("fullscreen", null);
      // Without the lock Esc leaves fullscreen, as in browsers that have none.
      if (navigator.keyboard && navigator.keyboard.lock)
        navigator.keyboard.lock(["Escape"]).catch(function (error) { console.warn("Brincaldo: Esc not kept in fullscreen", error); });
    }, function (error) {
      fault("fullscreen", "El navegador no ha dejado poner la pantalla completa.", error);
    });
    canvas.focus({preventScroll: true});
  });
  document.addEventListener("fullscreenchange", function () {
    var full = document.fullscreenElement !== null;
    fullscreenButton.textContent = full ? "Salir de pantalla completa" : "Pantalla completa";
    // The page's gutter for a scroll bar would cut fullscreen short.
    document.documentElement.classList.toggle("full", full);
  });

  document.getElementById("restart").addEventListener("click", function () { location.reload(); });

  // The site kept for playing offline (service-worker.js), once the page has
  // loaded. Browsers allow a service worker only over https and on this machine.
  var local = ["localhost", "127.0.0.1", "[::1]"].indexOf(location.hostname) >= 0;
  if ("serviceWorker" in navigator && (location.protocol === "https:" || (location.protocol === "http:" && local))) {
    window.addEventListener("load", function () {
      var served = navigator.serviceWorker.controller !== null;
      // A new build's worker takes over the open page at once (skipWaiting),
      // but the page runs the build it loaded until the next load.
      navigator.serviceWorker.addEventListener("controllerchange", function () {
        if (served)
          notice("update", "Hay una versión nueva del juego: se verá la próxima vez que cargues la página.");
        served = true;
      });
      navigator.serviceWorker.register("service-worker.js").then(function (registration) {
        // Asked at every load whether the site has changed, as the browser
        // itself asks only now and then; offline, the kept site plays, and
        // a server out of reach is no fault of the page's.
        if (registration.active && navigator.onLine) {
          registration.update().catch(function (error) {
            console.info("Brincaldo: no new version could be looked for", error);
          });
        }
      }, function (error) {
        console.warn("Brincaldo: the site could not be kept for playing offline", error);
      });
    });
  }

  // A load that fails, and the program's abort, said on the screen with what
  // the player can do; the saved games stay listed and downloadable.
  var loadFailed = false;
  var fromAFile = "El juego no se carga desde un fichero abierto en el navegador (file://): sirve su carpeta por http, " +
    "como dice el README (python3 -m http.server -b 127.0.0.1 -d build-web/site), y abre http://127.0.0.1:8000/.";
  function failed(what, error) {
    if (loadFailed) return;
    loadFailed = true;
    running = false;
    console.error("Brincaldo: " + what, error);
    var loading = document.getElementById("loading");
    loading.hidden = false;
    loading.classList.add("failed");
    loading.textContent = location.protocol === "file:" ? fromAFile
      : Module.calledRun
        ? "El programa se ha parado por un error. Vuelve a cargar la página para seguir; las partidas guardadas no se han perdido."
        : "El juego no se ha podido cargar (" + what + "). Vuelve a cargar la página; si pasa otra vez, el sitio está incompleto en el servidor.";
    cursorBox.hidden = true;
    cursorShown(false);
    savedGames.loadWithoutProgram();
  }
  // The program's script itself missing; an error no one caught while it
  // loads, or one that came through its own code (which it ends).
  function stopsTheProgram(error) {
    return !Module.calledRun || /wasm/.test(String(error && error.stack));
  }
  window.addEventListener("error", function (event) {
    var script = event.target instanceof HTMLScriptElement ? event.target : null;
    if (script !== null && /brincaldo\.js$/.test(script.src)) failed("falta brincaldo.js", event);
    else if (script === null && stopsTheProgram(event.error)) failed(String(event.message), event.error);
  }, true);
  window.addEventListener("unhandledrejection", function (event) {
    if (stopsTheProgram(event.reason)) failed(String(event.reason), event.reason);
  });

  // From a file the browser fetches nothing for the program, and tells the
  // page nothing of it (its errors are kept from pages of other files): said
  // at once, and hidden by the first frame should it load all the same.
  if (location.protocol === "file:") {
    var loading = document.getElementById("loading");
    loading.classList.add("failed");
    loading.textContent = fromAFile;
  }

  return {
    brincaldo: page,
    probe: probe,
    preRun: [function () {
      // The program starts at once; its keys wait for the folder (storage.js),
      // which only they can make it open.
      savedGames.load().then(function () { folderLoaded = true; });
    }],
    onAbort: function (what) {
      failed(/wasm|WebAssembly|fetch/i.test(String(what)) ? "falta brincaldo.wasm o está incompleto" : String(what), what);
    }
  };
})();
