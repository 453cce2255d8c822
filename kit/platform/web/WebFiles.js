// Runs before the game's main: mounts the browser's storage and brings back the
// files the game wrote on an earlier visit, beside the program, as on the desktop.
// The game's folder is /zirp (the pack's files land there); what it writes there
// is mirrored into /keep, which lives in IndexedDB.
var zirpFiles = {
  programFolder: '/zirp',
  keptFolder: '/keep',
  startTime: 0,
  syncing: false,
  syncAgain: false,
  // Told to the page and tests: the last write-out finished (true) or failed.
  onSynced: null,

  eachFile: function (folder, visit) {
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) zirpFiles.eachFile(path, visit);
      else if (FS.isFile(mode)) visit(path);
    });
  },

  copyFile: function (from, to) {
    zirpFiles.copyBytes(FS.readFile(from), to);
  },

  copyBytes: function (bytes, to) {
    var folders = to.split('/').slice(1, -1);
    var made = '';
    folders.forEach(function (part) {
      made += '/' + part;
      if (!FS.analyzePath(made).exists) FS.mkdir(made);
    });
    FS.writeFile(to, bytes);
  },

  restore: function () {
    FS.mkdir(zirpFiles.keptFolder);
    FS.mount(IDBFS, {}, zirpFiles.keptFolder);
    addRunDependency('zirp-kept-files');
    FS.syncfs(true, function (error) {
      if (error) console.warn('zirp: the kept files could not be read', error);
      try {
        zirpFiles.eachFile(zirpFiles.keptFolder, function (path) {
          zirpFiles.copyFile(path, zirpFiles.programFolder + path.substring(zirpFiles.keptFolder.length));
        });
      } catch (e) {
        console.warn('zirp: a kept file could not be restored', e);
      }
      zirpFiles.replayJournal();
      removeRunDependency('zirp-kept-files');
    });
  },

  keep: function () {
    var copied = 0;
    zirpFiles.eachFile(zirpFiles.programFolder, function (path) {
      var written = FS.stat(path).mtime.getTime();
      if (written <= zirpFiles.startTime) return;
      // Half-written files are renamed into place; what is left of one is not the game's.
      if (/\.(tmp|new)$/.test(path)) return;
      var name = path.substring(zirpFiles.programFolder.length);
      zirpFiles.copyFile(path, zirpFiles.keptFolder + name);
      zirpFiles.journal(name, FS.readFile(path));
      ++copied;
    });
    zirpFiles.writeOut();
    return copied;
  },

  // IndexedDB writes take several turns, and a page being left (pagehide) gets none:
  // the same few small files also go to localStorage, which writes at once, and are
  // laid over the IndexedDB copies when the page comes back.
  journalPrefix: 'zirp-file:',
  journal: function (name, bytes) {
    try {
      var text = '';
      for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      localStorage.setItem(zirpFiles.journalPrefix + name, btoa(text));
    } catch (e) {
      console.warn('zirp: the file could not be journalled', name, e);
    }
  },
  // Another page of the game may have kept a newer copy of a file since this page
  // read it; a save that merges with the file starts from that copy.
  bringUpToDate: function (path) {
    if (path.indexOf(zirpFiles.programFolder + '/') !== 0) return;
    var name = path.substring(zirpFiles.programFolder.length);
    try {
      var kept = localStorage.getItem(zirpFiles.journalPrefix + name);
      if (kept === null) return;
      var text = atob(kept);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      zirpFiles.copyBytes(bytes, path);
    } catch (e) {
      console.warn('zirp: the kept copy could not be read', name, e);
    }
  },
  replayJournal: function () {
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(zirpFiles.journalPrefix) !== 0) continue;
        var text = atob(localStorage.getItem(key));
        var bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
        var name = key.substring(zirpFiles.journalPrefix.length);
        zirpFiles.copyBytes(bytes, zirpFiles.programFolder + name);
      }
    } catch (e) {
      console.warn('zirp: the journal could not be read', e);
    }
  },

  writeOut: function () {
    if (zirpFiles.syncing) {
      zirpFiles.syncAgain = true;
      return;
    }
    zirpFiles.syncing = true;
    FS.syncfs(false, function (error) {
      zirpFiles.syncing = false;
      if (error) console.warn('zirp: the files could not be kept', error);
      if (zirpFiles.syncAgain) {
        zirpFiles.syncAgain = false;
        zirpFiles.writeOut();
      } else if (zirpFiles.onSynced) {
        zirpFiles.onSynced(!error);
      }
    });
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (!FS.analyzePath(zirpFiles.programFolder).exists) FS.mkdir(zirpFiles.programFolder);
  FS.chdir(zirpFiles.programFolder);  // files named without a folder land beside the program too
  zirpFiles.restore();
  // Everything older than main came with the pack or from the storage.
  addOnPreMain(function () { zirpFiles.startTime = Date.now(); });
});
