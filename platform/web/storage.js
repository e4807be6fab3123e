// The game folder's storage: the program reads and writes the folder in
// memory (emscripten's file system), and each file it saves, and each one the
// page brings in or removes, is written to IndexedDB as that one record; the
// folder is never written back whole, so tabs of the page never undo each
// other. Loading fills the folder in memory and writes nothing. One storage
// operation at a time; each ends, done or failed, within a few seconds. Where
// the browser gives the page no storage, the folder lives in memory alone,
// for as long as the page.
"use strict";
/* exported savedGames */
/* global Module */

var savedGames = (function () {
  var folder = "/brincaldo";
  // The database, its store and its records are those emscripten's IDBFS
  // made for the folder, so that games saved before are found.
  var databaseName = folder;
  var databaseVersion = 21;
  var storeName = "FILE_DATA";
  var fileMode = 33206;  // a regular file, rw-rw-rw-
  var answerMs = 4000;

  var database = null;
  var queue = Promise.resolve();
  var waitingRefresh = null;
  // What storage holds, as this tab last saw it: the folder goes back to it
  // when a save could not be kept.
  var kept = new Map();
  // Files whose writes are on their way: a refresh leaves them as they are.
  var pending = new Map();
  var watchers = [];
  // Whether the folder is in the program's memory: from its start until the
  // page ends, even if the program stopped meanwhile.
  var inMemory = false;
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("brincaldo" + folder) : null;

  var games = {
    folder: folder,
    loaded: false,
    available: true,  // false where the browser gives the page no storage
    // Whether the browser has promised not to remove what storage holds:
    // null until asked (at the first file kept), "asked", then true or false.
    persisted: null,
    program: true,    // false once the program stopped, or failed to load

    // Fills the folder in memory from storage; call once, when the file
    // system is ready.
    load: function () {
      var FS = Module.FS;
      FS.mkdir(folder);
      FS.chdir(folder);
      inMemory = true;
      return refresh().then(function () {
        games.loaded = true;
        changed();
      });
    },

    // After the program wrote a file: true once storage holds it, or at once
    // for a file outside the folder, which only lives in memory. On failure
    // the folder holds again what storage does.
    keepFile: function (path) {
      var name = nameInFolder(path);
      if (name === null || !games.available) {
        changed();
        return Promise.resolve(true);
      }
      var bytes = Module.FS.readFile(folder + "/" + name);
      return change(name, function (deadline) { return put(name, bytes, deadline); },
                    function () { keep(name, bytes); },
                    function () {
                      var before = kept.get(name);
                      if (before !== undefined) setInMemory(name, before); else removeFromMemory(name);
                    });
    },

    // A file brought in: into storage first, into the folder once it is there.
    bringIn: function (name, bytes) {
      if (!games.available) return inMemoryAlone(function () { setInMemory(name, bytes); });
      return change(name, function (deadline) { return put(name, bytes, deadline); },
                    function () { keep(name, bytes); }, function () {});
    },

    remove: function (name) {
      if (!games.available) return inMemoryAlone(function () { removeFromMemory(name); });
      return change(name, function (deadline) {
        return transact("readwrite", deadline, function (store) { store.delete(folder + "/" + name); });
      }, function () {
        kept.delete(name);
        removeFromMemory(name);
      }, function () {});
    },

    // The folder in memory brought up to what storage holds now, as other
    // tabs left it.
    refresh: function () { return games.loaded ? refresh() : Promise.resolve(); },

    // The files of the folder, sorted; a name with a leading dot too, which
    // the game saves as it saves any other. Without the folder in memory
    // (the program never loaded), those storage holds.
    names: function () {
      if (!inMemory) return Array.from(kept.keys()).sort();
      var FS = Module.FS;
      return FS.readdir(folder).filter(function (name) {
        return FS.isFile(FS.stat(folder + "/" + name).mode);
      }).sort();
    },

    // The file's bytes, or null when the folder no longer has it.
    bytes: function (name) {
      if (!inMemory) return kept.has(name) ? kept.get(name) : null;
      var found = Module.FS.analyzePath(folder + "/" + name);
      return found.exists ? Module.FS.readFile(folder + "/" + name) : null;
    },

    // The program stopped, or never loaded: the saved games listed from
    // the folder it had, or from storage alone.
    loadWithoutProgram: function () {
      if (!games.program) return;
      games.program = false;
      if (inMemory) {
        changed();
        return;
      }
      refresh().then(function () {
        games.loaded = true;
        changed();
      });
    },

    has: function (name) { return games.names().indexOf(name) >= 0; },

    // Whether a write is on its way, which leaving the page now would cut.
    busy: function () { return pending.size > 0; },

    // Calls the function whenever the folder's files or their state change.
    watch: function (watcher) { watchers.push(watcher); }
  };

  // One file changed in storage, then in the folder (kept), or the folder
  // set back (failed); true when storage took the change by its deadline.
  function change(name, write, stored, failed) {
    var deadline = performance.now() + answerMs;
    mark(name, 1);
    return queued(function () { return write(deadline); }).then(function () {
      Module.probe.writes += 1;
      stored();
      told(name);
      return true;
    }, function (error) {
      console.warn("Brincaldo: storage did not take " + name, error);
      failed();
      return false;
    }).then(function (done) {
      mark(name, -1);
      changed();
      return done;
    });
  }

  // A change the folder in memory alone takes, where there is no storage.
  function inMemoryAlone(step) {
    step();
    changed();
    return Promise.resolve(true);
  }

  // Asked once a file is kept, which is when a player has something to lose:
  // a browser short of room may otherwise remove the page's storage whole.
  function askToKeep() {
    if (games.persisted !== null) return;
    if (!navigator.storage || !navigator.storage.persist) {
      games.persisted = false;
      changed();
      return;
    }
    games.persisted = "asked";
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      games.persisted = granted;
      changed();
    }, function (error) {
      console.warn("Brincaldo: the browser did not answer whether it keeps the saved games", error);
      games.persisted = false;
      changed();
    });
  }

  function keep(name, bytes) {
    kept.set(name, bytes);
    setInMemory(name, bytes);
    askToKeep();
  }

  function changed() {
    watchers.forEach(function (watcher) { watcher(); });
  }

  function mark(name, step) {
    var count = (pending.get(name) || 0) + step;
    if (count > 0) pending.set(name, count); else pending.delete(name);
  }

  // The name of a file directly in the folder, or null.
  function nameInFolder(path) {
    var found = Module.FS.analyzePath(path);
    if (!found.exists) return null;
    var name = found.path.slice(folder.length + 1);
    return found.path.indexOf(folder + "/") === 0 && name.indexOf("/") < 0 ? name : null;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // The folder in memory, where the program runs.
  function setInMemory(name, bytes) {
    if (!inMemory) return;
    var path = folder + "/" + name;
    var FS = Module.FS;
    var found = FS.analyzePath(path);
    if (found.exists && FS.isFile(found.object.mode) && sameBytes(FS.readFile(path), bytes)) return;
    FS.writeFile(path, bytes);
  }

  function removeFromMemory(name) {
    if (!inMemory) return;
    var path = folder + "/" + name;
    if (Module.FS.analyzePath(path).exists) Module.FS.unlink(path);
  }

  // Other tabs hear of each change, and bring their folders up to storage.
  function told(name) {
    if (channel !== null) channel.postMessage(name);
  }
  if (channel !== null) channel.onmessage = function () { games.refresh(); };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "visible") games.refresh();
  });
  window.addEventListener("focus", function () { games.refresh(); });

  // One operation after another, whatever became of the one before.
  function queued(operation) {
    var run = queue.then(operation);
    queue = run.catch(function () {});
    return run;
  }

  // A refresh waiting its turn serves whoever asks meanwhile.
  function refresh() {
    if (waitingRefresh !== null) return waitingRefresh;
    var deadline = performance.now() + answerMs;
    waitingRefresh = queued(function () {
      waitingRefresh = null;
      return readAll(deadline);
    }).then(function (stored) {
      var before = games.loaded ? games.names().join("/") : "";
      games.names().forEach(function (name) {
        if (!stored.has(name) && !pending.has(name)) {
          kept.delete(name);
          removeFromMemory(name);
        }
      });
      stored.forEach(function (bytes, name) {
        if (pending.has(name)) return;
        kept.set(name, bytes);
        setInMemory(name, bytes);
      });
      if (games.loaded && before !== games.names().join("/")) changed();
    }, function (error) {
      console.warn("Brincaldo: the saved games could not be read from storage", error);
      if (!games.loaded) games.available = false;
    });
    return waitingRefresh;
  }

  // The database, opened once; an open that does not answer by the deadline fails.
  function openDatabase(deadline) {
    if (database === null) {
      database = new Promise(function (resolve, reject) {
        var request = indexedDB.open(databaseName, databaseVersion);
        request.onupgradeneeded = function () {
          var db = request.result;
          if (!db.objectStoreNames.contains(storeName))
            db.createObjectStore(storeName).createIndex("timestamp", "timestamp", {unique: false});
        };
        request.onsuccess = function () {
          var db = request.result;
          // Another version of the page asking for a newer database gets it.
          db.onversionchange = function () {
            db.close();
            database = null;
          };
          resolve(db);
        };
        request.onerror = function () { reject(request.error); };
      });
      database.catch(function () { database = null; });
    }
    return withDeadline(database, deadline);
  }

  function withDeadline(promise, deadline) {
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(function () { reject(new Error("storage did not answer")); },
                             Math.max(0, deadline - performance.now()));
      promise.then(function (value) {
        clearTimeout(timer);
        resolve(value);
      }, function (error) {
        clearTimeout(timer);
        reject(error);
      });
    });
  }

  // A transaction on the store, ended by the deadline: one still waiting
  // then is aborted, so that it never lands later. Each operation's deadline
  // runs from when it was asked for, so that one behind another still ends
  // by its own.
  function transact(mode, deadline, work) {
    if (performance.now() >= deadline) return Promise.reject(new Error("storage did not answer"));
    return openDatabase(deadline).then(function (db) {
      return new Promise(function (resolve, reject) {
        var transaction = db.transaction(storeName, mode);
        var result = work(transaction.objectStore(storeName));
        var timer = setTimeout(function () {
          try {
            transaction.abort();
          } catch (e) {
            return;  // already committed: its complete event is on its way
          }
          reject(new Error("storage did not answer"));
        }, Math.max(0, deadline - performance.now()));
        transaction.oncomplete = function () {
          clearTimeout(timer);
          resolve(result);
        };
        transaction.onabort = transaction.onerror = function () {
          clearTimeout(timer);
          reject(transaction.error || new Error("storage refused"));
        };
      });
    });
  }

  function put(name, bytes, deadline) {
    return transact("readwrite", deadline, function (store) {
      store.put({timestamp: new Date(), mode: fileMode, contents: bytes}, folder + "/" + name);
    });
  }

  // The files directly in the folder, by name.
  function readAll(deadline) {
    return transact("readonly", deadline, function (store) {
      var files = new Map();
      store.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) return;
        var key = String(cursor.key), name = key.slice(folder.length + 1);
        var contents = cursor.value && cursor.value.contents;
        if (key.indexOf(folder + "/") === 0 && name.indexOf("/") < 0 && contents instanceof Uint8Array)
          files.set(name, contents);
        cursor.continue();
      };
      return files;
    });
  }

  return games;
})();
