// The saved game as a file, so a player can carry progress between a phone and a computer (an Emscripten
// --js-library beside PageStorage.js, whose database it reads and replaces).
//
// Two small links below the canvas: "Export saved game" downloads everything the page's IndexedDB holds of
// the saved game (after every save made so far) as tumbloq-ninja-saved-game-<date>-<time>.json, in the form
// engine/store/SavedGameFile.h describes; "Import saved game" reads a file chosen by the player, has the game
// check every record of it as it reads its saved values (tn_saved_game_file_check), and refuses a file with
// one record the game could not read, saying why on the page and changing nothing. A good file, once the
// player agrees, takes the place of the whole saved game in one transaction, and the page starts again from
// it. From the moment the file is written the running game writes nothing more, so its older progress never
// lands over the imported one (PageStorage.js holds its writes, and drops them when the page starts again).
//
// The page gives the links a strip of their own at its foot: the canvas ends above it, so they never cover the
// game (on a phone's tall screen the strip comes out of the black bar below the stage).
var TumbloqSavedGameLibrary = {
  $TumbloqSavedGame__deps: ['$TumbloqStore'],
  $TumbloqSavedGame__postset: 'TumbloqSavedGame.addLinks();',
  $TumbloqSavedGame: {
    BAR_ID: 'saved-game-links',
    MESSAGE_ID: 'saved-game-message',
    // The strip's height in CSS pixels.
    BAR_HEIGHT: 22,
    FILE_PREFIX: 'tumbloq-ninja-saved-game-',
    FORMAT: 'tumbloq-ninja-saved-game',
    VERSION: 1,
    MAX_BYTES: 4 * 1024 * 1024,

    // The text being handed to the game (a file, a line for the log), and the game's answer to a check.
    text: '',
    checked: null,
    busy: false,

    addLinks: function() {
      if (typeof document === 'undefined' || document.getElementById(TumbloqSavedGame.BAR_ID)) return;
      var h = TumbloqSavedGame.BAR_HEIGHT;
      var style = document.createElement('style');
      style.textContent =
          // The canvas as the page lays it out, less the strip (a canvas of ?size= stands in the middle).
          'html body #canvas:not(.sized) { height: calc(100vh - env(safe-area-inset-top, 0px) - ' +
          'env(safe-area-inset-bottom, 0px) - ' + h + 'px); }\n' +
          '#' + TumbloqSavedGame.BAR_ID + ' { position: fixed; left: 0; right: 0; ' +
          'bottom: env(safe-area-inset-bottom, 0px); height: ' + h + 'px; display: flex; ' +
          'justify-content: center; align-items: center; gap: 18px; font: 12px sans-serif; }\n' +
          '#' + TumbloqSavedGame.BAR_ID + ' button { border: 0; padding: 1px 4px; background: none; ' +
          'color: #fff; font: inherit; text-decoration: underline; cursor: pointer; opacity: 0.45; }\n' +
          '#' + TumbloqSavedGame.BAR_ID + ' button:hover, #' + TumbloqSavedGame.BAR_ID +
          ' button:focus-visible { opacity: 1; }\n' +
          '#' + TumbloqSavedGame.BAR_ID + ' button:disabled { cursor: default; opacity: 0.25; }\n' +
          '#' + TumbloqSavedGame.MESSAGE_ID + ' { position: fixed; left: 50%; transform: translateX(-50%); ' +
          'bottom: calc(env(safe-area-inset-bottom, 0px) + ' + (h + 8) + 'px); max-width: 90%; ' +
          'box-sizing: border-box; padding: 0.6em 1em; border-radius: 0.5em; background: rgba(0, 0, 0, 0.8); ' +
          'color: #fff; font: 14px sans-serif; text-align: center; z-index: 11; cursor: pointer; }\n';
      document.head.appendChild(style);

      var bar = document.createElement('div');
      bar.id = TumbloqSavedGame.BAR_ID;
      var exportButton = document.createElement('button');
      exportButton.type = 'button';
      exportButton.id = 'saved-game-export';
      exportButton.textContent = 'Export saved game';
      exportButton.title = 'Download the saved game as a file, to load it in another browser';
      var importButton = document.createElement('button');
      importButton.type = 'button';
      importButton.id = 'saved-game-import';
      importButton.textContent = 'Import saved game';
      importButton.title = 'Load a saved game from a file in place of this one';
      var chooser = document.createElement('input');
      chooser.type = 'file';
      chooser.id = 'saved-game-file';
      chooser.accept = '.json,application/json';
      chooser.hidden = true;
      bar.appendChild(exportButton);
      bar.appendChild(importButton);
      bar.appendChild(chooser);
      document.body.appendChild(bar);

      exportButton.addEventListener('click', function() {
        TumbloqSavedGame.exportFile();
      });
      importButton.addEventListener('click', function() {
        chooser.value = '';
        chooser.click();
      });
      chooser.addEventListener('change', function() {
        if (chooser.files && chooser.files[0]) TumbloqSavedGame.importFile(chooser.files[0]);
      });
    },

    setBusy: function(busy) {
      TumbloqSavedGame.busy = busy;
      ['saved-game-export', 'saved-game-import'].forEach(function(id) {
        var button = document.getElementById(id);
        if (button) button.disabled = busy;
      });
    },

    // A message for the player just above the links, in place of the one before; a click puts it away.
    show: function(text) {
      var message = document.getElementById(TumbloqSavedGame.MESSAGE_ID);
      if (!message) {
        message = document.createElement('div');
        message.id = TumbloqSavedGame.MESSAGE_ID;
        message.setAttribute('role', 'alert');
        message.addEventListener('click', function() {
          message.hidden = true;
        });
        document.body.appendChild(message);
      }
      message.textContent = text;
      message.hidden = false;
    },

    // A line for the game's log, in the form the README gives it.
    say: function(diagnostic, line) {
      TumbloqSavedGame.text = line;
      _tn_saved_game_file_said(diagnostic ? 1 : 0, lengthBytesUTF8(line));
    },

    // "2027-01-04-06-28-08": the moment in the device's time zone, as shared pictures are named.
    stamp: function(date) {
      var two = function(n) {
        return (n < 10 ? '0' : '') + n;
      };
      return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + '-' +
             two(date.getHours()) + '-' + two(date.getMinutes()) + '-' + two(date.getSeconds());
    },

    // "1 store, 23 entries, 2 scores"
    counted: function(stores) {
      var names = Object.keys(stores);
      var entries = 0;
      var scores = 0;
      names.forEach(function(name) {
        entries += stores[name].entries.length;
        scores += stores[name].scores.length;
      });
      var of = function(n, one, many) {
        return n + ' ' + (n === 1 ? one : many);
      };
      return of(names.length, 'store', 'stores') + ', ' + of(entries, 'entry', 'entries') + ', ' +
             of(scores, 'score', 'scores');
    },

    notStarted: function() {
      if (TumbloqStore.gameListening) return false;
      TumbloqSavedGame.show('The game is still starting; try again in a moment.');
      return true;
    },

    exportFile: function() {
      if (TumbloqSavedGame.busy || TumbloqSavedGame.notStarted()) return;
      TumbloqSavedGame.setBusy(true);
      TumbloqStore.readAll(function(reason, stores) {
        TumbloqSavedGame.setBusy(false);
        if (reason) {
          TumbloqSavedGame.say(true, 'the saved game cannot be exported: ' + reason);
          TumbloqSavedGame.show('The saved game cannot be exported: ' + reason + '.');
          return;
        }
        var now = new Date();
        var name = TumbloqSavedGame.FILE_PREFIX + TumbloqSavedGame.stamp(now) + '.json';
        var text = JSON.stringify({format: TumbloqSavedGame.FORMAT, version: TumbloqSavedGame.VERSION,
                                   exported: now.toISOString(), stores: stores}) + '\n';
        var url = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() {
          URL.revokeObjectURL(url);
        }, 60000);
        TumbloqSavedGame.say(false, 'saved-game exported ' + name + ': ' + TumbloqSavedGame.counted(stores));
      });
    },

    importFile: function(file) {
      if (TumbloqSavedGame.busy || TumbloqSavedGame.notStarted()) return;
      var name = file.name;
      var refuse = function(reason) {
        TumbloqSavedGame.setBusy(false);
        TumbloqSavedGame.say(true, 'the saved game ' + name + ' was not loaded: ' + reason +
                                       '; nothing was changed');
        TumbloqSavedGame.show('The saved game in ' + name + ' was not loaded: ' + reason +
                              '. Nothing was changed.');
      };
      TumbloqSavedGame.setBusy(true);
      if (file.size > TumbloqSavedGame.MAX_BYTES) {
        refuse('it is larger than ' + TumbloqSavedGame.MAX_BYTES / (1024 * 1024) + ' MB');
        return;
      }
      file.text().then(function(text) {
        // Checked by the game itself, every record as it reads its saved values.
        TumbloqSavedGame.text = text;
        TumbloqSavedGame.checked = null;
        _tn_saved_game_file_check(lengthBytesUTF8(text));
        var checked = TumbloqSavedGame.checked;
        TumbloqSavedGame.text = '';
        if (!checked || checked.refusal !== null) {
          refuse(checked ? checked.refusal : 'the game could not check it');
          return;
        }
        var stores = JSON.parse(checked.stores);
        var counts = TumbloqSavedGame.counted(stores);
        if (!window.confirm('Load the saved game from ' + name + ' (' + counts + ')? It takes the place of ' +
                            'all progress in this browser, and the game starts again from it.')) {
          TumbloqSavedGame.setBusy(false);
          return;
        }
        TumbloqStore.replaceAll(stores, function(reason) {
          if (reason) {
            refuse('the browser did not take it (' + reason + ')');
            return;
          }
          TumbloqSavedGame.say(false, 'saved-game imported ' + name + ': ' + counts +
                                          '; the page starts again from it');
          TumbloqSavedGame.show('The saved game from ' + name + ' is loaded; the game starts again.');
          location.reload();
        }, function() {
          TumbloqSavedGame.show('The saved game from ' + name + ' waits for the game\'s other tabs to let go ' +
                                'of the saved game: close them to go on.');
        });
      }, function(error) {
        refuse('the browser could not read it (' + TumbloqStore.describe(error) + ')');
      });
    },
  },

  tn_saved_game_text_copy__deps: ['$TumbloqSavedGame'],
  tn_saved_game_text_copy: function(buffer, size) {
    stringToUTF8(TumbloqSavedGame.text, buffer, size);
  },
  tn_saved_game_file_checked__deps: ['$TumbloqSavedGame'],
  tn_saved_game_file_checked: function(refusal, stores) {
    TumbloqSavedGame.checked = {refusal: refusal ? UTF8ToString(refusal) : null, stores: UTF8ToString(stores)};
  },
};

mergeInto(LibraryManager.library, TumbloqSavedGameLibrary);
