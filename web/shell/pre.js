// Runs inside the game's module before main(): the data folder (store, events,
// logs) is restored from the browser's IndexedDB first, and copied back each
// time the game says it wrote there (Paths::DataWritten), so a reload resumes
// at the same level with the same coins and settings.
(function () {
  var dataDir = '/rungmark';
  var copying = false;
  var again = false;
  var warned = false;

  function persist() {
    if (copying) {
      again = true;  // one more copy once this one is over covers every write since
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err && !warned) {
        warned = true;
        console.warn('warning: this browser does not keep the progress (' + err + ')');
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module['rmPersistData'] = persist;

  if (!Module['arguments']) Module['arguments'] = ['--content', '/content'];
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(dataDir);
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      console.warn('warning: no IndexedDB here; the progress lasts until the page closes');
      return;
    }
    addRunDependency('rungmark-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('warning: the stored progress could not be read (' + err + '); starting fresh');
      removeRunDependency('rungmark-data');
    });
  });
  // Writes are copied as they happen; this catches the last one before the page goes.
  if (typeof window !== 'undefined') {
    window.addEventListener('pagehide', function () {
      if (runtimeInitialized) persist();
    });
  }
})();
