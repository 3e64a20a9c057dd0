// The game as a web page (the browser build's main). Start-up: read the page address's options,
// put the saves back from the browser's storage, then open the canvas and start the game
// on the browser's frames. Exports for the page and its tests (docs/web-driver.md):
//   ds_driver(command)  one headless-driver command against the running game; its output text
//   ds_ready()          1 once the saves are read back and the game has started on them
//   ds_pagehide()       the page is going (a reload, a closed tab): pause, and so save, now
// What the desktop's window has that a page cannot: the built-in local time service (it needs
// threads); the page asks the server it came from instead.
#include "HeadlessDriver.h"
#include "WebHost.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "startup/MainController.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

WebHost* host = nullptr;
HeadlessDriver* driver = nullptr;
std::ostringstream* driverOut = nullptr;
std::ostringstream* driverErr = nullptr;
bool drawn = false;
bool ready = false;

std::string Take(std::ostringstream& s) {
  std::string text = s.str();
  s.str({});
  s.clear();
  return text;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kAlphabet[(v >> k) & 63];
  }
  if (size_t left = bytes.size() - i; left > 0) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (left == 2) v |= uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void BrowserFrame() {
  if (!host) return;
  const double t0 = emscripten_get_now();
  const bool shown = host->Frame();
  // The last 600 frames' work in milliseconds, for the figures (scripts/web-figures.py).
  EM_ASM({
    var a = Module.dsFrameMs || (Module.dsFrameMs = []);
    a.push($0);
    if (a.length > 600) a.shift();
  }, emscripten_get_now() - t0);
  if (shown && !drawn) {
    drawn = true;
    EM_ASM({
      Module.dsFirstFrameMs = performance.now();
      var loading = document.getElementById('loading');
      if (loading) loading.remove();
    });
    engine::log::Info("first frame drawn {:.0f} ms after the page began", EM_ASM_DOUBLE({ return performance.now(); }));
  }
  // Ready for a player's taps (and a driver's): the loading scene is over and the board is
  // built from the saves.
  if (drawn && !ready && host->running() && MainController::current && MainController::current->gameStarted) {
    ready = true;
    EM_ASM({ Module.dsReady = true; });
  }
}

EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!host) return EM_FALSE;
  if (e->hidden) {
    host->Hidden();
  } else {
    host->Shown();
  }
  return EM_FALSE;
}

std::string Text(const char* js) {
  char* s = emscripten_run_script_string(js);
  return s ? s : "";
}

}  // namespace

extern "C" {

// Called by the page once the saves' folder is read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void ds_begin() {
  auto& platform = engine::Platform::Get();
  // The browser's clipboard is asynchronous and asks for permission: export writes to it (and
  // keeps the code for `clipboard print`); import reads what was last pasted into the page, or
  // asks the player to paste the code.
  platform.clipboardSet = [](const std::string& text) {
    EM_ASM({ Module.dsCopy(UTF8ToString($0)); }, text.c_str());
  };
  platform.clipboardGet = [] { return Text("Module.dsPaste()"); };
  // Every file written goes through to the browser's storage at once (see page.js), so closing
  // the tab loses nothing.
  engine::SetFolderChangeObserver([] { EM_ASM({ Module.dsSync(); }); });
  host = new WebHost();
  if (!host->Open()) {
    EM_ASM({ Module.dsFail('This browser cannot draw the game (no WebGL).'); });
    return;
  }
  host->Start();
  driverOut = new std::ostringstream();
  driverErr = new std::ostringstream();
  driver = new HeadlessDriver(*host, *driverOut, *driverErr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, Visibility);
  emscripten_set_main_loop(BrowserFrame, 0, EM_FALSE);
}

EMSCRIPTEN_KEEPALIVE int ds_ready() { return ready ? 1 : 0; }

// pagehide: a hidden tab has paused already; a reload or a closed tab that was never hidden
// pauses here, so that its save is written (and through to the browser's storage) in time.
EMSCRIPTEN_KEEPALIVE void ds_pagehide() {
  if (host) host->Hidden();
}

// One driver command; its output, or "error: …" when it fails. Frames that `advance` and
// `frames` ask for run here, at once; real frames go on between calls (see WebHost.h).
EMSCRIPTEN_KEEPALIVE const char* ds_driver(const char* command) {
  static std::string result;
  if (!driver) return (result = "error: the game has not started yet\n").c_str();
  std::string line = command ? command : "";
  std::istringstream words(line);
  std::string cmd, arg;
  words >> cmd >> arg;
  if (cmd == "server") return (result = "error: the page has no stand-in game server; it talks to the server it came from\n").c_str();
  bool ok = false;
  EM_ASM({ Module.dsDriving = true; });
  if (cmd == "screenshot" && host->running() && host->renderer()) {
    // Drawn off-screen with the headless driver's software renderer, at the canvas size.
    engine::App& app = host->app();
    engine::Renderer* shown = app.renderer;
    app.renderer = host->renderer();
    ok = driver->Execute(line);
    app.renderer = shown;
    host->windowRenderer().Invalidate();
    if (ok) {
      std::ifstream in(arg, std::ios::binary);
      std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      *driverOut << nlohmann::json{{"screenshot", arg}, {"png", Base64(png)}}.dump() << "\n";
    }
  } else {
    ok = driver->Execute(line);
  }
  EM_ASM({ Module.dsDriving = false; });
  std::string err = Take(*driverErr);
  std::string out = Take(*driverOut);
  if (ok) return (result = out).c_str();
  // "drillstone: line N: MESSAGE" becomes "error: MESSAGE".
  const std::string prefix = "drillstone: line ";
  if (err.rfind(prefix, 0) == 0) {
    if (auto colon = err.find(": ", prefix.size()); colon != std::string::npos) err = err.substr(colon + 2);
  }
  result = "error: " + err;
  return result.c_str();
}

}  // extern "C"

// The page talks to the server it came from; there is no stand-in to command.
bool HeadlessDriver::ServerCommand(const std::vector<std::string>&) { return Fail("the page has no stand-in game server"); }

int main() {
  engine::log::SetVerbose(true);
  engine::assets::SetDir("/assets");
  try {
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    // The page's server: the one it came from, by a relative address.
    const std::string base = Text("new URL('.', location.href).href");
    engine::Settings::Get().Set("WebAccess.Adress", base);
    engine::Settings::Get().Set("WebAccess.Adress_test", base);
    // ?set=KEY=VALUE (repeatable), ?seed=N: as --set and --seed.
    std::istringstream sets(Text("new URLSearchParams(location.search).getAll('set').join('\\n')"));
    for (std::string set; std::getline(sets, set);) {
      if (!set.empty()) engine::Settings::Get().Override(set);
    }
    const std::string seed = Text("new URLSearchParams(location.search).get('seed') || ''");
    if (!seed.empty()) engine::Random::Seed(std::stoull(seed));
  } catch (const std::exception& e) {
    EM_ASM({ Module.dsFail(UTF8ToString($0)); }, e.what());
    return 1;
  }
  // The saves live in the browser's storage; the page calls ds_begin once they are read back.
  const std::string folder = Text("Module.dsDataFolder()");
  engine::Platform::Get().SetDocumentFolder(folder);
  EM_ASM({ Module.dsMount(UTF8ToString($0)); }, folder.c_str());
  return 0;
}
