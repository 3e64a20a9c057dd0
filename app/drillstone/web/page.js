// The page's side of the game (see docs/web-driver.md): texts of the page in the game's five
// languages, the saves written through after every write, the clipboard.
(function () {
  var lang = ((navigator.languages && navigator.languages[0]) || navigator.language || 'en').toLowerCase();
  var key = lang.indexOf('ko') === 0 ? 'kr' : lang.indexOf('ja') === 0 ? 'jp' :
            /^zh-(tw|hk|mo|hant)/.test(lang) ? 'ch1' : lang.indexOf('zh') === 0 ? 'ch2' : 'en';
  var texts = {
    loading: { en: 'Loading Drillstone…', kr: 'Drillstone 불러오는 중…', jp: 'Drillstone を読み込み中…',
               ch2: '正在加载 Drillstone…', ch1: '正在載入 Drillstone…' },
    paste: { en: 'Paste your save code here:', kr: '세이브 코드를 여기에 붙여 넣으세요:', jp: 'セーブコードをここに貼り付けてください:',
             ch2: '请在此粘贴存档代码:', ch1: '請在此貼上存檔代碼:' },
    failed: { en: 'The game could not start: ', kr: '게임을 시작할 수 없습니다: ', jp: 'ゲームを開始できません: ',
              ch2: '游戏无法启动: ', ch1: '遊戲無法啟動: ' },
    otherTab: { en: 'Drillstone is open in another tab. It starts here when that tab is closed.',
                kr: 'Drillstone이 다른 탭에서 열려 있습니다. 그 탭을 닫으면 여기서 시작됩니다.',
                jp: 'Drillstone は別のタブで開いています。そのタブを閉じるとここで始まります。',
                ch2: 'Drillstone 已在另一个标签页中打开。关闭那个标签页后将在这里开始。',
                ch1: 'Drillstone 已在另一個分頁中開啟。關閉那個分頁後將在這裡開始。' }
  };
  function text(name) { return texts[name][key]; }
  function loading() { return document.getElementById('loading'); }
  if (loading()) loading().textContent = text('loading');

  Module.dsReady = false;

  // The canvas keeps its drawing buffer between frames, so that the game draws only what
  // changed (a software GPU spends its time filling pixels). ?redraw=all draws every frame whole.
  Module.dsKeepsPixels = new URLSearchParams(location.search).get('redraw') !== 'all';
  if (Module.dsKeepsPixels && Module.canvas) {
    var getContext = Module.canvas.getContext;
    Module.canvas.getContext = function (type, attributes) {
      if (/webgl/.test(type)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
      return getContext.call(this, type, attributes);
    };
  }
  Module.dsFail = function (message) {
    var box = loading() || document.body.appendChild(document.createElement('div'));
    box.id = 'loading';
    box.textContent = text('failed') + message;
  };

  // The saves. The game's folder lives in the page's memory while it runs, and every change
  // the game makes there is written through as one snapshot of the whole folder (a few
  // kilobytes), numbered by a generation: at once into localStorage, which is synchronous, so
  // that a reload or a closed tab right after a save keeps it; and into IndexedDB, the store
  // that keeps it for good (one transaction each: a snapshot lands whole or not at all).
  // Temporary files of a write under way are left out: a snapshot holds finished files only.
  // At start the newer of the two is put back.
  var DB = 'drillstone-saves', STORE = 'folders';
  var saves = { name: '', folder: '', generation: 0, db: null, last: null, writing: false, again: false, begun: false, asked: false };
  Module.dsSyncs = 0;
  Module.dsSyncPending = function () { return saves.writing || saves.again; };
  Module.dsDataFolder = function () {
    var name = new URLSearchParams(location.search).get('data') || 'drillstone';
    return '/saves/' + name.replace(/[^A-Za-z0-9_-]/g, '_');
  };

  function plainPath(path) {  // "a/b" of names only: nothing stored may lead out of the folder
    return typeof path === 'string' && path.split('/').every(function (part) {
      return part !== '' && part !== '.' && part !== '..';
    });
  }
  function snapshot() {
    var files = {};
    (function walk(dir) {
      FS.readdir(saves.folder + dir).forEach(function (name) {
        if (name === '.' || name === '..' || /\.tmp\d+$/.test(name)) return;
        var path = saves.folder + dir + '/' + name, mode = FS.stat(path).mode;
        if (FS.isDir(mode)) walk(dir + '/' + name);
        else if (FS.isFile(mode)) files[(dir + '/' + name).slice(1)] = FS.readFile(path);
      });
    })('');
    return { generation: ++saves.generation, files: files };
  }
  function putBack(snap) {
    Object.keys(snap.files).forEach(function (path) {
      if (!plainPath(path)) return console.warn('Drillstone: a stored save name is refused:', path);
      var full = saves.folder + '/' + path;
      FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
      FS.writeFile(full, snap.files[path]);
    });
    saves.generation = snap.generation;
  }

  function journalKey() { return 'drillstone-saves:' + saves.name; }
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function writeJournal(snap) {
    var files = {};
    Object.keys(snap.files).forEach(function (path) { files[path] = toBase64(snap.files[path]); });
    try {
      localStorage.setItem(journalKey(), JSON.stringify({ generation: snap.generation, files: files }));
    } catch (e) {
      console.warn('Drillstone: cannot keep the saves in localStorage (IndexedDB still has them)', e);
    }
  }
  function readJournal() {
    try {
      var text = localStorage.getItem(journalKey());
      if (!text) return null;
      var stored = JSON.parse(text), files = {};
      Object.keys(stored.files).forEach(function (path) { files[path] = fromBase64(stored.files[path]); });
      return { generation: Number(stored.generation) || 0, files: files };
    } catch (e) {
      console.warn('Drillstone: the saves in localStorage cannot be read; those in IndexedDB are used', e);
      return null;
    }
  }

  function openDb(done) {
    var req;
    try { req = indexedDB.open(DB, 1); } catch (e) { return done(e); }
    req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
    req.onsuccess = function () { done(null, req.result); };
    req.onerror = function (e) { e.preventDefault(); done(req.error); };
  }
  function readDb(done) {
    if (!saves.db) return done(null);
    var req;
    try { req = saves.db.transaction(STORE, 'readonly').objectStore(STORE).get(saves.name); } catch (e) { return done(null); }
    req.onsuccess = function () {
      var snap = req.result;
      if (snap && snap.files) return done({ generation: Number(snap.generation) || 0, files: snap.files });
      readOldFolder(done);
    };
    req.onerror = function (e) {
      e.preventDefault();
      console.warn('Drillstone: cannot read the saves from IndexedDB', req.error);
      done(null);
    };
  }
  // The first browser builds kept the folder as emscripten's IndexedDB file system (database
  // "/idb", one entry per file under "/idb/NAME/"): read once, as generation 0.
  function readOldFolder(done) {
    if (!indexedDB.databases) return done(null);
    indexedDB.databases().then(function (dbs) {
      if (!dbs.some(function (d) { return d.name === '/idb'; })) return done(null);
      var req = indexedDB.open('/idb');
      req.onerror = function (e) { e.preventDefault(); done(null); };
      req.onsuccess = function () {
        var files = {}, prefix = '/idb/' + saves.name + '/';
        try {
          var cursor = req.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
          cursor.onerror = function (e) { e.preventDefault(); done(null); };
          cursor.onsuccess = function () {
            var c = cursor.result;
            if (!c) return done(Object.keys(files).length ? { generation: 0, files: files } : null);
            if (String(c.key).indexOf(prefix) === 0 && c.value && c.value.contents) {
              files[String(c.key).slice(prefix.length)] = new Uint8Array(c.value.contents);
            }
            c.continue();
          };
        } catch (e) { done(null); }
      };
    }, function () { done(null); });
  }
  // One IndexedDB write at a time, always of the newest snapshot: writes made while one is
  // under way are carried by the next.
  function writeDb() {
    if (!saves.db || !saves.last) return;
    if (saves.writing) { saves.again = true; return; }
    saves.writing = true;
    saves.again = false;
    var finished = false;
    function finish(err) {
      if (finished) return;
      finished = true;
      if (err) console.warn('Drillstone: cannot write the saves to IndexedDB', err);
      saves.writing = false;
      Module.dsSyncs++;
      if (saves.again) writeDb();
    }
    try {
      var tx = saves.db.transaction(STORE, 'readwrite');
      tx.oncomplete = function () { finish(null); };
      tx.onabort = function () { finish(tx.error || 'aborted'); };
      tx.objectStore(STORE).put(saves.last, saves.name);
    } catch (e) {
      finish(e);
    }
  }

  // One game per save name, as on the desktop: two tabs would overwrite each other's saves. A
  // second tab waits (and says so) until the first one is closed, then reads what it saved.
  function oneTab(start) {
    if (!navigator.locks) {  // no Web Locks (an old browser, a page not on localhost or https)
      console.warn('Drillstone: this browser cannot keep a second tab of the game away');
      return start();
    }
    var forever = function () { return new Promise(function () {}); };
    var name = journalKey();
    navigator.locks.request(name, { ifAvailable: true }, function (lock) {
      if (lock) { start(); return forever(); }
      Module.dsWaitingForTab = true;
      var box = loading();
      if (box) box.textContent = text('otherTab');
      navigator.locks.request(name, function () {
        Module.dsWaitingForTab = false;
        if (loading()) loading().textContent = text('loading');
        start();
        return forever();
      });
    });
  }

  Module.dsMount = function (folder) {
    saves.folder = folder;
    saves.name = folder.slice(folder.lastIndexOf('/') + 1);
    FS.mkdirTree(folder);
    oneTab(function () { readSaves(); });
  };
  function readSaves() {
    openDb(function (err, db) {
      if (err) console.warn('Drillstone: IndexedDB cannot be opened; the saves are kept in localStorage only', err);
      saves.db = db || null;
      readDb(function (stored) {
        var journal = readJournal();
        var newest = journal && (!stored || journal.generation > stored.generation) ? journal : stored;
        try {
          if (newest) putBack(newest);
        } catch (e) {
          console.warn('Drillstone: the saves cannot be put back', e);
        }
        // IndexedDB behind the journal (the page went before its last write landed): catch up.
        if (newest && newest !== stored) {
          saves.last = newest;
          writeDb();
        }
        saves.begun = true;
        Module.ccall('ds_begin', null, [], []);
      });
    });
  }
  // Storage a browser may clear when its disk runs short, unless the site asks to keep it:
  // asked once, at the first save (some browsers ask the player).
  function keepStorage() {
    if (saves.asked || !navigator.storage || !navigator.storage.persist) return;
    saves.asked = true;
    navigator.storage.persist().then(function (kept) {
      if (!kept) console.warn('Drillstone: the browser may clear the saves when its disk runs short');
    }, function () {});
  }
  // Called by the game after every file it writes, replaces or moves aside.
  Module.dsSync = function () {
    if (!saves.folder) return;
    keepStorage();
    saves.last = snapshot();
    writeJournal(saves.last);
    writeDb();
  };
  // A reload, a closed tab or a link followed: the game pauses (and so saves) now, while the
  // page can still write; a hidden tab has done it already.
  window.addEventListener('pagehide', function () { if (saves.begun) Module.ccall('ds_pagehide', null, [], []); });

  // The clipboard. Export copies the code to the browser's clipboard (and keeps it for the
  // driver's `clipboard print`); import takes the text last pasted into the page or put there
  // by the driver, and otherwise asks the player to paste the code.
  var clip = { text: '', pasted: false };
  Module.dsCopy = function (t) {
    clip.text = t;
    clip.pasted = !!Module.dsDriving;  // the driver's `clipboard set` is a code from elsewhere
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function () {});
      }
    } catch (e) { /* no clipboard: the code is still in savecode.txt */ }
  };
  Module.dsSetPasted = function (t) { clip.text = t; clip.pasted = true; };
  Module.dsPaste = function () {
    if (clip.pasted || Module.dsDriving) return clip.text;
    var answer = window.prompt(text('paste'), clip.text);
    return answer === null ? '' : answer;
  };
  document.addEventListener('paste', function (e) {
    var t = (e.clipboardData || window.clipboardData).getData('text');
    if (t) Module.dsSetPasted(t);
  });
})();
