// The saved games beside the screen: the list, downloading and removing one,
// bringing files in (the button or a drop), with the page's questions and
// messages; and the question before leaving a game with moves not saved.
"use strict";

(function () {
  var page = Module.brincaldo;
  var games = savedGames;
  var largestUpload = 65536;
  var longestShownName = 40;
  var canvas = document.getElementById("screen");
  var select = document.getElementById("saved");
  var download = document.getElementById("download");
  var remove = document.getElementById("remove");
  var upload = document.getElementById("upload");
  var message = document.getElementById("file-message");
  var question = document.getElementById("file-question");

  // Why a name is refused, by platform/web/file_names.h's NameRefusal.
  var refusals = {
    1: "solo se traen partidas, ficheros que acaban en .brk",
    2: "no tiene nombre delante de .brk",
    3: "el nombre, sin .brk, tiene más de 8 caracteres y el juego no lo puede leer",
    4: "tiene caracteres que el juego no sabe escribir",
    5: "empieza o acaba en blanco, o tiene dos blancos seguidos, y el juego no lo puede leer"
  };

  function say(lines) {
    message.textContent = [].concat(lines).join("\n");
  }

  // A name as the messages show it: whole when short.
  function shown(name) {
    var letters = Array.from(name);
    return "«" + (letters.length > longestShownName ? letters.slice(0, longestShownName).join("") + "…" : name) + "»";
  }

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
    if (names.indexOf(chosen) >= 0) select.value = chosen;
    download.disabled = remove.disabled = names.length === 0;
  }
  games.watch(list);
  // What other tabs saved, before the list is opened.
  select.addEventListener("pointerdown", function () { games.refresh(); });
  select.addEventListener("focus", function () { games.refresh(); });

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
    var bytes;
    try {
      bytes = games.bytes(name);
    } catch (e) {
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
  // (platform/web/file_names.h): {name} or {refusal}.
  var encoder = new TextEncoder(), decoder = new TextDecoder();
  function folderName(name) {
    var at = Module._web_name_text(), size = Module._web_name_text_size();
    var written = encoder.encodeInto(name.normalize("NFC"), Module.HEAPU8.subarray(at, at + size - 1)).written;
    Module.HEAPU8[at + written] = 0;
    var refusal = Module._web_folder_name();
    if (refusal !== 0) return {refusal: refusal};
    var end = Module.HEAPU8.indexOf(0, at);
    return {name: decoder.decode(Module.HEAPU8.slice(at, end))};
  }

  // One file brought in: a line that says what became of it.
  function bringIn(file) {
    var kept = folderName(file.name);
    if (kept.refusal) return Promise.resolve(shown(file.name) + " no se ha traído: " + refusals[kept.refusal] + ".");
    if (file.size > largestUpload)
      return Promise.resolve(shown(file.name) + " no se ha traído: es demasiado grande para ser una partida.");
    var name = kept.name, bytes;
    return file.arrayBuffer().then(function (buffer) {
      bytes = new Uint8Array(buffer);
      return games.refresh();
    }).then(function () {
      return games.has(name) ? ask("El fichero «" + name + "» ya existe. ¿Grabo sobre él?") : true;
    }).then(function (yes) {
      if (!yes) return shown(name) + " no se ha traído: se queda la partida guardada.";
      return games.bringIn(name, bytes).then(function (done) {
        if (!done) return shown(name) + " no se ha traído: el navegador no ha podido guardarlo (¿no le queda sitio?).";
        return name === file.name ? "Traído: " + shown(name) + "."
                                  : "Traído " + shown(file.name) + " como " + shown(name) + ".";
      });
    }, function () {
      return shown(file.name) + " no se ha traído: no se ha podido leer.";
    });
  }

  function bringInAll(files) {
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
  document.getElementById("bring-in").addEventListener("click", function () { upload.click(); });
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

  // The program says whether it holds moves no file has (unsaved_work).
  page.unsavedWork = false;
  window.addEventListener("beforeunload", function (event) {
    if ((page.unsavedWork && !page.finished) || games.busy()) {
      event.preventDefault();
      event.returnValue = "";
    }
  });

  var warned = false;
  games.watch(function () {
    if (games.loaded && !games.available && !warned) {
      warned = true;
      say("Este navegador no deja guardar aquí: las partidas grabadas se pierden al cerrar la página.");
    }
  });
  list();
})();
