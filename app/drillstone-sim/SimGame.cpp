#include "SimGame.h"

#include "SimTables.h"

#include "balance/StaticData.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "startup/MainController.h"
#include "text/TextParser.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The calendar every run starts on, so that two runs with one seed play the same game.
constexpr const char* kStartTime = "Headless.startUnixTime=1700000000";

fs::path RunFolder() {
  static std::atomic<int> runs{0};
  // Memory when it can: the periodic saves' flush to disk is not what the run measures.
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("drillstone-sim-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
}

}  // namespace

SimGame::SimGame(const SimOptions& options) : options_(options), root_(RunFolder()) {
  engine::log::SetVerbose(options.verbose);
  fs::remove_all(root_);
  fs::create_directories(root_ / "data");
  fs::path assets = options.assets.empty() ? fs::path(engine::assets::Dir()) : options.assets;
  if (!options.tables.empty()) {
    SimTables::MakeAssets(assets, options.tables, root_ / "assets");
    assets = root_ / "assets";
  }
  engine::assets::SetDir(assets);
  // Tables and texts are read once per process; each run reads its own.
  StaticData::Reset();
  TextParser::Reset();
  auto& settings = engine::Settings::Get();
  settings.LoadFile(engine::assets::Path("settings.json"));
  settings.Override(kStartTime);
  // The scripted players play freely from the first second; the first-play tutorial (which
  // switches the interface off) is not theirs to follow.
  settings.Override("GameControl.FinishTutorial=true");
  engine::Platform::Get().SetDocumentFolder(root_ / "data");
  // The advert gate asks for a network; the stand-in server is the network here.
  engine::Platform::Get().ForceNetwork(true);
  engine::Random::Seed(options.seed);
  host_ = std::make_unique<HeadlessHost>();
  driver_ = std::make_unique<HeadlessDriver>(*host_, out_, err_);
  host_->Start();
}

SimGame::~SimGame() {
  driver_.reset();
  host_.reset();
  engine::Platform::Get().ForceNetwork(std::nullopt);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void SimGame::Frame(double dt) {
  host_->Step(dt);
  if (observer) observer();
}

void SimGame::Play(double seconds) {
  const double dt = 1.0 / options_.fps;
  auto whole = static_cast<long>(std::floor(seconds / dt + 1e-9));
  for (long i = 0; i < whole && host_->running(); ++i) Frame(dt);
  double rest = seconds - static_cast<double>(whole) * dt;
  if (rest > 1e-9 && host_->running()) Frame(rest);
}

bool SimGame::Do(const std::string& command) {
  bool ok = driver_->Execute(command);
  err_.str("");
  out_.str("");
  if (observer) observer();
  return ok;
}

void SimGame::UntilStarted() {
  for (int i = 0; i < 600; ++i) {
    if (MainController::current && MainController::current->gameStarted) return;
    Frame(0.1);
  }
  throw std::runtime_error("the game did not start within a minute");
}

void SimGame::CloseFor(double seconds) {
  Do("quit");
  host_->clock().Advance(seconds);  // closed: only the clocks move, the server's with them
  Do("restart");
  UntilStarted();
}

std::unique_ptr<SimGame> StartSimGame(const SimOptions& options) {
  auto game = std::make_unique<SimGame>(options);
  game->UntilStarted();
  return game;
}
