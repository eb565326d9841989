// The page around the game: where its settings are kept, what it is told on start, and what
// the player reads while it loads.
//
// The settings file lives in the browser's IndexedDB through emscripten's file system: it is
// read in before the game starts and written back after every commit the game makes.
// URL switches: ?args=... adds command-line options (space separated, for example
// "--level 0"); ?nosync keeps the file in memory only (the browser test's own check that it
// notices a store that does not survive a reload).
(function () {
  'use strict';
  const kStoreDir = '/persistent';
  const params = new URLSearchParams(window.location.search);
  const noSync = params.has('nosync');
  const extra = (params.get('args') || '').split(' ').filter((a) => a.length > 0);
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const say = (text) => {
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
  };

  if (!window.crossOriginIsolated) {
    say('This page must be served with its cross-origin headers (scripts/web serves it so).');
  }

  const sync = { busy: false, again: false, count: 0, failed: 0 };
  function persist() {
    if (noSync) return;
    if (sync.busy) {
      sync.again = true;
      return;
    }
    sync.busy = true;
    // After the current frame: the commit that asked has then reached the file.
    setTimeout(() => {
      Module.FS.syncfs(false, (err) => {
        sync.busy = false;
        if (err) {
          sync.failed++;
          console.error('Dockmaster: the settings could not be saved to the browser', err);
        } else {
          sync.count++;
        }
        if (sync.again) {
          sync.again = false;
          persist();
        }
      });
    }, 0);
  }

  window.Module = {
    canvas: canvas,
    arguments: ['--store', kStoreDir + '/settings.db'].concat(extra),
    preRun: [function () {
      Module.FS.mkdir(kStoreDir);
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, kStoreDir);
      Module.addRunDependency('dockmaster-store');
      Module.FS.syncfs(true, (err) => {
        if (err) console.error('Dockmaster: the stored settings could not be read', err);
        Module.removeRunDependency('dockmaster-store');
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading Dockmaster…'); },
    monitorRunDependencies: (left) => { if (left > 0) say('Loading Dockmaster…'); },
    dmPersist: persist,
    dmStarted: (run) => {
      Module.dmRun = run;
      say('');
      canvas.focus();
    },
    dmEnded: (code) => {
      Module.dmExit = code;
      say(code === 0 ? 'Dockmaster has ended. Reload the page to play again.'
                     : 'Dockmaster could not start (exit ' + code + '); see the console.');
    },
    // For the browser test: whether every write so far has reached the browser's storage.
    dmStoreSaved: () => noSync || (!sync.busy && !sync.again),
    dmSyncCount: () => sync.count,
    onAbort: (what) => say('Dockmaster stopped: ' + what),
  };
  window.addEventListener('error', (e) => say('Dockmaster stopped: ' + e.message));
})();
