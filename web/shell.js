// The page around the game: the canvas, the fullscreen button with F11 and Alt+Enter, the browser's back as
// the game's Back, the words shown while the program downloads or when it cannot run, and the end of a run
// (window.tumbloqNinja.exitStatus and endReason). The game itself reads its options from the address
// (?seed=N&autoplay=1&frames=N&size=WxH) and writes its log to the console, each line as the desktop's log
// has it.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var fullscreenButton = document.getElementById('fullscreen');
  var page = (window.tumbloqNinja = { exitStatus: null, endReason: '' });

  // ?size=WxH: a canvas of that many CSS pixels in the middle of the page, as --size gives a window.
  var size = /^(\d+)x(\d+)$/.exec(new URLSearchParams(location.search).get('size') || '');
  if (size) {
    canvas.classList.add('sized');
    canvas.style.width = size[1] + 'px';
    canvas.style.height = size[2] + 'px';
  }

  function say(text) {
    status.textContent = text;
  }

  // The page's Fullscreen API on the whole page, so the canvas (and with it the game's letterbox) fills the
  // screen; the game hears of it as a window made fullscreen.
  var root = document.documentElement;
  var fullscreenSupported = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function toggleFullscreen() {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (fullscreenSupported) {
      var asked = (root.requestFullscreen || root.webkitRequestFullscreen).call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) {
        asked.catch(function (error) { console.warn('fullscreen refused: ' + error.message); });
      }
    }
  }
  fullscreenButton.hidden = !fullscreenSupported;
  fullscreenButton.addEventListener('click', function (event) {
    event.stopPropagation();
    toggleFullscreen();
    canvas.focus();
  });
  // Before the game's own key handling (which listens on the window): F11 and Alt+Enter are the page's.
  document.addEventListener('keydown', function (event) {
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) {
        toggleFullscreen();
      }
    }
  }, true);
  document.addEventListener('keyup', function (event) {
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  function showFullscreenState() {
    var on = !!fullscreenElement();
    fullscreenButton.title = on ? 'Leave fullscreen (F11)' : 'Fullscreen (F11)';
    fullscreenButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  document.addEventListener('fullscreenchange', showFullscreenState);
  document.addEventListener('webkitfullscreenchange', showFullscreenState);

  // The browser's back (a phone's back gesture) is the game's Back while it runs: one entry of the page's
  // history stands for the game, put there at the player's first press (browsers pass over entries made
  // before any), and a back to below it is handed to the game and the entry put back. Once the player has
  // chosen Quit, the page goes back for real, to where the player came from.
  var gameEntry = false;
  function keepGameEntry() {
    if (!gameEntry && page.exitStatus === null) {
      history.pushState({ tumbloqNinja: true }, '');
      gameEntry = true;
    }
  }
  ['pointerdown', 'keydown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, keepGameEntry, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!gameEntry) {
      return;
    }
    gameEntry = false;
    if (page.exitStatus === null && window.Module && Module._tn_page_back) {
      Module._tn_page_back();
      keepGameEntry();
    }
  });

  // A long press or a right click is a touch of the game, not the browser's menu.
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });

  // A page being left (a reload, a link, the tab closed) also ends the game as a quit, since SDL turns the
  // browser's beforeunload into one; only the player's own Quit takes the page back.
  var leaving = false;
  window.addEventListener('beforeunload', function () { leaving = true; });
  window.addEventListener('pageshow', function () { leaving = false; });

  // What a test or an embedding page set in window.Module before this (a preRun, say) is kept.
  window.Module = Object.assign({
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    // Emscripten's words while the program and its sounds download ("Downloading data... (a/b)").
    setStatus: function (text) {
      if (page.exitStatus === null) {
        say(text ? 'Loading\u2026 ' + text.replace(/^Downloading data\.\.\. /, '') : '');
      }
    },
    onRuntimeInitialized: function () {
      say('');
      canvas.focus();
    },
    onAbort: function (what) {
      say('The game stopped: ' + what);
    },
    // Called by the game when it ends: 0 after ?frames= frames ("frames") or when the player quits ("quit");
    // anything else when it could not run, with why.
    onGameEnded: function (exitStatus, why) {
      page.exitStatus = exitStatus;
      page.endReason = why;
      say(exitStatus === 0 ? 'The game has ended.' : 'The game cannot run here: ' + why);
      if (why === 'quit' && !leaving) {
        history.go(gameEntry ? -2 : -1);
      }
    },
  }, window.Module || {});

  if (typeof WebAssembly !== 'object') {
    say('The game cannot run here: this browser has no WebAssembly.');
  }
})();
