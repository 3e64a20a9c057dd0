// The page's side of the game (see docs/web-driver.md): texts of the page in the game's five
// languages, the saves' IndexedDB folder written through after every write, the clipboard.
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
              ch2: '游戏无法启动: ', ch1: '遊戲無法啟動: ' }
  };
  function text(name) { return texts[name][key]; }
  function loading() { return document.getElementById('loading'); }
  if (loading()) loading().textContent = text('loading');

  Module.dsReady = false;
  Module.dsFail = function (message) {
    var box = loading() || document.body.appendChild(document.createElement('div'));
    box.id = 'loading';
    box.textContent = text('failed') + message;
  };

  // The saves: /idb/NAME is an IndexedDB file system, read back once before the game starts.
  Module.dsDataFolder = function () {
    var name = new URLSearchParams(location.search).get('data') || 'drillstone';
    return '/idb/' + name.replace(/[^A-Za-z0-9_-]/g, '_');
  };
  Module.dsMount = function (folder) {
    FS.mkdir('/idb');
    FS.mount(IDBFS, {}, '/idb');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Drillstone: cannot read the saves from IndexedDB', err);
      try { FS.mkdirTree(folder); } catch (e) { /* there already */ }
      Module.ccall('ds_begin', null, [], []);
    });
  };
  // One write-through at a time; writes during one are carried by the next.
  var syncing = false, again = false;
  Module.dsSyncs = 0;
  Module.dsSyncPending = function () { return syncing || again; };
  Module.dsSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('Drillstone: cannot write the saves to IndexedDB', err);
      syncing = false;
      Module.dsSyncs++;
      if (again) { again = false; Module.dsSync(); }
    });
  };
  window.addEventListener('pagehide', function () { if (Module.dsReady) Module.dsSync(); });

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
