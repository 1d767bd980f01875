// The saved game in the page's IndexedDB, for PageStorage.cpp beside it (an Emscripten
// --js-library).
//
// The database "TumbloqNinja" holds two object stores: "entries", one record per key of a store
// ({store, key, kind, value}: the kind and text of the desktop's AppData.sqlite rows, so a saved game can be
// moved between the two), and "scores", one record per entry of a score board ({store, board, rank, score,
// time, sequence}, score and sequence as BigInt so that no digit is lost). Both are read before the game
// starts, since the game reads its saved fields at once: the page's start waits on a run dependency until
// they are in. Each write is one readwrite transaction with strict durability, and only its complete event
// counts it as written. When the page is hidden or closed every write still waiting is started, as
// transactions started then are still carried out.
var TumbloqStoreLibrary = {
  $TumbloqStore__postset: 'TumbloqStore.readBeforeStart();',
  $TumbloqStore: {
    DATABASE: 'TumbloqNinja',
    // A browser that never answers (its storage broken or locked) does not hold the game's start longer.
    READ_TIMEOUT_MS: 10000,
    NOTE_ID: 'saved-game-note',

    db: null,
    // The JSON text handed to the game: what was read, or why nothing could be.
    snapshotText: null,
    // Whether the game has taken the snapshot and answers writes and flushes.
    gameListening: false,
    // The reason of the failure being told, while the game copies it.
    reason: '',

    describe: function(error) {
      if (!error) return 'the browser gave no reason';
      if (error.name) return error.name + (error.message ? ': ' + error.message : '');
      return String(error);
    },

    readBeforeStart: function() {
      addOnPreRun(function() {
        addRunDependency('saved game');
        TumbloqStore.read(function(snapshot) {
          TumbloqStore.snapshotText = JSON.stringify(snapshot);
          removeRunDependency('saved game');
        });
      });
      var flush = function() {
        if (TumbloqStore.gameListening) _tn_store_flush();
      };
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') flush();
      });
      window.addEventListener('pagehide', flush);
    },

    // Opens the database, making its object stores on the first visit (or, should a database of that name
    // lack them, in a version after its own), and reads everything in it.
    read: function(done) {
      var finished = false;
      var timer = 0;
      var finish = function(snapshot) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        done(snapshot);
      };
      var refuse = function(reason) {
        if (TumbloqStore.db) {
          TumbloqStore.db.close();
          TumbloqStore.db = null;
        }
        finish({database: TumbloqStore.DATABASE, refused: reason});
      };
      timer = setTimeout(function() {
        refuse('the browser\'s storage did not answer within ' + TumbloqStore.READ_TIMEOUT_MS / 1000 + ' s');
      }, TumbloqStore.READ_TIMEOUT_MS);

      if (typeof indexedDB === 'undefined' || !indexedDB) {
        refuse('this browser has no IndexedDB');
        return;
      }
      TumbloqStore.open(undefined, finish, refuse, function() { return finished; });
    },

    // Opens the database in that version, or in the one it has (a new one in version 1).
    open: function(version, finish, refuse, isFinished) {
      var request;
      try {
        request = version === undefined ? indexedDB.open(TumbloqStore.DATABASE)
                                        : indexedDB.open(TumbloqStore.DATABASE, version);
      } catch (e) {
        refuse(TumbloqStore.describe(e));
        return;
      }
      request.onupgradeneeded = function() {
        var db = request.result;
        if (!db.objectStoreNames.contains('entries')) {
          db.createObjectStore('entries', {keyPath: ['store', 'key']});
        }
        if (!db.objectStoreNames.contains('scores')) {
          db.createObjectStore('scores', {keyPath: ['store', 'board', 'rank']});
        }
      };
      request.onerror = function(event) {
        event.preventDefault();
        refuse(TumbloqStore.describe(request.error));
      };
      request.onsuccess = function() {
        var db = request.result;
        if (isFinished()) {
          db.close(); // too late: the game started without it and never writes over what it did not read
          return;
        }
        if (!db.objectStoreNames.contains('entries') || !db.objectStoreNames.contains('scores')) {
          var next = db.version + 1;
          db.close();
          TumbloqStore.open(next, finish, refuse, isFinished);
          return;
        }
        TumbloqStore.adopt(db);
        try {
          var transaction = db.transaction(['entries', 'scores'], 'readonly');
          var entries = [];
          var scores = [];
          transaction.objectStore('entries').getAll().onsuccess = function(event) {
            entries = event.target.result;
          };
          transaction.objectStore('scores').getAll().onsuccess = function(event) {
            scores = event.target.result;
          };
          transaction.oncomplete = function() {
            finish(TumbloqStore.snapshotOf(entries, scores));
          };
          transaction.onabort = function() {
            refuse(TumbloqStore.describe(transaction.error));
          };
        } catch (e) {
          refuse(TumbloqStore.describe(e));
        }
      };
    },

    // The page's connection to the database from now on.
    adopt: function(db) {
      TumbloqStore.db = db;
      // Another page of the game that needs a newer database goes first (a saved game loaded from a file
      // there): this page's writes fail from then on and never reach the database again.
      db.onversionchange = function() {
        db.close();
        if (TumbloqStore.db === db) TumbloqStore.db = null;
      };
      db.onclose = function() {
        if (TumbloqStore.db === db) TumbloqStore.db = null;
      };
    },

    // Every record as text, by store, in the form BrowserStorage::snapshot describes.
    snapshotOf: function(entries, scores) {
      var stores = Object.create(null);
      var storeOf = function(name) {
        name = String(name);
        if (!stores[name]) stores[name] = {entries: [], scores: []};
        return stores[name];
      };
      entries.forEach(function(r) {
        storeOf(r.store).entries.push([String(r.key), String(r.kind), String(r.value)]);
      });
      scores.forEach(function(r) {
        storeOf(r.store).scores.push([String(r.board), String(r.score), String(r.time), String(r.sequence)]);
      });
      return {database: TumbloqStore.DATABASE, stores: stores};
    },

    // Tells the game how write `number` ended: written (no reason) or not (the reason). Never from within the
    // call that started the write.
    answer: function(number, reason) {
      if (!TumbloqStore.gameListening) return;
      if (reason === null) {
        _tn_store_confirmed(number);
        return;
      }
      TumbloqStore.reason = reason;
      _tn_store_failed(number, lengthBytesUTF8(reason));
    },

    write: function(number, text) {
      // While a saved game from a file takes the place of this one, the game's writes wait: they are
      // dropped when it did (the page starts again from it) and made in order when it did not.
      if (TumbloqStore.held) {
        TumbloqStore.held.push([number, text]);
        return;
      }
      var db = TumbloqStore.db;
      var transaction = null;
      var failLater = function(reason) {
        if (transaction) {
          transaction.oncomplete = transaction.onabort = null;
          try {
            transaction.abort();
          } catch (ignored) {
            // finished already
          }
        }
        setTimeout(function() {
          TumbloqStore.answer(number, reason);
        }, 0);
      };
      if (!db) {
        failLater('the saved game\'s database is closed');
        return;
      }
      try {
        var change = JSON.parse(text);
        transaction = db.transaction(['entries', 'scores'], 'readwrite', {durability: 'strict'});
        transaction.oncomplete = function() {
          TumbloqStore.answer(number, null);
        };
        transaction.onabort = function() {
          TumbloqStore.answer(number, TumbloqStore.describe(transaction.error) || 'the write was given up');
        };
        var entries = transaction.objectStore('entries');
        var scores = transaction.objectStore('scores');
        var store = change.store;
        change.put.forEach(function(p) {
          entries.put({store: store, key: p[0], kind: p[1], value: p[2]});
        });
        change.remove.forEach(function(key) {
          entries.delete([store, key]);
        });
        change.boards.forEach(function(board) {
          var name = board[0];
          // Every rank of the board: [store, name] sorts before them, [store, name, []] after.
          scores.delete(IDBKeyRange.bound([store, name], [store, name, []]));
          board[1].forEach(function(row, rank) {
            scores.put({store: store, board: name, rank: rank, score: BigInt(row[0]), time: Number(row[1]),
                        sequence: BigInt(row[2])});
          });
        });
      } catch (e) {
        failLater(TumbloqStore.describe(e));
      }
    },

    // ---- The saved game as a file (SavedGameTransfer.js) ----

    // Writes held while a saved game from a file is put in place; null otherwise.
    held: null,

    // Everything the database holds, after every save the game has made so far (the read is a transaction
    // started after their writes, so it sees them): done(null, stores) with the stores as snapshotOf gives
    // them, or done(reason).
    readAll: function(done) {
      if (TumbloqStore.gameListening && !TumbloqStore.held) _tn_store_flush();
      var db = TumbloqStore.db;
      if (!db) {
        done(TumbloqStore.snapshotRefusal() || 'the saved game\'s database is closed');
        return;
      }
      try {
        var transaction = db.transaction(['entries', 'scores'], 'readonly');
        var entries = [];
        var scores = [];
        transaction.objectStore('entries').getAll().onsuccess = function(event) {
          entries = event.target.result;
        };
        transaction.objectStore('scores').getAll().onsuccess = function(event) {
          scores = event.target.result;
        };
        transaction.oncomplete = function() {
          done(null, TumbloqStore.snapshotOf(entries, scores).stores);
        };
        transaction.onabort = function() {
          done(TumbloqStore.describe(transaction.error));
        };
      } catch (e) {
        done(TumbloqStore.describe(e));
      }
    },

    // Why the page could not read the saved game at its start, if it could not.
    snapshotRefusal: function() {
      try {
        return JSON.parse(TumbloqStore.snapshotText || '{}').refused || '';
      } catch (e) {
        return '';
      }
    },

    // Puts `stores` (checked by the game, in snapshotOf's form) in place of the whole saved game, in one
    // transaction: the database opened in its next version, whose upgrade has the database to itself (every
    // other connection, this page's and other pages' of the game, is closed first and writes nothing more).
    // From the call on, this page's game writes nothing: done(null) once the new saved game is in (the page
    // then starts again from it), done(reason) when it is not and nothing changed, and the held writes made.
    // `blocked` is called when another page keeps the database open and the upgrade waits for it.
    replaceAll: function(stores, done, blocked) {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        done('this browser has no IndexedDB');
        return;
      }
      TumbloqStore.held = TumbloqStore.held || [];
      var failed = function(reason) {
        TumbloqStore.release();
        done(reason);
      };
      var replace = function(version) {
        if (TumbloqStore.db) {
          // Closed once its writes under way are done; the upgrade waits for that.
          TumbloqStore.db.close();
          TumbloqStore.db = null;
        }
        var request;
        try {
          request = indexedDB.open(TumbloqStore.DATABASE, version + 1);
        } catch (e) {
          failed(TumbloqStore.describe(e));
          return;
        }
        var why = '';
        request.onblocked = function() {
          if (blocked) blocked();
        };
        request.onupgradeneeded = function() {
          var db = request.result;
          var transaction = request.transaction;
          try {
            var entries = db.objectStoreNames.contains('entries')
                              ? transaction.objectStore('entries')
                              : db.createObjectStore('entries', {keyPath: ['store', 'key']});
            var scores = db.objectStoreNames.contains('scores')
                             ? transaction.objectStore('scores')
                             : db.createObjectStore('scores', {keyPath: ['store', 'board', 'rank']});
            entries.clear();
            scores.clear();
            Object.keys(stores).forEach(function(store) {
              stores[store].entries.forEach(function(e) {
                entries.put({store: store, key: e[0], kind: e[1], value: e[2]});
              });
              var ranks = Object.create(null);
              stores[store].scores.forEach(function(s) {
                var rank = ranks[s[0]] || 0;
                ranks[s[0]] = rank + 1;
                scores.put({store: store, board: s[0], rank: rank, score: BigInt(s[1]), time: Number(s[2]),
                            sequence: BigInt(s[3])});
              });
            });
          } catch (e) {
            why = TumbloqStore.describe(e);
            transaction.abort();
          }
        };
        request.onerror = function(event) {
          event.preventDefault();
          failed(why || TumbloqStore.describe(request.error));
        };
        request.onsuccess = function() {
          request.result.close();
          done(null);
        };
      };
      if (TumbloqStore.db) {
        replace(TumbloqStore.db.version);
        return;
      }
      // The page has no connection (the saved game could not be read at its start): the version the
      // database has, or 0 for none, whose open is undone.
      try {
        var probe = indexedDB.open(TumbloqStore.DATABASE);
        probe.onupgradeneeded = function() {
          probe.transaction.abort();
        };
        probe.onsuccess = function() {
          var version = probe.result.version;
          probe.result.close();
          replace(version);
        };
        probe.onerror = function(event) {
          event.preventDefault();
          if (probe.error && probe.error.name === 'AbortError') {
            replace(0);
          } else {
            failed(TumbloqStore.describe(probe.error));
          }
        };
      } catch (e) {
        failed(TumbloqStore.describe(e));
      }
    },

    // The saved game stays as it was: the page connects again and makes the writes it held, in order.
    release: function() {
      var writeHeld = function() {
        var held = TumbloqStore.held || [];
        TumbloqStore.held = null;
        held.forEach(function(w) {
          TumbloqStore.write(w[0], w[1]);
        });
      };
      try {
        var request = indexedDB.open(TumbloqStore.DATABASE);
        request.onsuccess = function() {
          TumbloqStore.adopt(request.result);
          writeHeld();
        };
        request.onerror = function(event) {
          event.preventDefault();
          writeHeld(); // they fail as writes on a closed database do, and the game says so
        };
      } catch (e) {
        writeHeld();
      }
    },

    // The note about the saved game, at the foot of the page over the game; a click puts it away.
    showNote: function(text) {
      var note = document.getElementById(TumbloqStore.NOTE_ID);
      if (!text) {
        if (note) note.hidden = true;
        return;
      }
      if (!note) {
        note = document.createElement('div');
        note.id = TumbloqStore.NOTE_ID;
        note.setAttribute('role', 'status');
        note.style.cssText = 'position:fixed;left:50%;bottom:1em;transform:translateX(-50%);max-width:90%;' +
                             'padding:0.6em 1em;border-radius:0.5em;background:rgba(0,0,0,0.8);color:#fff;' +
                             'font:14px sans-serif;text-align:center;z-index:10;cursor:pointer';
        note.addEventListener('click', function() {
          note.hidden = true;
        });
        document.body.appendChild(note);
      }
      note.textContent = text;
      note.hidden = false;
    },
  },

  tn_store_snapshot_length__deps: ['$TumbloqStore'],
  tn_store_snapshot_length: function() {
    if (TumbloqStore.snapshotText === null) {
      TumbloqStore.snapshotText =
          JSON.stringify({database: TumbloqStore.DATABASE, refused: 'the saved game was not read before the start'});
    }
    return lengthBytesUTF8(TumbloqStore.snapshotText);
  },
  tn_store_snapshot_copy__deps: ['$TumbloqStore'],
  tn_store_snapshot_copy: function(buffer, size) {
    stringToUTF8(TumbloqStore.snapshotText, buffer, size);
    TumbloqStore.gameListening = true;
  },
  tn_store_reason_copy__deps: ['$TumbloqStore'],
  tn_store_reason_copy: function(buffer, size) {
    stringToUTF8(TumbloqStore.reason, buffer, size);
  },
  tn_store_start_write__deps: ['$TumbloqStore'],
  tn_store_start_write: function(number, transaction) {
    TumbloqStore.write(number, UTF8ToString(transaction));
  },
  tn_store_show_note__deps: ['$TumbloqStore'],
  tn_store_show_note: function(text) {
    TumbloqStore.showNote(UTF8ToString(text));
  },
};

mergeInto(LibraryManager.library, TumbloqStoreLibrary);
