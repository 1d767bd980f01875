// The page around the game: the canvas, the fullscreen button with F11 and Alt+Enter, the browser's back as
// the game's Back, the words shown while the program downloads or when it cannot run, and the end of a run
// (window.tumbloqNinja.exitStatus and endReason), and the page as a phone's app (offline, the screen kept
// awake, no zoom). The game itself reads its options from the address
// (?seed=N&autoplay=1&frames=N&size=WxH) and writes its log to the console, each line as the desktop's log
// has it.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var fullscreenButton = document.getElementById('fullscreen');
  var page = (window.tumbloqNinja = { exitStatus: null, endReason: '' });
  // The build this page belongs to (filled in by the build); every file is asked for with it.
  var build = '@TN_SITE_BUILD@';
  page.build = build;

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

  // The page as a phone's app: installed from the manifest it plays offline (service-worker.js keeps this
  // build's files), keeps the screen awake while the game runs, and takes no pinch, double tap or text
  // selection. window.tumbloqNinja.offline and .wakeLock say how each stands.
  var phone = (function () {
    var running = false; // the game has started and not ended
    var paused = false; // the game's log said "paused ..." and not yet "resumed"

    // Installed with display "fullscreen" there is nothing to go fullscreen from.
    var installed = window.matchMedia &&
      window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches && !fullscreenElement();
    if (installed) {
      fullscreenButton.hidden = true;
    }

    // Safari's pinch and a second finger's scroll, which touch-action alone does not stop there.
    document.addEventListener('gesturestart', function (event) { event.preventDefault(); });
    document.addEventListener('touchmove', function (event) {
      if (event.touches.length > 1) {
        event.preventDefault();
      }
    }, { passive: false });
    document.addEventListener('dblclick', function (event) { event.preventDefault(); });
    document.addEventListener('selectstart', function (event) { event.preventDefault(); });

    // The screen kept awake while the game runs and is not paused, where the browser has a wake lock; the
    // browser itself lets go of it when the page is hidden.
    var lock = null;
    var asking = false;
    page.wakeLock = 'wakeLock' in navigator ? 'released' : 'unavailable';
    function wanted() {
      return running && !paused && page.exitStatus === null && document.visibilityState === 'visible';
    }
    function keepAwake() {
      if (!('wakeLock' in navigator)) {
        return;
      }
      if (wanted() && !lock && !asking) {
        asking = true;
        navigator.wakeLock.request('screen').then(function (sentinel) {
          asking = false;
          lock = sentinel;
          page.wakeLock = 'held';
          sentinel.addEventListener('release', function () {
            lock = null;
            page.wakeLock = 'released';
            keepAwake();
          });
          if (!wanted()) {
            sentinel.release();
          }
        }, function (error) {
          asking = false;
          page.wakeLock = 'refused: ' + error.message;
        });
      } else if (!wanted() && lock) {
        lock.release();
      }
    }
    document.addEventListener('visibilitychange', keepAwake);

    // The game's own log lines say when it pauses and goes on.
    function heard(line) {
      if (/^frame \d+ paused /.test(line)) {
        paused = true;
        keepAwake();
      } else if (/^frame \d+ resumed$/.test(line)) {
        paused = false;
        keepAwake();
      }
    }

    // The offline worker, registered once the game has all its files (so that its own downloads do not
    // slow the game's first start). A newer build's worker waiting behind this page's is told that this page
    // needs nothing more, so the next load runs the newer build.
    page.offline = 'serviceWorker' in navigator ? 'installing' : 'unavailable';
    function takeOver(worker) {
      if (worker) {
        worker.postMessage({ tumbloqNinja: 'take-over' });
      }
    }
    function sayOffline() {
      return caches.has('tumbloq-ninja-' + build).then(function (kept) {
        page.offline = kept ? 'ready' : 'another build';
      });
    }
    function startOffline() {
      if (!('serviceWorker' in navigator)) {
        return;
      }
      navigator.serviceWorker.register('service-worker.js', { scope: './', updateViaCache: 'none' })
        .then(function (registration) {
          takeOver(registration.waiting);
          registration.addEventListener('updatefound', function () {
            var worker = registration.installing;
            worker.addEventListener('statechange', function () {
              if (worker.state === 'installed') {
                takeOver(worker);
              }
            });
          });
          return navigator.serviceWorker.ready;
        })
        .then(sayOffline)
        .catch(function (error) { page.offline = 'failed: ' + error.message; });
      navigator.serviceWorker.addEventListener('controllerchange', function () { sayOffline().catch(function () {}); });
    }

    return {
      locateFile: function (file, prefix) { return prefix + file + '?build=' + build; },
      heard: heard,
      started: function () {
        running = true;
        keepAwake();
        startOffline();
      },
      ended: function () {
        running = false;
        keepAwake();
      },
    };
  })();

  // What a test or an embedding page set in window.Module before this (a preRun, say) is kept.
  window.Module = Object.assign({
    canvas: canvas,
    print: function (text) {
      console.log(text);
      phone.heard(text);
    },
    locateFile: phone.locateFile,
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
      phone.started();
    },
    onAbort: function (what) {
      say('The game stopped: ' + what);
    },
    // Called by the game when it ends: 0 after ?frames= frames ("frames") or when the player quits ("quit");
    // anything else when it could not run, with why.
    onGameEnded: function (exitStatus, why) {
      page.exitStatus = exitStatus;
      page.endReason = why;
      phone.ended();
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
