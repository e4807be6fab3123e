// The saved games beside the screen: the list, downloading and removing one,
// bringing files in (the button or a drop), with the page's questions and
// messages; and the question before leaving a game with moves not saved.
"use strict";
/* global Module, savedGames */

(function () {
  var page = Module.brincaldo;
  var games = savedGames;
  var longestShownName = 40;
  var canvas = document.getElementById("screen");
  var select = document.getElementById("saved");
  var download = document.getElementById("download");
  var remove = document.getElementById("remove");
  var upload = document.getElementById("upload");
  var bringInButton = document.getElementById("bring-in");
  var message = document.getElementById("file-message");
  var question = document.getElementById("file-question");

  function say(lines) {
    message.textContent = [].concat(lines).join("\n");
  }

  // A name as the messages show it: whole when short.
  function shown(name) {
    var letters = Array.from(name);
    return "«" + (letters.length > longestShownName ? letters.slice(0, longestShownName).join("") + "…" : name) + "»";
  }

  // The saved games, or a line that says there is none.
  var none = select.options[0];
  function list() {
    var chosen = select.value;
    var names = games.loaded ? games.names() : [];
    select.textContent = "";
    names.forEach(function (name) {
      var option = document.createElement("option");
      option.value = name;
      option.textContent = name;
      select.appendChild(option);
    });
    if (names.length === 0) select.appendChild(none);
    if (names.indexOf(chosen) >= 0) select.value = chosen;
    select.disabled = download.disabled = remove.disabled = names.length === 0;
    // Bringing files in needs the game's own rules.
    upload.disabled = bringInButton.disabled = !games.program;
  }
  games.watch(list);
  // What other tabs saved, before the list is opened.
  var pointerChose = false;
  select.addEventListener("pointerdown", function () {
    pointerChose = true;
    games.refresh();
  });
  select.addEventListener("keydown", function () { pointerChose = false; });
  select.addEventListener("focus", function () { games.refresh(); });
  // A game chosen with the pointer gives the keys back to the game, as the
  // buttons do; one chosen with the keys leaves them on the list.
  select.addEventListener("change", function () {
    if (pointerChose) canvas.focus();
    pointerChose = false;
  });

  // A question in the page, as the game asks its own: true for Sí.
  var asking = Promise.resolve();
  function ask(text) {
    var answer = asking.then(function () {
      return new Promise(function (resolve) {
        document.getElementById("file-question-text").textContent = text;
        function answered(yes) {
          question.removeEventListener("cancel", cancelled);
          question.close();
          resolve(yes);
        }
        function cancelled(event) {
          event.preventDefault();
          answered(false);
        }
        question.addEventListener("cancel", cancelled);
        document.getElementById("file-yes").onclick = function () { answered(true); };
        document.getElementById("file-no").onclick = function () { answered(false); };
        question.showModal();
        document.getElementById("file-no").focus();
      });
    });
    asking = answer;
    return answer;
  }

  download.addEventListener("click", function () {
    var name = select.value;
    var bytes = games.bytes(name);
    if (bytes === null) {
      list();
      say(shown(name) + " ya no está entre las partidas guardadas.");
      return;
    }
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    canvas.focus();
  });

  remove.addEventListener("click", function () {
    var name = select.value;
    if (!name) return;
    ask("¿Borro la partida guardada «" + name + "»?").then(function (yes) {
      if (!yes) return "No se ha borrado " + shown(name) + ".";
      return games.remove(name).then(function (done) {
        return done ? "Borrada: " + shown(name) + "."
                    : shown(name) + " no se ha podido borrar: el navegador no ha respondido.";
      });
    }).then(function (text) {
      say(text);
      canvas.focus();
    });
  });

  // The name the folder keeps a file under, by the game's rules
  // (game/file_names.h): {name} or {refusal}, the reason in words.
  var encoder = new TextEncoder();
  function folderName(file) {
    var at = Module._web_name_text(), size = Module._web_name_text_size();
    var written = encoder.encodeInto(file.name.normalize("NFC"), Module.HEAPU8.subarray(at, at + size - 1)).written;
    Module.HEAPU8[at + written] = 0;
    var refusal = Module._web_folder_name(file.size);
    return refusal !== 0 ? {refusal: reason(refusal)} : {name: page.textAt(at)};
  }

  // Why the bytes are refused, as Leer would read them, or null.
  function contentRefusal(bytes) {
    var at = Module._web_file_bytes();
    var count = Math.min(bytes.length, Module._web_file_bytes_size());
    Module.HEAPU8.set(bytes.subarray(0, count), at);
    var refusal = Module._web_file_holds_a_game(count);
    return refusal !== 0 ? reason(refusal) : null;
  }

  function reason(refusal) { return page.textAt(Module._web_refusal_reason(refusal)); }

  function refused(file, why) { return shown(file.name) + " no se ha traído: " + why + "."; }

  // One file brought in: a line that says what became of it.
  function bringIn(file) {
    var kept = folderName(file);
    if (kept.refusal) return Promise.resolve(refused(file, kept.refusal));
    return file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var why = contentRefusal(bytes);
      return why !== null ? refused(file, why) : keep(file, kept.name, bytes);
    }, function (error) {
      console.warn("Brincaldo: " + file.name + " could not be read", error);
      return refused(file, "no se ha podido leer");
    });
  }

  // A file that holds a game, kept under its name after asking before it
  // replaces a saved game.
  function keep(file, name, bytes) {
    return games.refresh().then(function () {
      return games.has(name) ? ask("El fichero «" + name + "» ya existe. ¿Grabo sobre él?") : true;
    }).then(function (yes) {
      if (!yes) return shown(name) + " no se ha traído: se queda la partida guardada.";
      return games.bringIn(name, bytes).then(function (done) {
        if (!done) return shown(name) + " no se ha traído: el navegador no ha podido guardarlo (¿no le queda sitio?).";
        return name === file.name ? "Traído: " + shown(name) + "."
                                  : "Traído " + shown(file.name) + " como " + shown(name) + ".";
      });
    });
  }

  function bringInAll(files) {
    if (!games.program) {
      say("El juego no se ha cargado, y sin él no se traen partidas.");
      return;
    }
    if (!games.loaded || !Module.calledRun) {
      say("Espera a que termine de cargar la página.");
      return;
    }
    var lines = [];
    Array.from(files).reduce(function (before, file) {
      return before.then(function () { return bringIn(file); }).then(function (line) {
        lines.push(line);
        say(lines);
      });
    }, Promise.resolve()).then(function () { canvas.focus(); });
  }

  // The file input itself is hidden: a button of the page's opens its picker,
  // reached by Tab and pressed by Enter or Space as any other.
  bringInButton.addEventListener("click", function () { upload.click(); });
  upload.addEventListener("change", function (event) {
    var files = Array.from(event.target.files);
    event.target.value = "";
    bringInAll(files);
  });
  document.addEventListener("dragover", function (event) {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", function () { document.body.classList.remove("dragging"); });
  document.addEventListener("drop", function (event) {
    event.preventDefault();
    document.body.classList.remove("dragging");
    if (event.dataTransfer.files.length > 0) bringInAll(event.dataTransfer.files);
  });

  // Leaving now would lose moves no file has, or cut a write on its way.
  window.addEventListener("beforeunload", function (event) {
    if ((page.unsavedWork && !page.finished) || games.busy()) {
      event.preventDefault();
      event.returnValue = "";
    }
  });

  // What becomes of the saved games, where it is not what a player expects.
  games.watch(function () {
    if (games.loaded && !games.available)
      page.notice("storage", "Este navegador no deja guardar nada en esta página: las partidas que grabes duran " +
                             "mientras la página siga abierta. Descárgalas de la lista para guardarlas.");
    else if (games.persisted === false)
      page.notice("storage", "El navegador no promete guardar las partidas: puede borrarlas si le falta sitio, " +
                             "y en una ventana privada se borran al cerrarla. Descarga las que quieras guardar.");
    else
      page.notice("storage", null);
  });
  list();
})();
