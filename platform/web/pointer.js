// The pointer on the screen's canvas (mouse, pen and touch alike) and its
// wheel, handed to the program as its mouse; and, on a touch screen, the
// phone's keyboard: a tap on the line where the program's cursor waits for
// text focuses a hidden input, whose text is handed over as keys.
"use strict";
/* global Module */

(function () {
  var page = Module.brincaldo;
  var canvas = document.getElementById("screen");
  var typing = document.createElement("input");
  typing.id = "typing";
  typing.type = "text";
  typing.setAttribute("aria-label", "Texto para el programa");
  typing.setAttribute("autocomplete", "off");
  typing.setAttribute("autocapitalize", "off");
  typing.setAttribute("autocorrect", "off");
  typing.spellcheck = false;
  // Only a tap on the screen gives it the focus: Tab passes it by.
  typing.tabIndex = -1;
  // Seen by no one; 16px, so that a phone does not zoom in on it.
  typing.style.cssText = "position: fixed; left: 0; top: 0; width: 1px; height: 1px; padding: 0; border: 0; " +
                         "opacity: 0; font-size: 16px; pointer-events: none;";
  document.querySelector("main").appendChild(typing);

  // A tap's own gestures (scrolling, zooming) are not the page's.
  canvas.style.touchAction = "none";

  function place(event) {
    var rect = canvas.getBoundingClientRect();
    return [event.clientX - rect.left, event.clientY - rect.top, rect.width, rect.height];
  }

  function give(result) {
    if (result & 1) page.wakeUp();
  }

  function pointer(event, at, pressed) {
    if (!page.takingKeys()) return 0;
    if (pressed) Module.probe.lastPointerAt = event.timeStamp;
    var result = Module._web_pointer(event.button, pressed ? 1 : 0, at[0], at[1], at[2], at[3]);
    give(result);
    return result;
  }

  // A finger or a pen taps as on a phone's own buttons: nothing while it
  // rests, and when it lifts, a press and its release where it went down;
  // slid farther than a tap's slack first, or joined by a second finger, it
  // taps nothing. (A mouse presses when its button goes down, as in a terminal.)
  var tapSlack = 15;  // CSS pixels: what Chromium lets a finger move and still click
  var tap = null;     // the finger down: its pointer, where it went down on the page and on the canvas

  function slidOff(event, from) {
    return Math.hypot(event.clientX - from.x, event.clientY - from.y) > tapSlack;
  }

  canvas.addEventListener("pointerdown", function (event) {
    // No mouse events after it: they would take the focus from the hidden
    // input. A mouse's user has keys, which the canvas takes.
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    if (event.pointerType === "mouse") {
      canvas.focus({preventScroll: true});
      pointer(event, place(event), true);
      return;
    }
    tap = tap === null && event.isPrimary ? {id: event.pointerId, x: event.clientX, y: event.clientY, at: place(event)}
                                          : null;
  });
  canvas.addEventListener("pointermove", function (event) {
    if (tap !== null && event.pointerId === tap.id && slidOff(event, tap)) tap = null;
  });
  canvas.addEventListener("pointercancel", function (event) {
    if (tap !== null && event.pointerId === tap.id) tap = null;
  });
  canvas.addEventListener("pointerup", function (event) {
    if (event.pointerType === "mouse") {
      pointer(event, place(event), false);
      return;
    }
    if (tap === null || event.pointerId !== tap.id) return;
    var down = tap;
    tap = null;
    if (slidOff(event, down)) return;
    var onCursorLine = (pointer(event, down.at, true) & 2) !== 0;
    pointer(event, down.at, false);
    if (onCursorLine) {
      typing.focus({preventScroll: true});
      keepCursorLineInView();
    } else if (document.activeElement === typing) {
      typing.blur();
    }
  });
  // The right button is the program's.
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  canvas.addEventListener("wheel", function (event) {
    if (!page.takingKeys()) return;
    event.preventDefault();
    Module.probe.lastPointerAt = event.timeStamp;
    var at = place(event);
    give(Module._web_wheel(event.deltaY, event.deltaMode, at[0], at[1], at[2], at[3]));
  }, {passive: false});

  // The keyboard closes when the program stops waiting for text.
  page.watchCursor(function (shown) {
    if (!shown && document.activeElement === typing) typing.blur();
    keepCursorLineInView();
  });

  // The phone's keyboard covers the window's bottom, which leaves the visual
  // viewport shorter than the page's: the page scrolls the cursor's line into
  // what is left in view, with room made below the page for scrolling so far.
  var cursorBox = document.getElementById("cursor");
  var view = window.visualViewport;
  function keepCursorLineInView() {
    if (!view || document.activeElement !== typing || cursorBox.hidden) return;
    var covered = Math.max(0, window.innerHeight - view.height);
    document.body.style.paddingBottom = covered > 0 ? covered + "px" : "";
    var line = cursorBox.getBoundingClientRect();
    var room = line.height / 2;  // half a line kept clear above and below it
    var below = line.bottom + room - (view.offsetTop + view.height);
    var above = view.offsetTop - (line.top - room);
    if (below > 0) window.scrollBy(0, below);
    else if (above > 0) window.scrollBy(0, -above);
  }
  if (view) view.addEventListener("resize", keepCursorLineInView);
  typing.addEventListener("blur", function () { document.body.style.paddingBottom = ""; });

  // The text typed, once whole (a composed character at the composition's
  // end), a character at a time as the keyboard's keys give them.
  function takeText() {
    var text = typing.value;
    typing.value = "";
    if (text === "" || !page.takingKeys()) return;
    var woken = 0;
    for (var character of text) {
      page.putText(Module._web_key_text(), character);
      woken |= Module._web_typed();
    }
    give(woken);
  }

  // What a phone's keyboard deletes or ends with no key event the page can
  // read (its keydown names no key): the PC's keys for it.
  var namedInputs = {deleteContentBackward: "Backspace", insertLineBreak: "Enter", insertParagraph: "Enter"};
  typing.addEventListener("beforeinput", function (event) {
    var name = namedInputs[event.inputType];
    if (event.isComposing || name === undefined || !page.takingKeys()) return;
    event.preventDefault();
    page.putText(Module._web_key_text(), name);
    page.putText(Module._web_code_text(), name);
    give(Module._web_named_key());
  });
  typing.addEventListener("input", function (event) {
    if (!event.isComposing) takeText();
  });
  typing.addEventListener("compositionend", takeText);
})();
