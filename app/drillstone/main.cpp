// The game: in a window, or headless (--headless) driven by commands.
#include "HeadlessDriver.h"
#include "LocalTimeService.h"
#include "Host.h"
#include "StartupError.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlWindow.h"
#include "persistence/DocumentLock.h"
#include "scene/GameScenes.h"

#include <SDL.h>

#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns the command line into settings and runs the game on them, in a window or driven by
// commands. Parse fills an Options record, which main applies in a fixed order: asset folder,
// settings file, overrides, random seed, document folder, document lock. Only then does RunWindow
// or RunHeadless build a game, so its set-up already sees the final values. A bad command line
// ends with status 2, and a start-up error, a lock not taken or an exception from the run with 1.
// Otherwise the chosen run function's result is the exit status.
struct Options {
  bool headless = false;
  std::string script;
  std::string dataDir;
  std::string assets;
  std::vector<std::string> sets;
  bool quiet = false;
  bool keepGoing = false;
  bool seeded = false;
  uint64_t seed = 0;
};

void Usage(std::ostream& out) {
  out << "usage: drillstone [--headless [--script FILE]] [--data-dir DIR] [--assets DIR] [--set key=value]... [--seed N] [--quiet] [--keep-going]\n"
         "  --keep-going   headless: a command that fails prints its error and the run goes on\n";
}

// False means a message has already gone to stderr, so the caller only has to exit. A repeated
// option overwrites its earlier value, except --set, which collects its values in order.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value so that the loop does not read it as an option. The value is taken as
    // it stands: `--script --quiet` makes "--quiet" the script's name.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "drillstone: " << a << " needs a value\n";
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--keep-going") {
      o.keepGoing = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else if (a == "--set") {
      std::string s;
      if (!value(s)) return false;
      o.sets.push_back(s);
    } else if (a == "--seed") {
      std::string s;
      if (!value(s)) return false;
      try {
        o.seed = std::stoull(s);
        // Set only once the conversion has succeeded. The flag tells an explicit `--seed 0` from
        // no seed at all, since both leave the number at 0.
        o.seeded = true;
      } catch (...) {
        std::cerr << "drillstone: --seed needs a number\n";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      Usage(std::cout);
      // Leaves during parsing, before the settings are loaded or the document folder is locked.
      std::exit(0);
    } else {
      std::cerr << "drillstone: unknown option " << a << "\n";
      Usage(std::cerr);
      return false;
    }
  }
  return true;
}

// The window's place and size when the game was last left, from the preferences.
constexpr const char* kWindowKeys[] = {"windowX", "windowY", "windowWidth", "windowHeight"};

// All four values or none: a single missing key gives nullopt, so a half-written placement is not
// used. The key order is that of WindowRect's fields and of the values array in RememberWindow;
// the three must change together.
std::optional<engine::WindowRect> RememberedWindow(const engine::Prefs& prefs) {
  for (const char* key : kWindowKeys) {
    if (!prefs.HasKey(key)) return std::nullopt;
  }
  return engine::WindowRect{prefs.GetInt(kWindowKeys[0]), prefs.GetInt(kWindowKeys[1]), prefs.GetInt(kWindowKeys[2]), prefs.GetInt(kWindowKeys[3])};
}

void RememberWindow(engine::Prefs& prefs, const engine::WindowRect& r) {
  // A rectangle without area is not stored, so the last usable placement stays in the preferences.
  if (r.w <= 0 || r.h <= 0) return;
  const int values[] = {r.x, r.y, r.w, r.h};
  for (size_t i = 0; i < std::size(kWindowKeys); ++i) prefs.SetInt(kWindowKeys[i], values[i]);
  try {
    // A failed save is only logged. Let through, the exception would skip the clean-up at the end
    // of RunWindow and turn a finished game into exit status 1.
    prefs.Save();
  } catch (const std::exception& e) {
    engine::log::Warning("the window's place is not kept: {}", e.what());
  }
}

int RunWindow() {
  auto& s = engine::Settings::Get();
  auto& platform = engine::Platform::Get();
  engine::WindowOptions wo;
  wo.canvas = {s.GetFloat("Engine.width", 720), s.GetFloat("Engine.height", 1280)};
  wo.scale = s.GetFloat("Engine.windowScale", 0);
  wo.renderer = s.GetString("Engine.renderer", "auto");
  wo.remembered = RememberedWindow(platform.prefs());
  auto window = engine::SdlWindow::Open(wo);
  if (!window) return 1;
  // The save codes of the settings panel go through the desktop's clipboard.
  platform.clipboardGet = [] {
    char* text = SDL_GetClipboardText();
    // SDL hands over a buffer that the caller must release with SDL_free, so the text is copied
    // before that.
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  };
  platform.clipboardSet = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  std::unique_ptr<engine::AudioDevice> audio = engine::SdlAudio::Open();
  // Without a sound device the game still runs, and App gets a device object either way.
  if (!audio) audio = std::make_unique<engine::NullAudio>();
  // Without a configured game server the game hosts the time service itself.
  std::unique_ptr<LocalTimeService> timeService;
  if (s.GetString("WebAccess.Adress").empty()) {
    timeService = LocalTimeService::Start(platform.DocumentFolder() / "local-server");
    if (timeService) {
      s.Set("WebAccess.Adress", timeService->BaseUrl());
      // A test address that was configured separately is kept. If the service did not start, both
      // settings stay as they were and the game goes on.
      if (s.GetString("WebAccess.Adress_test").empty()) s.Set("WebAccess.Adress_test", timeService->BaseUrl());
    }
  }
  engine::SteadyClock clock;
  engine::SystemDeviceClock device;
  {
    // App holds plain pointers to the clock, the renderer, the audio and the device clock, so it
    // must go before them. The inner scope also ends it before the placement is stored and the
    // clipboard functions are cleared.
    engine::App app(clock, &window->renderer(), audio.get());
    app.deviceClock = &device;
    app.maxDeltaTime = s.GetDouble("Engine.maxDeltaTime", 1.0 / 3.0);
    app.vsync = s.GetBool("Engine.vsync", true);
    app.targetFrameRate = s.GetInt("Engine.targetFrameRate", -1);
    scenes::Register(app);
    window->Run(app);
  }
  RememberWindow(platform.prefs(), window->placement());
  // Platform is shared by the whole process and outlives this function, so the callbacks are taken
  // off before the window closes.
  platform.clipboardGet = nullptr;
  platform.clipboardSet = nullptr;
  return 0;
}

int RunHeadless(const Options& o) {
  HeadlessHost host;
  host.Start();
  HeadlessDriver driver(host, std::cout, std::cerr);
  driver.keepGoing = o.keepGoing;
  // Without --script the commands come from standard input.
  if (o.script.empty()) return driver.Run(std::cin);
  return driver.RunFile(o.script);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  engine::log::SetVerbose(!o.quiet);
  engine::assets::SetDir(o.assets.empty() ? engine::assets::Locate(argv[0]) : std::filesystem::path(o.assets));
  try {
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    // Applied after the file is loaded, so that the command line has the last word over
    // settings.json.
    for (const auto& set : o.sets) engine::Settings::Get().Override(set);
  } catch (const std::exception& e) {
    StartupError::Tell(e.what(), !o.headless, std::cerr);
    return 1;
  }
  if (o.seeded) engine::Random::Seed(o.seed);
  // Has to come before the lock, which is taken on whatever DocumentFolder returns at that moment.
  if (!o.dataDir.empty()) engine::Platform::Get().SetDocumentFolder(o.dataDir);
  // One game per document folder: two would overwrite each other's saves.
  DocumentLock lock;
  // The lock object belongs to main, so it outlives the whole run, including the saves made while
  // the game shuts down.
  if (!lock.TryLock(engine::Platform::Get().DocumentFolder())) {
    StartupError::Tell(lock.message(), !o.headless, std::cerr);
    return 1;
  }
  try {
    return o.headless ? RunHeadless(o) : RunWindow();
  } catch (const std::exception& e) {
    StartupError::Tell(e.what(), !o.headless, std::cerr);
    return 1;
  }
}
