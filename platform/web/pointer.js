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
  // Seen by no one; 16px, so that a phone does not zoom in on it.
  typing.style.cssText = "position: fixed; left: 0; top: 0; width: 1px; height: 1px; padding: 0; border: 0; " +
                         "opacity: 0; font-size: 16px; pointer-events: none;";
  document.body.appendChild(typing);

  // A tap's own gestures (scrolling, zooming) are not the page's.
  canvas.style.touchAction = "none";

  function place(event) {
    var rect = canvas.getBoundingClientRect();
    return [event.clientX - rect.left, event.clientY - rect.top, rect.width, rect.height];
  }

  function give(result) {
    if (result & 1) page.wakeUp();
  }

  function pointer(event, pressed) {
    if (!page.takingKeys()) return 0;
    if (pressed) Module.probe.lastPointerAt = event.timeStamp;
    var at = place(event);
    var result = Module._web_pointer(event.button, pressed ? 1 : 0, at[0], at[1], at[2], at[3]);
    give(result);
    return result;
  }

  canvas.addEventListener("pointerdown", function (event) {
    // No mouse events after it: they would take the focus from the hidden
    // input. A mouse's user has keys, which the canvas takes.
    event.preventDefault();
    if (event.pointerType === "mouse") canvas.focus({preventScroll: true});
    canvas.setPointerCapture(event.pointerId);
    pointer(event, true);
  });
  canvas.addEventListener("pointerup", function (event) {
    var onCursorLine = (pointer(event, false) & 2) !== 0;
    if (event.pointerType === "mouse") return;
    if (onCursorLine) {
      typing.focus({preventScroll: true});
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
  });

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
